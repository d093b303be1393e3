/*
 * Checks that the program gets its whole command line and that Qt acts on none of it. Each row
 * becomes a C-style argv for runWithOwnArguments, whose callback runs an Application with scripted
 * dialogs and copies what Qt and the program saw into a Run. The comparisons are made after the
 * entry has returned, so they read that record alone.
 */
#include "scripted_dialogs.h"

#include "application.h"
#include "command_line.h"
#include "main_window.h"
#include "lesson/random_source.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

// Runs without an application of its own: each row goes through the program's entry, which makes one.
class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void qtTakesNoneOfTheArguments_data();
    void qtTakesNoneOfTheArguments();
};

namespace {

// What the program saw of its command line while it ran.
struct Run {
    int exitCode = -1;
    QStringList arguments;
    QStringList qtArguments;
    // The opposite of the expected direction, as -1 is for the exit code: a callback that never
    // ran cannot pass the comparisons.
    Qt::LayoutDirection direction = Qt::RightToLeft;
    QString styleSheet;
    QStringList errors;
};

// The program with scripted dialogs: the first open dialog closes the main window, so the ordinary road
// ends by itself.
int runScripted(const QStringList& arguments, Run& run) {
    run.arguments = arguments;
    run.qtArguments = QCoreApplication::arguments();
    run.direction = QGuiApplication::layoutDirection();
    run.styleSheet = qApp->styleSheet();
    QTemporaryDir folder;
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // Taken before the move, which leaves the pointer empty; the errors are read through it while
    // the application still lives.
    ScriptedDialogs& scripted = *dialogs;
    kelo::app::Application application(std::move(dialogs), std::make_unique<kelo::SeededRandom>(1),
                                       folder.filePath(QStringLiteral("kelo.set")),
                                       folder.filePath(QStringLiteral("data")),
                                       folder.filePath(QStringLiteral("kelomira.conf")));
    // The zero timer puts the close off until events are handled again, so the window is not
    // closed from inside its own open dialog.
    scripted.onOpen = [&application] { QTimer::singleShot(0, &application.mainWindow(), &QWidget::close); };
    const int exitCode = application.run(arguments);
    run.errors = scripted.errors;
    return exitCode;
}

} // namespace

void CommandLineTest::qtTakesNoneOfTheArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("failingText"); // of the start-up report; none when empty
    const QString notRead = QStringLiteral("x");
    QTest::newRow("-reverse sets no direction") << QStringList{"-reverse"} << 0 << QString();
    QTest::newRow("-reverse does not make tc the first argument")
        << QStringList{"-reverse", "tc", "-Cx"} << 1 << notRead;
    // Were -Cx taken as the value of -style, no fault would be left to report and the run would
    // not end with 1.
    QTest::newRow("-style does not take the next argument") << QStringList{"-style", "-Cx"} << 1 << notRead;
    QTest::newRow("-stylesheet loads no file") << QStringList{"-stylesheet", "STYLE"} << 0 << QString();
    QTest::newRow("-stylesheet does not take the next argument")
        << QStringList{"-stylesheet", "-Ax"} << 1 << notRead;
    QTest::newRow("-qwindowtitle does not take the next argument")
        << QStringList{"-qwindowtitle", "-Ex"} << 1 << notRead;
    QTest::newRow("-platform comes from the environment only")
        << QStringList{"-platform", "-Ax"} << 1 << notRead;
    QTest::newRow("non-Latin text and empty arguments arrive as given")
        << QStringList{"слово", "", "-Ax"} << 0 << QString();
}

void CommandLineTest::qtTakesNoneOfTheArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, failingText);
    QTemporaryDir folder;
    const QString styleFile = folder.filePath(QStringLiteral("style.qss"));
    QFile style(styleFile);
    QVERIFY(style.open(QIODevice::WriteOnly));
    style.write("QWidget { color: red; }");
    style.close();
    // A real file stands behind the argument, so a style sheet that Qt loaded would show in
    // run.styleSheet. The match is case-sensitive, so "-stylesheet" stays as it is.
    arguments.replaceInStrings(QStringLiteral("STYLE"), styleFile);

    std::vector<QByteArray> storage{QByteArrayLiteral("kelomira")};
    for (const QString& argument : arguments) {
        storage.push_back(argument.toLocal8Bit());
    }
    std::vector<char*> argv;
    // Pointers are taken only once the storage is full, since growing it may move its elements.
    // The loop variable is not const because data() must give writable bytes.
    for (QByteArray& argument : storage) {
        argv.push_back(argument.data());
    }
    // The closing null is not counted: the entry gets storage.size(), the program name included.
    argv.push_back(nullptr);

    Run run;
    run.exitCode =
        kelo::app::runWithOwnArguments(static_cast<int>(storage.size()), argv.data(),
                                       [&run](const QStringList& given) { return runScripted(given, run); });

    QCOMPARE(run.arguments, arguments);
    QCOMPARE(run.qtArguments, QStringList{QStringLiteral("kelomira")});
    QCOMPARE(run.direction, Qt::LeftToRight);
    QCOMPARE(run.styleSheet, QString());
    QCOMPARE(run.exitCode, exitCode);
    const kelo::OptionFault fault{.kind = kelo::OptionFaultKind::NotANumber, .text = failingText};
    const QStringList reports = failingText.isEmpty() ? QStringList{} : QStringList{fault.report()};
    QCOMPARE(run.errors, reports);
}

// Makes no application object: Qt allows one at a time, and the entry makes its own for each row.
QTEST_APPLESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
