/*
 * Starts the program with different command lines and checks which road it takes and what it
 * leaves behind. A first argument of exactly tc opens the list-builder window, good options lead
 * on to the main window's road without an exit code, and a bad number gives one error report and
 * code 1. A Trainer carries the arguments through start-up, and the tests then read its exit code,
 * windows, recorded dialogs and progress file. The last two tests call run() itself, under a guard
 * timer that turns a hang into a failed comparison.
 */
#include "trainer_harness.h"

#include "about_window.h"
#include "chart_window.h"
#include "list_builder_window.h"
#include "session/options.h"
#include "progress/progress_store.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void mainWindowLoadsProgressWhenCreated();
    void otherWindowsAreCreatedWhenFirstNeeded();
    void listBuilderRoad_data();
    void listBuilderRoad();
    void ordinaryRoadReadsOptions_data();
    void ordinaryRoadReadsOptions();
    void badOptionNumber_data();
    void badOptionNumber();
    void runEndsWithExitCode_data();
    void runEndsWithExitCode();
    void runEndsWhenMainWindowCloses();
};

void StartupTest::mainWindowLoadsProgressWhenCreated() {
    // The folder is declared before the trainer, so it is removed only after the trainer and its
    // windows are gone.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kelo.set"));
    // A separate store writes two records before the trainer exists, because the file is read
    // while the main window is being created.
    kelo::ProgressStore earlier;
    earlier.newProgress("first.txt");
    earlier.newProgress("second.txt");
    earlier.saveProgress(path);

    Trainer trainer({}, path);
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Kelomira"));
    QCOMPARE(trainer.session().progress().count(), 2u);
    // Two records are loaded, yet none is current, since no list has been opened.
    QVERIFY(trainer.session().progress().currentProgress() == nullptr);
    QVERIFY(!trainer.window().isVisible());
    QVERIFY(!trainer.app().listBuilderWindow().isVisible());
    // The windows shown from the main window's menu live inside it.
    QCOMPARE(trainer.app().aboutWindow().parentWidget(), &trainer.window());
    QCOMPARE(trainer.app().chartWindow().parentWidget(), &trainer.window());
}

// Start-up builds only what it shows: the main window. The list-builder window comes with its own road,
// the about and chart windows with their menu items.
void StartupTest::otherWindowsAreCreatedWhenFirstNeeded() {
    // This counts the windows of that class among all top-level widgets, hidden ones included.
    // Asking the application for the window would not do, as that call returns a reference and so
    // needs the window to exist.
    auto listBuilders = [] {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            count += qobject_cast<kelo::app::ListBuilderWindow*>(window) != nullptr ? 1 : 0;
        }
        return count;
    };
    Trainer trainer;
    QCOMPARE(listBuilders(), 0);
    QVERIFY(trainer.window().findChildren<QFileDialog*>().isEmpty());
    QVERIFY(trainer.window().findChildren<kelo::app::AboutWindow*>().isEmpty());
    QVERIFY(trainer.window().findChildren<kelo::app::ChartWindow*>().isEmpty());

    // The timer is set before showAbout(), since it has to fire while that window is up and modal.
    // Set afterwards, it would come too late to close it.
    QTimer::singleShot(0, &trainer.window(), [] {
        if (QWidget* shown = QApplication::activeModalWidget()) {
            shown->close();
        }
    });
    trainer.window().showAbout();
    // The window is still found after it was closed: closing hides it, and it stays a child of the
    // main window.
    QCOMPARE(trainer.window().findChildren<kelo::app::AboutWindow*>().size(), 1);
    QVERIFY(trainer.window().findChildren<kelo::app::ChartWindow*>().isEmpty());

    // The first trainer is still alive here but has no list-builder window, so the one counted
    // belongs to the second.
    Trainer builder({QStringLiteral("tc")});
    QCOMPARE(listBuilders(), 1);
}

void StartupTest::listBuilderRoad_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("tc alone") << QStringList{"tc"};
    // On the ordinary road -Ax would be reported as a bad number and showhint would turn the hint
    // on. Neither happens here, which shows that nothing behind tc is read.
    QTest::newRow("options behind tc are not read") << QStringList{"tc", "-Ax", "showhint"};
}

void StartupTest::listBuilderRoad() {
    QFETCH(QStringList, arguments);
    Trainer trainer(arguments);
    // The code is already 0 while the list-builder window is open, unlike the ordinary road, which
    // leaves the exit code empty.
    QCOMPARE(trainer.exitCode, std::optional<int>(0));
    QVERIFY(trainer.app().listBuilderWindow().isVisible());
    QVERIFY(!trainer.window().isVisible());
    QVERIFY(trainer.dialogs().errors.isEmpty());
    QVERIFY(!trainer.app().commandLineOptions().showHint);
    QVERIFY(!QFile::exists(trainer.progressPath()));
}

void StartupTest::ordinaryRoadReadsOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("learnCount");
    QTest::addColumn<bool>("showHint");
    QTest::newRow("no arguments") << QStringList{} << 5 << false;
    // The comparison with tc heeds letter case. TC is passed over without an error, and the
    // options behind it are still read, so showhint takes effect.
    QTest::newRow("TC in capitals is no list-builder road") << QStringList{"TC", "showhint"} << 5 << true;
    QTest::newRow("Tc likewise") << QStringList{"Tc"} << 5 << false;
    // The option -C3 sets the learn count to 3 instead of the usual 5. A later tc neither changes
    // the road nor counts as a fault.
    QTest::newRow("tc that is not first") << QStringList{"-C3", "tc"} << 3 << false;
}

void StartupTest::ordinaryRoadReadsOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(int, learnCount);
    QFETCH(bool, showHint);
    Trainer trainer(arguments);
    QCOMPARE(trainer.exitCode, std::nullopt);
    QCOMPARE(trainer.app().commandLineOptions().learnCount, learnCount);
    QCOMPARE(trainer.app().commandLineOptions().showHint, showHint);
    QVERIFY(!trainer.app().listBuilderWindow().isVisible());
    QVERIFY(trainer.dialogs().errors.isEmpty());
}

void StartupTest::badOptionNumber_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("failingText");
    QTest::addColumn<kelo::OptionFaultKind>("kind");
    constexpr auto notANumber = kelo::OptionFaultKind::NotANumber;
    constexpr auto belowOne = kelo::OptionFaultKind::LearnCountBelowOne;
    QTest::newRow("letters") << QStringList{"-Ax"} << "x" << notANumber;
    QTest::newRow("nothing behind the letter") << QStringList{"-A"} << "" << notANumber;
    // A number must stand directly behind its letter. The 5 is an argument of its own, so the
    // failing text is empty, as for a bare -A.
    QTest::newRow("the number in the next argument") << QStringList{"-C", "5"} << "" << notANumber;
    // The value is all digits but greater than 2147483647, the largest 32-bit int, so it is
    // reported as not a number. The good -c10 before it does not save the start.
    QTest::newRow("out of range, after good options")
        << QStringList{"-c10", "/E99999999999"} << "99999999999" << notANumber;
    QTest::newRow("learn count zero") << QStringList{"-C0"} << "0" << belowOne;
    // Here -1 is read as a number and then refused for being below one, hence the other kind of
    // fault.
    QTest::newRow("learn count negative, before other options")
        << QStringList{"/c-1", "showhint", "-L"} << "-1" << belowOne;
}

void StartupTest::badOptionNumber() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, failingText);
    QFETCH(kelo::OptionFaultKind, kind);
    Trainer trainer(arguments);
    QCOMPARE(trainer.exitCode, std::optional<int>(1));
    const kelo::OptionFault fault{.kind = kind, .text = failingText};
    QCOMPARE(trainer.dialogs().errors, QStringList{fault.report()});
    // The failing text must stand in quotes, so an empty one shows as two quotes side by side. The
    // comparison above returns from the test when it fails, so front() is reached only with one
    // error in the list.
    QVERIFY(trainer.dialogs().errors.front().contains(QLatin1Char('\'') + failingText + QLatin1Char('\'')));
    QVERIFY(!trainer.window().isVisible());
    QVERIFY(trainer.dialogs().openFilters.isEmpty());
    QVERIFY(!QFile::exists(trainer.progressPath()));
}

void StartupTest::runEndsWithExitCode_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("bad option number") << QStringList{"-Ax"} << 1;
    QTest::newRow("learn count below 1") << QStringList{"-C0"} << 1;
}

// A bad option ends before the message loop; a loop that ran would wait for the guard.
void StartupTest::runEndsWithExitCode() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    // The trainer starts without arguments, and the bad ones go to run() below, whose return value
    // is what is tested.
    Trainer trainer;
    QTimer guard;
    guard.setSingleShot(true);
    // If the loop does run, the guard ends it after five seconds and run() returns 99, which no
    // row expects. The timer is local, so it cannot fire into a later test.
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    guard.start(5000);
    QCOMPARE(trainer.app().run(arguments), exitCode);
    QVERIFY(!trainer.window().isVisible());
    QVERIFY(!QFile::exists(trainer.progressPath()));
}

// The ordinary road runs the loop, whose first show asks for a list; closing the main window ends the
// loop with exit code 0 and writes the progress file, empty since no list was opened.
void StartupTest::runEndsWhenMainWindowCloses() {
    Trainer trainer;
    // The close is put off with a zero timer, so it happens once the loop turns again and not in
    // the middle of the request for a list.
    trainer.dialogs().onOpen = [&trainer] { QTimer::singleShot(0, &trainer.window(), &QWidget::close); };
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    guard.start(5000);

    QCOMPARE(trainer.app().run({}), 0);
    // One recorded filter means that a list was asked for once.
    QCOMPARE(trainer.dialogs().openFilters.size(), 1);
    QVERIFY(QFile::exists(trainer.progressPath()));
    QCOMPARE(QFileInfo(trainer.progressPath()).size(), 0);
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
