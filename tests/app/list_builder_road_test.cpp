/*
 * Drives the list builder inside the whole application, once opened by its shortcut from the main
 * window and once run alone with the argument `tc`. In both tests the application holds control
 * until the builder closes, so the checks are queued beforehand as zero-delay timers on the
 * builder. They run from the event loop, note what they see in captured locals and close the
 * builder, and the test compares those locals afterwards.
 */
#include "trainer_harness.h"

#include "list_builder_window.h"
#include "list_table_model.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <functional>

using kelo::app::ListBuilderWindow;

namespace {

// Runs `check` while the builder is up, then closes it, as a user would; false if it never came up.
void whileBuilderShows(ListBuilderWindow& builder, const std::function<void()>& check, bool& seen) {
    // The lambda runs only when an event loop next turns, so the builder has to be opened after
    // this call. `seen` is held by reference and must outlive the timer, while `check` is copied.
    seen = false;
    QTimer::singleShot(0, &builder, [&builder, &seen, check] {
        seen = builder.isVisible();
        check();
        builder.close();
    });
}

} // namespace

class ListBuilderRoadTest : public QObject {
    Q_OBJECT

private slots:
    void menuCommandShowsTheBuilder();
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
    // Qt matches a shortcut only in the active window, so the key press waits for activation.
    trainer.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&trainer.window()));
    QTest::keyClick(&trainer.window(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(seen);
    QVERIFY(modal);
    QVERIFY(!builder.isVisible());
    QVERIFY(trainer.window().isVisible());
}

// The builder alone, until the user closes it: the entries typed are saved, the main window never shows
// and no progress file is written.
void ListBuilderRoadTest::listBuilderRoadRunsUntilTheBuilderCloses() {
    Trainer trainer;
    ListBuilderWindow& builder = trainer.app().listBuilderWindow();
    const QString file = trainer.folderPath(QStringLiteral("tc.txt"));
    trainer.dialogs().nextSaveNames << file;
    // Starts as true so that the test fails if the queued lambda never runs.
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
    // A builder that stayed open would keep run() from returning; after five seconds the loop ends
    // with 99 instead of the expected 0.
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
