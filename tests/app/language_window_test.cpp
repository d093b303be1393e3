#include "scripted_dialogs.h"
#include "trainer_harness.h"

#include "about_window.h"
#include "chart_window.h"
#include "dialogs.h"
#include "import_mapping_dialog.h"
#include "interface_translators.h"
#include "list_builder_window.h"
#include "settings_dialog.h"
#include "statistics_window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using kelo::InterfaceLanguage;
using kelo::app::InterfaceTranslators;

namespace {

// Every text of a window and its controls that a user sees or a screen reader reads. Typed contents of
// the boxes and the cells of tables are the user's material and left out.
QStringList visibleTexts(QWidget& root) {
    QStringList texts{root.windowTitle()};
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* widget : widgets) {
        texts << widget->accessibleName() << widget->accessibleDescription() << widget->toolTip();
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            texts << label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            texts << button->text();
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            texts << edit->placeholderText();
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i) {
                texts << combo->itemText(i);
            }
        } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
            texts << menu->title();
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model()) {
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                texts << view->model()->headerData(c, Qt::Horizontal).toString();
            }
        }
        for (const QAction* action : widget->actions()) {
            texts << action->text();
        }
    }
    texts.removeAll(QString());
    return texts;
}

bool hasCyrillic(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x0400 && c.unicode() <= 0x052F; });
}

QString withoutMnemonic(QString text) {
    return text.remove(QLatin1Char('&'));
}

// Runs `open` (which shows a modal box or dialog of type Box and waits in it) and hands the box, once
// it is up, to `look`, which must close it.
template <typename Box>
void whileModal(const std::function<void()>& open, const std::function<void(Box&)>& look) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<Box*>(QApplication::activeModalWidget())) {
            poll.stop();
            look(*box);
        }
    });
    poll.start(10);
    open();
}

QStringList boxButtonTexts(QDialog& box) {
    QStringList texts;
    for (const QAbstractButton* button : box.findChild<QDialogButtonBox*>()->buttons()) {
        if (button->isVisible()) {
            texts << withoutMnemonic(button->text());
        }
    }
    texts.sort();
    return texts;
}

kelo::ImportSource csvSource() {
    kelo::ImportSource source;
    source.format = kelo::ImportFormat::Csv;
    source.rows = {{"cat", "Katze"}, {"dog", "Hund"}};
    return source;
}

// Latin letters only, so that whatever Cyrillic a window shows is the program's own.
QString writeLatinList(const QTemporaryDir& folder) {
    const QString path = folder.filePath(QStringLiteral("latin.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("cat\tKatze\tanimal\ndog\tHund\n") < 0) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

// The main window during a lesson with every menu's items, and then the box after a wrong answer.
QStringList lessonTexts(bool wrongAnswer) {
    QTemporaryDir folder;
    Trainer trainer;
    if (!trainer.start(writeLatinList(folder))) {
        return {};
    }
    if (!wrongAnswer) {
        return visibleTexts(trainer.window());
    }
    trainer.type(QStringLiteral("wrong"));
    trainer.clickOk();
    return trainer.dialogs().messages + trainer.dialogs().corrections;
}

// The box that refuses a list with a faulty line, the line's reason included.
QStringList faultyListTexts() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("faulty.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("cat\tKatze\ndog#\tHund\n") < 0) {
        qFatal("cannot write %s", qPrintable(path));
    }
    file.close();
    Trainer trainer;
    if (!trainer.start(path)) {
        return {};
    }
    return trainer.dialogs().messages;
}

} // namespace

// Run once for each environment that CTest gives it: the program's and Qt's catalogues chosen from the
// environment as at start-up, then the windows in that language.
class LanguageWindowTest : public QObject {
    Q_OBJECT

    InterfaceLanguage expectedLanguage() const {
        return qEnvironmentVariable("KELO_EXPECTED_LANGUAGE") == QLatin1String("en")
                   ? InterfaceLanguage::English
                   : InterfaceLanguage::Russian;
    }
    bool english() const { return expectedLanguage() == InterfaceLanguage::English; }

    // The texts of each window, each made afresh: the builder, the about window, the statistics, the import's
    // column dialog, the chart's painted captions and the program's question boxes.
    static QStringList windowTexts(const QString& window) {
        ScriptedDialogs scripted;
        if (window == QLatin1String("builder")) {
            kelo::app::ListBuilderWindow builder(scripted);
            return visibleTexts(builder);
        }
        if (window == QLatin1String("about")) {
            kelo::app::AboutWindow about(scripted);
            return visibleTexts(about);
        }
        if (window == QLatin1String("statistics")) {
            Trainer trainer;
            trainer.start();
            trainer.window().showStatistics();
            QStringList texts = visibleTexts(*trainer.window().statisticsWindow());
            auto* pages = trainer.window().statisticsWindow()->findChild<QTabWidget*>();
            // The tab bar's scroll buttons are Qt's own, in Qt's catalogue.
            for (QWidget* scroll : pages->tabBar()->findChildren<QWidget*>()) {
                texts.removeAll(scroll->accessibleName());
            }
            for (int i = 0; i < pages->count(); ++i) {
                texts << pages->tabText(i);
            }
            return texts;
        }
        if (window == QLatin1String("importMapping")) {
            kelo::app::ImportMappingDialog mapping(QStringLiteral("/tmp/words.csv"), csvSource(), {});
            return visibleTexts(mapping);
        }
        if (window == QLatin1String("main")) {
            return lessonTexts(false);
        }
        if (window == QLatin1String("wrongAnswer")) {
            return lessonTexts(true);
        }
        if (window == QLatin1String("faultyList")) {
            return faultyListTexts();
        }
        if (window == QLatin1String("settings")) {
            kelo::app::SettingsDialog settings(kelo::UserSettings{}, kelo::ReviewModel{});
            return visibleTexts(settings);
        }
        if (window == QLatin1String("chart")) {
            const auto captions = kelo::app::ChartWindow::captions();
            return {captions.title, captions.training, captions.exam};
        }
        kelo::app::Dialogs dialogs;
        QStringList texts;
        whileModal<QMessageBox>([&] { dialogs.questionWithCancel(nullptr, QStringLiteral("?")); },
                                [&](QMessageBox& box) {
                                    texts = boxButtonTexts(box);
                                    box.reject();
                                });
        return texts;
    }

    std::unique_ptr<InterfaceTranslators> m_translators;

private slots:
    void initTestCase() {
        m_translators = std::make_unique<InterfaceTranslators>(kelo::app::startLanguage());
    }

    void environmentChoosesTheCatalogues() {
        QCOMPARE(m_translators->language(), expectedLanguage());
        // Russian has one too: the plural forms of the texts with a count.
        QVERIFY(m_translators->hasProgramCatalogue());
        // Qt's own texts are English; its Russian comes from Debian's qt6-translations-l10n.
        QCOMPARE(m_translators->hasQtCatalogue(), !english());
    }

    void openDialogSpeaksTheLanguage() {
        kelo::app::Dialogs dialogs;
        QStringList buttons;
        QStringList texts;
        whileModal<QFileDialog>([&] { dialogs.openFileName(nullptr, QStringLiteral("Lists (*.txt)")); },
                                [&](QFileDialog& dialog) {
                                    buttons = boxButtonTexts(dialog);
                                    texts = visibleTexts(dialog);
                                    dialog.reject();
                                });
        if (english()) {
            QCOMPARE(buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Open")}));
            for (const QString& text : texts) {
                QVERIFY2(!hasCyrillic(text), qPrintable(text));
            }
        } else {
            QCOMPARE(buttons, (QStringList{QStringLiteral("Открыть"), QStringLiteral("Отмена")}));
        }
    }

    void windowsSpeakTheLanguage_data() {
        QTest::addColumn<QString>("window");
        for (const char* window : {"builder", "about", "statistics", "importMapping", "chart", "questionBox",
                                   "main", "wrongAnswer", "faultyList", "settings"}) {
            QTest::newRow(window) << QString::fromLatin1(window);
        }
    }

    // In English no text is left in Russian; in Russian every text is the one the sources hold.
    void windowsSpeakTheLanguage() {
        QFETCH(QString, window);
        const QStringList texts = windowTexts(window);
        QVERIFY(!texts.isEmpty());
        m_translators.reset();
        const QStringList sourceTexts = windowTexts(window);
        m_translators = std::make_unique<InterfaceTranslators>(expectedLanguage());
        if (english()) {
            for (const QString& text : texts) {
                QVERIFY2(!hasCyrillic(text), qPrintable(text));
            }
            // The lesson's texts are translated once a run, so the box keeps its language when the
            // catalogue goes; its English is shown by the absence of Cyrillic above.
            if (window != QLatin1String("wrongAnswer")) {
                QVERIFY(texts != sourceTexts);
            }
        } else {
            QCOMPARE(texts, sourceTexts);
        }
    }
};

QTEST_MAIN(LanguageWindowTest)
#include "language_window_test.moc"
