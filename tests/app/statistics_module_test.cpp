// The program as it ships: the statistics window is not linked in, so the menu loads it, with Qt Charts,
// from the module beside the executable (this test is built into the program's folder for that).
#include "trainer_harness.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QTabWidget>
#include <QTest>

namespace {

bool chartsLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Charts");
}

} // namespace

class StatisticsModuleTest : public QObject {
    Q_OBJECT
private slots:
    void menuLoadsTheWindowAndChartsOnlyThen();
};

void StatisticsModuleTest::menuLoadsTheWindowAndChartsOnlyThen() {
    Trainer trainer;
    QVERIFY(trainer.start());
    QVERIFY2(!chartsLoaded(), "Qt Charts is loaded with the program");

    trainer.control<QAction>("statisticsAction")->trigger();

    QVERIFY(trainer.dialogs().errors.isEmpty());
    QVERIFY(chartsLoaded());
    QDialog* window = trainer.window().statisticsWindow();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Статистика"));
    auto* pages = window->findChild<QTabWidget*>();
    QVERIFY(pages != nullptr);
    QCOMPARE(pages->count(), 5);
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QVERIFY(!pages->currentWidget()->grab().isNull());
    }
    window->close();
    trainer.control<QAction>("statisticsAction")->trigger();
    QCOMPARE(trainer.window().statisticsWindow(), window);
    QVERIFY(window->isVisible());
}

QTEST_MAIN(StatisticsModuleTest)
#include "statistics_module_test.moc"
