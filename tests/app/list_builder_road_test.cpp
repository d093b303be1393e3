#include "trainer_harness.h"

#include "list_builder_window.h"
#include "list_table_model.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <functional>

using kelo::app::Dialogs;
using kelo::app::ListBuilderWindow;

namespace {

// Runs `check` while the builder is up, then closes it, as a user would; false if it never came up.
void whileBuilderShows(ListBuilderWindow& builder, const std::function<void()>& check, bool& seen) {
    seen = false;
    QTimer::singleShot(0, &builder, [&builder, &seen, check] {
        seen = builder.isVisible();
        check();
        builder.close();
    });
}

QString builderCell(ListBuilderWindow& builder, int row, int column) {
    return builder.model().data(builder.model().index(row, column), Qt::DisplayRole).toString();
}

} // namespace

class ListBuilderRoadTest : public QObject {
    Q_OBJECT

private slots:
    void menuCommandShowsTheBuilder();
    void utf8QuestionAfterAFailedOpen_data();
    void utf8QuestionAfterAFailedOpen();
    void listBuilderRoadRunsUntilTheBuilderCloses();
};

void ListBuilderRoadTest::menuCommandShowsTheBuilder() {
    Trainer trainer;
    QVERIFY(trainer.start());
    auto* action = trainer.window().findChild<QAction*>(QStringLiteral("listBuilderAction"));
    QVERIFY(action != nullptr);
    QCOMPARE(action->text(), QStringLiteral("&Редактор списков…"));
    QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    auto* fileMenu = trainer.window().findChild<QMenu*>(QStringLiteral("fileMenu"));
    QVERIFY(fileMenu->actions().contains(action));

    ListBuilderWindow& builder = trainer.app().listBuilderWindow();
    bool seen = false;
    bool modal = false;
    whileBuilderShows(
        builder, [&] { modal = builder.isModal(); }, seen);
    trainer.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&trainer.window()));
    QTest::keyClick(&trainer.window(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(seen);
    QVERIFY(modal);
    QVERIFY(!builder.isVisible());
    QVERIFY(trainer.window().isVisible());
}

void ListBuilderRoadTest::utf8QuestionAfterAFailedOpen_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("faultBox");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("yes");
    QTest::newRow("UTF-8 Cyrillic, yes opens the builder")
        << QStringLiteral("cat\tкошка\n").toUtf8()
        << QStringLiteral("Ошибка в 1 строке 6 позиции: Недопустимый символ") << true << true;
    QTest::newRow("byte order mark before ASCII, yes")
        << QByteArray("\xEF\xBB\xBF"
                      "cat\tdog")
        << QStringLiteral("Ошибка в 1 строке 2 позиции: Недопустимый символ") << true << true;
    QTest::newRow("UTF-8, no leaves it")
        << QStringLiteral("cat\tкошка\n").toUtf8()
        << QStringLiteral("Ошибка в 1 строке 6 позиции: Недопустимый символ") << true << false;
    QTest::newRow("faulty Windows-1251 is not asked about")
        << QByteArray("cat\t\xea\xee\xf8\xea\xe0#")
        << QStringLiteral("Ошибка в 1 строке 10 позиции: Недопустимый символ") << false << true;
    QTest::newRow("faulty ASCII is not asked about")
        << QByteArray("cat")
        << QStringLiteral("Ошибка в 1 строке 4 позиции: Должен быть написан перевод слова") << false << true;
}

void ListBuilderRoadTest::utf8QuestionAfterAFailedOpen() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, faultBox);
    QFETCH(bool, asked);
    QFETCH(bool, yes);
    Trainer trainer;
    QVERIFY(trainer.start());
    const QString file = trainer.folderPath(QStringLiteral("mine.txt"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    int questionsBeforeTheFaultBox = -1;
    trainer.dialogs().onMessage = [&](const QString&) {
        questionsBeforeTheFaultBox = static_cast<int>(trainer.dialogs().questions.size());
    };
    trainer.dialogs().nextAnswers << yes;
    // Lets the builder close without saving the converted list.
    trainer.dialogs().nextAnswersWithCancel << Dialogs::Answer::No;
    ListBuilderWindow& builder = trainer.app().listBuilderWindow();
    bool seen = false;
    QString firstPhrase;
    whileBuilderShows(
        builder, [&] { firstPhrase = builderCell(builder, 0, 0); }, seen);

    trainer.open(file);
    QCOMPARE(trainer.dialogs().messages, QStringList{faultBox});
    QCOMPARE(questionsBeforeTheFaultBox, 0);
    const bool opened = asked && yes;
    QCOMPARE(trainer.dialogs().questions.size(), asked ? (opened ? 2 : 1) : 0);
    if (asked) {
        QCOMPARE(
            trainer.dialogs().questions.front(),
            QStringLiteral("Похоже, этот файл записан в кодировке UTF-8, а тренажёр читает списки только в "
                           "кодировке Windows-1251.\n\nОткрыть его в редакторе списков, чтобы сохранить в "
                           "Windows-1251?"));
    }
    QCoreApplication::processEvents();
    QCOMPARE(seen, opened);
    if (opened) {
        QCOMPARE(firstPhrase, QStringLiteral("cat"));
    }
    QVERIFY(!trainer.lesson().lessonActive());
}

// The builder alone, until the user closes it: the entries typed are saved, the main window never shows
// and no progress file is written.
void ListBuilderRoadTest::listBuilderRoadRunsUntilTheBuilderCloses() {
    Trainer trainer;
    ListBuilderWindow& builder = trainer.app().listBuilderWindow();
    const QString file = trainer.folderPath(QStringLiteral("tc.txt"));
    trainer.dialogs().nextSaveNames << file;
    bool mainWindowShown = true;
    QTimer::singleShot(0, &builder, [&] {
        mainWindowShown = trainer.window().isVisible();
        auto* phrase = builder.findChild<QLineEdit*>(QStringLiteral("phrase"));
        auto* translation = builder.findChild<QLineEdit*>(QStringLiteral("translation"));
        phrase->setText(QStringLiteral("tea"));
        translation->setText(QStringLiteral("чай"));
        builder.addEntry();
        builder.createList();
        builder.close();
    });
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    guard.start(5000);

    QCOMPARE(trainer.app().run({QStringLiteral("tc")}), 0);
    QVERIFY(!mainWindowShown);
    QVERIFY(!builder.isVisible());
    QVERIFY(!trainer.window().isVisible());
    QVERIFY(QFile::exists(file));
    QVERIFY(!QFile::exists(trainer.progressPath()));
}

QTEST_MAIN(ListBuilderRoadTest)
#include "list_builder_road_test.moc"
