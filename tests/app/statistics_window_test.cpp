/*
 * Runs the statistics window inside a real main window and compares what its tables, labels, chart
 * legend and calendar hover show with expected values. Most cases seed a review store on disk,
 * start a Trainer on the same folder, trigger the menu action and then find the controls by object
 * name. The expected figures come from a second, independent reading of that store, put into text
 * by the same formatting helpers as the interface, so a mismatch points at the window and not at
 * the arithmetic. The order matters: the history, the translators and the scripted dialog answers
 * have to be in place before the step that uses them.
 */
#include "trainer_harness.h"

#include "calendar_view.h"
#include "interface_translators.h"
#include "statistics_window.h"
#include "review/review_store.h"
#include "settings/user_settings.h"
#include "sqlite/sqlite_database.h"
#include "statistics/statistics_reader.h"
#include "statistics/statistics_texts.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsLineItem>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

using kelo::app::StatisticsWindow;

namespace {

// The day comes from the same kind of clock as the program's, so the seeded history always ends on
// the day of the run and the period tables have something to show.
kelo::Day today() {
    return kelo::SystemReviewClock().now().day;
}

// Two lists answered over a month through the real store: "a.txt" every third day, "b.txt" a few times.
void rememberAMonth(const QString& progressPath) {
    // The store lives in the folder of the progress file, where the trainer will look for it. It
    // is a local object, so it is closed on return, before the trainer opens the same database.
    kelo::ReviewStore store(QFileInfo(progressPath).absolutePath());
    const auto answer = [&](const char* list, int phrase, bool right, kelo::Day daysAgo) {
        store.recordAnswer({.listName = list,
                            .phrase = "p" + std::to_string(phrase),
                            .translation = "t",
                            .note1 = {},
                            .note2 = {}},
                           right, {.day = today() - daysAgo, .wallMs = 0});
    };
    // Oldest day first, as real answers would arrive. The steps 30, 27, ... 0 make eleven rounds,
    // and the loop ends when daysAgo reaches -3, which needs a signed day type.
    for (kelo::Day daysAgo = 30; daysAgo >= 0; daysAgo -= 3) {
        for (int phrase = 0; phrase < 6; ++phrase) {
            // The sum spreads the wrong answers over different phrases: 30 days ago only phrase 2
            // fails (32 % 4 is 0), 27 days ago phrases 1 and 5 do, today phrases 0 and 4.
            answer("a.txt", phrase, (phrase + daysAgo) % 4 != 0, daysAgo);
        }
    }
    // Two phrases, p1 and p2, on top of the six of "a.txt": eight items in all, the numbers
    // listChoiceFilters counts on. Changing this history changes those numbers too.
    answer("b.txt", 1, true, 25);
    answer("b.txt", 1, false, 2);
    answer("b.txt", 2, true, 0);
}

// The cells of a table, row by row.
QList<QStringList> cellsOf(const QTableView& view) {
    QList<QStringList> rows;
    const QAbstractItemModel& model = *view.model();
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column) {
            // The display text is what the user reads, so formatting mistakes show up in the
            // comparison as well as wrong figures.
            cells << model.index(row, column).data().toString();
        }
        rows << cells;
    }
    return rows;
}

// Headers are not part of the cells, so cellsOf does not see them; the captions are read section
// by section for the orientation asked.
QStringList captionsOf(const QAbstractItemModel& model, Qt::Orientation orientation) {
    QStringList captions;
    const int count = orientation == Qt::Horizontal ? model.columnCount() : model.rowCount();
    for (int section = 0; section < count; ++section) {
        captions << model.headerData(section, orientation).toString();
    }
    return captions;
}

// Looks through all descendants of the root, not just direct children. A missing name or a wrong
// type ends the whole test program through qFatal, so callers may use the result without a null
// check.
template <typename T = QWidget> T* child(QWidget& root, const char* name) {
    T* found = root.findChild<T*>(QLatin1String(name));
    if (found == nullptr) {
        qFatal("no control named %s", name);
    }
    return found;
}

// The pen style of each line drawn in a chart's legend, by the text of its entry.
QMap<QString, Qt::PenStyle> legendLineStyles(QChart& chart) {
    QMap<QString, Qt::PenStyle> styles;
    QList<QGraphicsItem*> items = chart.legend()->childItems();
    // Walks the item tree with a list as its stack: each item taken off puts its own children on,
    // so lines are found at whatever depth the legend nests them.
    while (!items.isEmpty()) {
        QGraphicsItem* item = items.takeLast();
        items << item->childItems();
        const auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(item);
        // The cast gives null for items that are not plain lines. Hidden lines are passed over,
        // since the user cannot see them in the legend.
        if (line == nullptr || !line->isVisible()) {
            continue;
        }
        // A line carries no caption itself; the text beside it under the same parent names it. The
        // parent is never null here, because the walk starts from the children of the legend.
        for (QGraphicsItem* sibling : line->parentItem()->childItems()) {
            if (const auto* label = qgraphicsitem_cast<QGraphicsTextItem*>(sibling)) {
                styles.insert(label->toPlainText(), line->pen().style());
            }
        }
    }
    return styles;
}

// The main window's statistics window, made the first time: the window linked into the tests.
StatisticsWindow& statisticsOf(Trainer& trainer) {
    // The cast gives null both when no window was made and when it is of another class, and either
    // one stops the run.
    auto* window = qobject_cast<StatisticsWindow*>(trainer.window().statisticsWindow());
    if (window == nullptr) {
        qFatal("no statistics window");
    }
    return *window;
}

} // namespace

// Qt Test runs the private slots as test cases, and a slot ending in _data supplies the rows for
// the case of the same name. The helper below is a plain private method so that it is not taken
// for a test.
class StatisticsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void menuOpensEveryPage();
    void tablesHoldTheCoreFigures_data();
    void tablesHoldTheCoreFigures();
    void listChoiceFilters();
    void asTableShowsTheTableAndThePictureIsSaved();
    void emptyMemoryShowsZerosAndDashes();
    void openWindowFollowsANewModel();
    void unreadableStoreIsToldOnceAndTheWindowStaysClosed();
    void englishCaptionsAndNumbers();
    void retentionLinesAreToldApartInTheLegend();
    void calendarHoverCountsInTheLanguage_data();
    void calendarHoverCountsInTheLanguage();
    void sizeIsKeptForTheNextRun_data();
    void sizeIsKeptForTheNextRun();

private:
    // A trainer with a month of reviews, its statistics window open on «Все списки».
    StatisticsWindow& openWithAMonth(Trainer& trainer) {
        // The history has to be written before the trainer starts, so that the store it opens
        // already holds the month.
        rememberAMonth(trainer.progressPath());
        if (!trainer.start()) {
            qFatal("the trainer did not start");
        }
        trainer.control<QAction>("statisticsAction")->trigger();
        return statisticsOf(trainer);
    }
};

void StatisticsWindowTest::menuOpensEveryPage() {
    Trainer trainer;
    StatisticsWindow& window = openWithAMonth(trainer);
    QAction* item = trainer.control<QAction>("statisticsAction");
    QCOMPARE(item->text(), QStringLiteral("&Статистика…"));
    QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    QVERIFY(window.isVisible());
    QVERIFY(!window.isModal());
    QCOMPARE(window.windowTitle(), QStringLiteral("Статистика"));
    auto* pages = child<QTabWidget>(window, "pages");
    QStringList captions;
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        // Grabbing forces the page to lay itself out and paint, so a page that cannot be drawn
        // fails here even though no one looks at it.
        QVERIFY(!pages->currentWidget()->grab().isNull());
        captions << pages->tabText(i);
    }
    QCOMPARE(captions, (QStringList{QStringLiteral("Прогноз"), QStringLiteral("Повторения"),
                                    QStringLiteral("Календарь"), QStringLiteral("Память"),
                                    QStringLiteral("Удержание")}));
    // Escape must only hide the window: the same reference is used afterwards, and reopening has
    // to bring back this object with its size.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    // The size is taken a little above the minimum so that the layout does not enlarge it, and it
    // is read back after the resize, so the comparison uses what was really applied.
    window.resize(window.minimumSizeHint() + QSize(40, 30));
    const QSize chosen = window.size();
    item->trigger();
    QCOMPARE(window.size(), chosen);
}

void StatisticsWindowTest::tablesHoldTheCoreFigures_data() {
    QTest::addColumn<QString>("list");
    // An empty name stands for all lists; the test then leaves the choice box as the window opened
    // it.
    QTest::newRow("all lists") << QString();
    QTest::newRow("b.txt") << QStringLiteral("b.txt");
}

// Every table against the figures the core reads for itself, formatted as the interface writes them.
void StatisticsWindowTest::tablesHoldTheCoreFigures() {
    QFETCH(QString, list);
    Trainer trainer;
    StatisticsWindow& window = openWithAMonth(trainer);
    auto* lists = child<QComboBox>(window, "listChoice");
    if (!list.isEmpty()) {
        lists->setCurrentIndex(lists->findText(list));
        // Setting the index from code does not send activated, which Qt keeps for choices made by
        // the user, so the test sends it itself. Without it the window would go on showing all
        // lists.
        emit lists->activated(lists->currentIndex());
    }
    const kelo::ListChoice choice =
        list.isEmpty() ? kelo::ListChoice() : kelo::ListChoice(list.toStdString());
    // Reads the store file directly, past the window, with the same list and day. The file is the
    // one rememberAMonth filled, because the default progress file lies in the trainer's own
    // folder.
    const kelo::ReviewStatistics core =
        kelo::readStatistics(trainer.folderPath(QString::fromLatin1(kelo::kReviewFileName)), choice, today())
            .statistics;
    const QLocale russian = kelo::interfaceLocale();

    QList<QStringList> forecast;
    // Month matches the period the window opens with, "30 дней"; listChoiceFilters checks that
    // starting choice.
    for (const kelo::ForecastDay& day : core.forecast(kelo::StatisticsPeriod::Month).days) {
        forecast << QStringList{kelo::dayText(day.day, russian), QString::number(day.due),
                                QString::number(day.runningTotal)};
    }
    QCOMPARE(cellsOf(*child<QTableView>(window, "forecastTable")), forecast);
    QCOMPARE(child<QLabel>(window, "tomorrow")->text(),
             QStringLiteral("Завтра: %1").arg(core.forecast(kelo::StatisticsPeriod::Month).tomorrow));

    QList<QStringList> reviews;
    for (const kelo::ReviewDay& day : core.reviews(kelo::StatisticsPeriod::Month).days) {
        // A day without a retention figure shows a dash rather than zero, which would read as
        // everything forgotten. Otherwise it has one decimal in the Russian style: 87.5 becomes
        // "87,5".
        reviews << QStringList{
            kelo::dayText(day.day, russian), QString::number(day.right), QString::number(day.wrong),
            day.retentionPercent ? russian.toString(*day.retentionPercent, 'f', 1) : QStringLiteral("—")};
    }
    QCOMPARE(cellsOf(*child<QTableView>(window, "reviewsTable")), reviews);

    QList<QStringList> calendar;
    // The calendar holds one count per day, so a day is found by its offset: index 3 is firstDay +
    // 3. Days with no reviews get no row in the table.
    for (std::size_t i = 0; i < core.calendar().reviews.size(); ++i) {
        if (core.calendar().reviews[i] > 0) {
            calendar << QStringList{
                kelo::dayText(core.calendar().firstDay + static_cast<kelo::Day>(i), russian),
                QString::number(core.calendar().reviews[i])};
        }
    }
    // Without this, two empty tables would compare equal and the check would prove nothing.
    QVERIFY(!calendar.isEmpty());
    QCOMPARE(cellsOf(*child<QTableView>(window, "calendarTable")), calendar);
    QCOMPARE(child<QLabel>(window, "streak")->text(),
             QStringLiteral("Дней подряд: %1").arg(core.calendar().streak));

    // The three memory histograms share one row format, the span of the bar and its number of
    // items, so one helper builds the expected rows for all of them.
    const auto histogramRows = [&russian](const std::vector<kelo::HistogramBar>& bars) {
        QList<QStringList> rows;
        for (const kelo::HistogramBar& bar : bars) {
            rows << QStringList{kelo::barSpanText(bar, russian), QString::number(bar.items)};
        }
        return rows;
    };
    QCOMPARE(cellsOf(*child<QTableView>(window, "stabilityTable")),
             histogramRows(core.memory().stabilityDays));
    QCOMPARE(cellsOf(*child<QTableView>(window, "difficultyTable")), histogramRows(core.memory().difficulty));
    QCOMPARE(cellsOf(*child<QTableView>(window, "retrievabilityTable")),
             histogramRows(core.memory().retrievabilityPercent));
    QCOMPARE(child<QLabel>(window, "young")->text(), QStringLiteral("Молодые: %1").arg(core.memory().young));
    QCOMPARE(child<QLabel>(window, "mature")->text(), QStringLiteral("Зрелые: %1").arg(core.memory().mature));
    QCOMPARE(child<QLabel>(window, "expectedKnowledge")->text(),
             QStringLiteral("Ожидаемый запас знаний: %1").arg(core.memory().expectedKnowledge));

    QList<QStringList> retention;
    // The spans are walked by number, so the enumerators must run from zero in the order of the
    // table's rows. The captions checked below pin that order, from "Сегодня" to "Всё время".
    for (std::size_t span = 0; span < kelo::kRetentionSpans; ++span) {
        const kelo::RetentionRow& row = core.retention(static_cast<kelo::RetentionSpan>(span));
        retention << QStringList{kelo::retentionText(row.young, russian),
                                 kelo::retentionText(row.mature, russian),
                                 kelo::retentionText(row.all, russian)};
    }
    auto* retentionTable = child<QTableView>(window, "retentionTable");
    QCOMPARE(cellsOf(*retentionTable), retention);
    QCOMPARE(captionsOf(*retentionTable->model(), Qt::Vertical),
             (QStringList{QStringLiteral("Сегодня"), QStringLiteral("Вчера"), QStringLiteral("7 дней"),
                          QStringLiteral("30 дней"), QStringLiteral("Год"), QStringLiteral("Всё время")}));
    QCOMPARE(captionsOf(*retentionTable->model(), Qt::Horizontal),
             (QStringList{QStringLiteral("Молодые"), QStringLiteral("Зрелые"), QStringLiteral("Всего")}));
}

void StatisticsWindowTest::listChoiceFilters() {
    Trainer trainer;
    StatisticsWindow& window = openWithAMonth(trainer);
    auto* lists = child<QComboBox>(window, "listChoice");
    QStringList names;
    for (int i = 0; i < lists->count(); ++i) {
        names << lists->itemText(i);
    }
    QCOMPARE(names,
             (QStringList{QStringLiteral("Все списки"), QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    // Young and mature together make up all items. The number is what follows the first space, so
    // "Молодые: 5" gives 5; a caption of two words before the number would break this, as toInt
    // returns 0 for text.
    const auto items = [&] {
        return child<QLabel>(window, "young")->text().section(QLatin1Char(' '), 1).toInt() +
               child<QLabel>(window, "mature")->text().section(QLatin1Char(' '), 1).toInt();
    };
    // Six phrases of "a.txt" and two of "b.txt". After the choice of index 2, which is "b.txt" in
    // the names checked above, only the two are left.
    QCOMPARE(items(), 8);
    lists->setCurrentIndex(2);
    emit lists->activated(2);
    QCOMPARE(items(), 2);
    QCOMPARE(lists->currentText(), QStringLiteral("b.txt"));

    // The search starts at the page, not the window, so that a control named "period" on another
    // page cannot be picked by mistake.
    auto* period = child<QComboBox>(*child(window, "forecastPage"), "period");
    QCOMPARE(period->currentText(), QStringLiteral("30 дней"));
    // Here the change of index is enough and no activated is sent, unlike for the list choice.
    // Index 2 is the year, hence one row for each of 365 days.
    period->setCurrentIndex(2);
    QCOMPARE(child<QTableView>(window, "forecastTable")->model()->rowCount(), 365);
}

void StatisticsWindowTest::asTableShowsTheTableAndThePictureIsSaved() {
    Trainer trainer;
    StatisticsWindow& window = openWithAMonth(trainer);
    QWidget* page = child(window, "reviewsPage");
    // A widget on a page that is not in front is never visible, so without this step the first
    // check would pass for the wrong reason and the one after the click would fail.
    child<QTabWidget>(window, "pages")->setCurrentWidget(page);
    auto* table = child<QTableView>(window, "reviewsTable");
    QVERIFY(!table->isVisible());
    child<QCheckBox>(*page, "asTable")->click();
    QVERIFY(table->isVisible());
    QVERIFY(table->editTriggers() == QAbstractItemView::NoEditTriggers);

    // The name is queued before the click because the save dialog is answered from this list. It
    // has no extension, yet the file is looked for as "reviews.png": saving has to add it.
    trainer.dialogs().nextSaveNames << trainer.folderPath(QStringLiteral("reviews"));
    QTest::mouseClick(child<QPushButton>(*page, "savePicture"), Qt::LeftButton);
    const QImage picture(trainer.folderPath(QStringLiteral("reviews.png")));
    QVERIFY(!picture.isNull());
    QVERIFY(picture.width() > 100);
    QVERIFY(trainer.dialogs().errors.isEmpty());
}

void StatisticsWindowTest::emptyMemoryShowsZerosAndDashes() {
    // An axis with nothing on it must not complain; the offscreen platform's own notices are no fault.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
    // No history is seeded, and the warning guard is set before the trainer exists, so warnings
    // from the first build of the charts count as well.
    Trainer trainer;
    QVERIFY(trainer.start());
    trainer.window().showStatistics();
    StatisticsWindow& window = statisticsOf(trainer);
    QVERIFY(window.isVisible());
    QVERIFY(trainer.dialogs().errors.isEmpty());
    auto* pages = child<QTabWidget>(window, "pages");
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QVERIFY(!pages->currentWidget()->grab().isNull());
    }
    // Even a zero keeps its decimal and the Russian comma, while the counts below are whole
    // numbers.
    QCOMPARE(child<QLabel>(window, "averagePerDay")->text(), QStringLiteral("В среднем в день: 0,0"));
    QCOMPARE(child<QLabel>(window, "expectedKnowledge")->text(), QStringLiteral("Ожидаемый запас знаний: 0"));
    QCOMPARE(child<QLabel>(window, "daysWithReviews")->text(),
             QStringLiteral("Дней с повторениями: 0 из 365"));
    // A share of no reviews has no value, so young, mature and total each show a dash in place of
    // a percentage.
    for (const QStringList& row : cellsOf(*child<QTableView>(window, "retentionTable"))) {
        QCOMPARE(row, (QStringList{QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—")}));
    }
    QCOMPARE(child<QTableView>(window, "calendarTable")->model()->rowCount(), 0);
}

// «Настройки» OK with another retention while the window is open: its figures are read again, the window
// stays open.
void StatisticsWindowTest::openWindowFollowsANewModel() {
    Trainer trainer;
    StatisticsWindow& window = openWithAMonth(trainer);
    const QString before = child<QLabel>(window, "averagePerDay")->text();
    // The handler is set before the settings are opened and acts as the user would: it changes the
    // retention and presses OK.
    trainer.dialogs().onDialog = [](QDialog& dialog) {
        dialog.findChild<QSpinBox*>(QStringLiteral("desiredRetention"))->setValue(75);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    };
    trainer.window().showSettings();
    QVERIFY(window.isVisible());
    // Read only after OK, so these figures are already made with the new retention; the empty
    // choice means all lists, as in the open window.
    const kelo::ReviewStatistics core =
        kelo::readStatistics(trainer.folderPath(QString::fromLatin1(kelo::kReviewFileName)), {}, today())
            .statistics;
    const QString after = child<QLabel>(window, "averagePerDay")->text();
    // Shows that a retention of 75 really moves the figure. If it did not, the comparison below
    // could not tell a refreshed window from a stale one.
    QVERIFY2(after != before, qPrintable(after));
    QCOMPARE(after, QStringLiteral("В среднем в день: %1")
                        .arg(kelo::interfaceLocale().toString(
                            core.forecast(kelo::StatisticsPeriod::Month).averagePerDay, 'f', 1)));
}

// Does not use openWithAMonth, because the damage has to come between the start, which opens the
// store, and the first opening of the window.
void StatisticsWindowTest::unreadableStoreIsToldOnceAndTheWindowStaysClosed() {
    Trainer trainer;
    rememberAMonth(trainer.progressPath());
    QVERIFY(trainer.start());
    {
        // A second connection to the live database drops a table behind the program's back. The
        // braces close it before the menu is used.
        kelo::SqliteDatabase other(trainer.folderPath(QString::fromLatin1(kelo::kReviewFileName)), {});
        other.execute("DROP TABLE review_tally");
    }
    trainer.control<QAction>("statisticsAction")->trigger();
    QCOMPARE(trainer.dialogs().errors.size(), 1);
    // The window object does exist by now, or statisticsOf would stop the run; it just must not be
    // shown with figures that could not be read.
    QVERIFY(!statisticsOf(trainer).isVisible());
    QVERIFY2(trainer.session().reviewAvailable(), "lessons go on with the store");
}

void StatisticsWindowTest::englishCaptionsAndNumbers() {
    // Made before the trainer, so its windows are built with English texts, and destroyed after
    // it, since locals go in reverse order.
    const kelo::app::InterfaceTranslators english(kelo::InterfaceLanguage::English);
    Trainer trainer;
    StatisticsWindow& window = openWithAMonth(trainer);
    QCOMPARE(window.windowTitle(), QStringLiteral("Statistics"));
    auto* pages = child<QTabWidget>(window, "pages");
    QCOMPARE(pages->tabText(4), QStringLiteral("Retention"));
    const QAbstractItemModel& retention = *child<QTableView>(window, "retentionTable")->model();
    QCOMPARE(captionsOf(retention, Qt::Vertical).front(), QStringLiteral("Today"));
    // Row 5 is the whole time and column 2 the total, which has reviews in the seeded month, so it
    // is a figure and not a dash. The pattern accepts text such as "85.7% (60 of 70)", with a
    // point for the decimals.
    const QString allTime = retention.index(5, 2).data().toString();
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d% \\(\\d+ of \\d+\\)$")).match(allTime).hasMatch(),
             qPrintable(allTime));
    QCOMPARE(child<QLabel>(window, "averagePerDay")->text().contains(QLatin1Char(',')), false);
}

// The desired retention is dashed on the chart; its legend entry must be too, or the two lines of one
// colour look alike there.
void StatisticsWindowTest::retentionLinesAreToldApartInTheLegend() {
    Trainer trainer;
    StatisticsWindow& window = openWithAMonth(trainer);
    QWidget* page = child(window, "reviewsPage");
    child<QTabWidget>(window, "pages")->setCurrentWidget(page);
    // The page is brought to the front and painted first, so that the legend has been laid out
    // before its items are read.
    QVERIFY(!page->grab().isNull());
    QChart& chart = *child<QChartView>(window, "reviewsChart")->chart();
    const QMap<QString, Qt::PenStyle> styles = legendLineStyles(chart);
    // A caption missing from the map gives NoPen, which equals neither expected style, so a lost
    // or renamed legend entry fails too.
    QCOMPARE(styles.value(QStringLiteral("Желаемое удержание"), Qt::NoPen), Qt::DashLine);
    QCOMPARE(styles.value(QStringLiteral("Удержание"), Qt::NoPen), Qt::SolidLine);
}

// Russian picks the form by the last digits: 1 and 21 take one form, 2 and 22 another, 5 and also
// 11 a third. English has the singular for 1 alone, which is why 21 is tried in both languages.
void StatisticsWindowTest::calendarHoverCountsInTheLanguage_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("reviews");
    QTest::addColumn<QString>("count");
    QTest::newRow("one") << false << 1 << QStringLiteral("1 повторение");
    QTest::newRow("two to four") << false << 2 << QStringLiteral("2 повторения");
    QTest::newRow("five to twenty") << false << 5 << QStringLiteral("5 повторений");
    QTest::newRow("eleven as five") << false << 11 << QStringLiteral("11 повторений");
    QTest::newRow("twenty-one as one") << false << 21 << QStringLiteral("21 повторение");
    QTest::newRow("twenty-two as two") << false << 22 << QStringLiteral("22 повторения");
    QTest::newRow("English one") << true << 1 << QStringLiteral("1 review");
    QTest::newRow("English twenty-one") << true << 21 << QStringLiteral("21 reviews");
}

// The hover over a day of the calendar, a text with %n, in the plural form the number takes.
void StatisticsWindowTest::calendarHoverCountsInTheLanguage() {
    QFETCH(bool, english);
    QFETCH(int, reviews);
    QFETCH(QString, count);
    // Lives for one row of the data only, so the language of one row does not reach the next; the
    // calendar is made after it.
    const kelo::app::InterfaceTranslators translators(english ? kelo::InterfaceLanguage::English
                                                              : kelo::InterfaceLanguage::Russian);
    const kelo::Day day = today();
    kelo::app::CalendarView calendar;
    // A calendar of a single day, today, holding the number of reviews under test, so there is
    // just one square to hover over.
    calendar.setCalendar(
        {.firstDay = day, .reviews = {reviews}, .streak = 1, .daysWithReviews = 1, .shades = {1}}, day,
        kelo::interfaceLocale());
    calendar.resize(calendar.sizeHint());
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    const QPoint at = calendar.squareOf(day).center();
    // The tooltip event is made by hand and delivered at once, without moving the pointer or
    // waiting for the hover delay. It needs the position both within the widget and on the screen.
    QHelpEvent hover(QEvent::ToolTip, at, calendar.mapToGlobal(at));
    QCoreApplication::sendEvent(&calendar, &hover);
    // The text is copied before the tip is hidden, and hiding it keeps it from being left over for
    // the next row.
    const QString tip = QToolTip::text();
    QToolTip::hideText();
    // Takes what follows the first line break, so the first line of the tip is not checked here.
    QCOMPARE(tip.section(QLatin1Char('\n'), 1), count);
}

void StatisticsWindowTest::sizeIsKeptForTheNextRun_data() {
    QTest::addColumn<bool>("programClosedUnderIt");
    QTest::newRow("windowClosedWithEscape") << false;
    QTest::newRow("programClosedWhileItIsOpen") << true;
}

void StatisticsWindowTest::sizeIsKeptForTheNextRun() {
    QFETCH(bool, programClosedUnderIt);
    // Both runs share this folder. Each trainer's own folder vanishes with it, so settings kept
    // there would not reach the second run.
    QTemporaryDir folder;
    const QString settings = folder.filePath(QStringLiteral("kelomira.conf"));
    const QSize chosen(1013, 877);
    {
        Trainer trainer({}, {}, {}, settings);
        QVERIFY(trainer.start());
        trainer.control<QAction>("statisticsAction")->trigger();
        StatisticsWindow& window = statisticsOf(trainer);
        // If the window opened at the chosen size anyway, the final comparison would hold even
        // with nothing saved.
        QVERIFY(window.size() != chosen);
        window.resize(chosen);
        if (programClosedUnderIt) {
            // Closing the main window has to take the open statistics window with it, and the size
            // must be kept on this path just as on Escape.
            QVERIFY(trainer.window().close());
        } else {
            QTest::keyClick(&window, Qt::Key_Escape);
        }
        QVERIFY(!window.isVisible());
    }
    // The first trainer is gone by the end of the block above, so the size can only come from the
    // settings file that both were given.
    Trainer later({}, {}, {}, settings);
    QVERIFY(later.start());
    later.control<QAction>("statisticsAction")->trigger();
    QCOMPARE(statisticsOf(later).size(), chosen);
    QVERIFY(later.dialogs().errors.isEmpty());
    // The stored size sits among the user's settings, so reading them must not produce a notice
    // about it.
    QVERIFY2(!kelo::readUserSettings(settings).notice, "the size is no setting the reading stumbles on");
}

// These tests show widgets, so they need the main function that creates a full QApplication.
QTEST_MAIN(StatisticsWindowTest)
#include "statistics_window_test.moc"
