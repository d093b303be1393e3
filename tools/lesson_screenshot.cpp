// Draws the main window during a lesson into a PNG for the README, in the language given: the sample list
// of everyday words with the last entry shown under the input box (-L), one question answered right and
// the answer to the next one typed.
//   lesson_screenshot en|ru LIST OUTPUT.png     (tools/make_screenshots.sh runs it for both languages)

#include "trainer_harness.h"

#include "interface_translators.h"

#include <QApplication>

#include <iostream>

namespace {

QString translationAsked(Trainer& trainer) {
    return QString::fromStdString(std::string(trainer.lesson().currentWord()->translation()));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 4 ||
        (arguments[1] != QLatin1String("en") && arguments[1] != QLatin1String("ru"))) {
        std::cerr << "usage: lesson_screenshot en|ru LIST OUTPUT.png\n";
        return 2;
    }
    const kelo::app::InterfaceTranslators translators(arguments[1] == QLatin1String("en")
                                                          ? kelo::InterfaceLanguage::English
                                                          : kelo::InterfaceLanguage::Russian);
    Trainer trainer({QStringLiteral("-L")});
    if (!trainer.start(arguments[2]) || trainer.lesson().currentWord() == nullptr) {
        std::cerr << "the lesson did not start on " << qPrintable(arguments[2]) << '\n';
        return 1;
    }
    trainer.type(translationAsked(trainer));
    trainer.press(Qt::Key_Return);
    trainer.type(translationAsked(trainer));
    // The clock in the status bar shows from its first tick on.
    QTest::qWait(1200);
    if (!trainer.window().grab().save(arguments[3])) {
        std::cerr << "cannot write " << qPrintable(arguments[3]) << '\n';
        return 1;
    }
    return 0;
}
