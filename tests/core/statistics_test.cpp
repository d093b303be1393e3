/*
 * Checks the figures of the statistics window against a small store whose right answers can be
 * worked out by hand. The fixture lets ReviewStore create the database, fills it with fixed items
 * and log rows through a second connection, and each test reads it back through readStatistics.
 * Days are written relative to one fixed today, so nothing depends on the clock. Later tests leave
 * the fixture: one records answers through the store itself, others give ReviewStatistics a source
 * built in memory, and the last ones check calendar places and texts alone.
 */
#include "statistics/review_statistics.h"
#include "statistics/statistics_reader.h"
#include "statistics/statistics_texts.h"

#include "review/review_store.h"
#include "settings/interface_language.h"
#include "sqlite/sqlite_database.h"
#include "test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kelo {
namespace {

// A Friday, 24 February 2023.
constexpr Day kToday = 2460000;

// `dueIn` and `lastReviewIn` are offsets from kToday, negative for the past. Their difference is
// the interval that makes an item young or mature, whatever its stability says.
struct Item {
    std::int64_t id;
    const char* list;
    double stability;
    double difficulty;
    Day dueIn;
    Day lastReviewIn;
};

// `dayIn` is an offset from kToday. `elapsedDays` is stored as given and not derived from the
// item's earlier rows, so a row added here must be given a value that fits them.
struct LogRow {
    Day dayIn;
    std::int64_t item;
    bool right;
    std::int64_t elapsedDays;
};

// Thirteen items in two lists; intervals (due − last review) of 20 and 21 days and stabilities on the
// histograms' bounds. Item 7 was last reviewed two days from now (a clock set back), items 8 and 13 are
// overdue.
const std::vector<Item> kItems = {
    {1, "a.txt", 5, 3.0, 5, 0},        {2, "a.txt", 1.2, 7.5, 1, 0},    {3, "a.txt", 2, 9.0, 1, -1},
    {4, "a.txt", 3, 5, 2, -1},         {5, "a.txt", 40, 2.0, 45, 0},    {6, "a.txt", 25, 4.0, 20, 0},
    {7, "a.txt", 3.5, 5.5, 5, 2},      {8, "a.txt", 0.5, 10, -11, -12}, {9, "b.txt", 14, 1.0, 11, -3},
    {10, "b.txt", 7, 2.99, 1, -6},     {11, "b.txt", 30, 6, 29, -1},    {12, "b.txt", 365, 8, 21, 0},
    {13, "b.txt", 180, 3, -300, -420},
};

// Thirty days of reviews and a few long before them. Elapsed days 0 are first reviews; 1–20 young,
// 21 and more mature.
const std::vector<LogRow> kLog = {
    {-450, 13, true, 0}, {-420, 13, false, 30}, {-400, 5, true, 0},  {-30, 5, true, 370}, {-29, 1, true, 0},
    {-29, 2, false, 0},  {-29, 9, true, 0},     {-26, 11, false, 0}, {-25, 2, true, 4},   {-21, 12, true, 0},
    {-20, 1, true, 9},   {-20, 9, false, 9},    {-20, 6, true, 0},   {-12, 8, false, 0},  {-8, 3, true, 0},
    {-6, 1, false, 14},  {-6, 10, true, 0},     {-3, 2, true, 22},   {-3, 9, true, 17},   {-1, 3, false, 7},
    {-1, 4, true, 0},    {-1, 11, true, 25},    {0, 1, true, 6},     {0, 2, false, 3},    {0, 5, true, 30},
    {0, 12, false, 21},  {0, 6, true, 20},      {2, 7, true, 0},
};

// The store made by the program, its rows written directly as the program writes them; the trigger tallies
// the log.
class StatisticsTest : public ::testing::Test {
protected:
    // ReviewStore has to come first, because it creates the tables and the trigger that the raw
    // inserts rely on. It stays open afterwards, as it would while the program runs.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_store = std::make_unique<ReviewStore>(m_dir.path());
        SqliteDatabase raw(m_store->path(), {.access = SqliteAccess::ReadWrite, .busyTimeoutMs = 1000});
        SqliteTransaction transaction(raw);
        // ?1 is used twice, as the id and inside the phrase, so item 7 gets the phrase "p7" and no
        // two phrases are equal.
        SqliteStatement entry = raw.prepare(
            "INSERT INTO entry (id, list_name, phrase, translation, note1, note2, stability, difficulty, "
            "due_day, "
            "last_review_day, reps, lapses) VALUES (?1, ?2, 'p' || ?1, 't', '', '', ?3, ?4, ?5, ?6, 1, 0)");
        for (const Item& item : kItems) {
            entry.bind(1, item.id).bind(2, std::string_view(item.list)).bind(3, item.stability);
            entry.bind(4, item.difficulty).bind(5, kToday + item.dueIn).bind(6, kToday + item.lastReviewIn);
            entry.step();
            // SQLite refuses new bindings on a statement that has been stepped and not reset, so
            // the next item needs this.
            entry.reset();
        }
        SqliteStatement log = raw.prepare("INSERT INTO review_log (entry_id, day, rating, elapsed_days, "
                                          "scheduled_days, stability, difficulty, "
                                          "wall_time_ms) VALUES (?1, ?2, ?3, ?4, 1, 1, 5, 0)");
        for (const LogRow& row : kLog) {
            // A right answer is stored as rating 3 and a wrong one as 1.
            log.bind(1, row.item).bind(2, kToday + row.dayIn).bind(3, std::int64_t{row.right ? 3 : 1});
            log.bind(4, row.elapsedDays);
            log.step();
            log.reset();
        }
        // Reading opens the store by its path and sees only committed rows, so every test depends
        // on this line.
        transaction.commit();
    }

    // Each call reads the store anew, so a test can change rows between two calls. Leaving `list`
    // out takes all lists together.
    StatisticsReading read(const ListChoice& list = std::nullopt, Day today = kToday) const {
        return readStatistics(ReviewStore::pathIn(m_dir.path()), list, today);
    }

    // Declared before the store so that it is destroyed after it: the database is closed before
    // its directory is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<ReviewStore> m_store;
};

// Writes a row as young, mature and all, each as right/reviews, so that a whole row fits in one
// expected string and a mismatch shows all three.
std::string cells(const RetentionRow& row) {
    const auto cell = [](const RetentionCell& c) {
        return std::to_string(c.right) + "/" + std::to_string(c.reviews);
    };
    return cell(row.young) + " " + cell(row.mature) + " " + cell(row.all);
}

// Today works out like this: items 1, 2 and 6 come after 6, 3 and 20 days and give young 2/3,
// items 5 and 12 after 30 and 21 days give mature 1/2, together 3/5. Item 7's row has no elapsed
// days and is left out. The year adds the right answer of day −30 to the mature ones, and all time
// adds the wrong one of day −420.
TEST_F(StatisticsTest, RetentionTableCountsReviewsAfterAtLeastADay) {
    struct Case {
        RetentionSpan span;
        const char* all;
        const char* listB;
    };
    // young mature all, each right/reviews
    const std::vector<Case> cases = {
        {RetentionSpan::Today, "2/3 1/2 3/5", "0/0 0/1 0/1"},
        {RetentionSpan::Yesterday, "0/1 1/1 1/2", "0/0 1/1 1/1"},
        {RetentionSpan::Week, "3/6 3/4 6/10", "1/1 1/2 2/3"},
        // Day −29 is the month's first; its reviews are first reviews and do not count.
        {RetentionSpan::Month, "5/9 3/4 8/13", "1/2 1/2 2/4"},
        {RetentionSpan::Year, "5/9 4/5 9/14", "1/2 1/2 2/4"},
        {RetentionSpan::AllTime, "5/9 4/6 9/15", "1/2 1/3 2/5"},
    };
    // One reading answers every span, so the store is read once for each choice of list.
    const ReviewStatistics all = read().statistics;
    const ReviewStatistics listB = read("b.txt").statistics;
    for (const Case& c : cases) {
        EXPECT_EQ(cells(all.retention(c.span)), c.all) << "span " << static_cast<int>(c.span);
        EXPECT_EQ(cells(listB.retention(c.span)), c.listB) << "span " << static_cast<int>(c.span);
    }
}

// The bars count every review, first ones included, while the retention line uses only those after
// at least a day. Each day's retention covers the seven days ending with it. For day −1 these are
// −7 to −1, with three right out of five, or 60 %. Days −13 to −7 hold first reviews only, so day
// −7 has no value at all, which is not the same as 0.
TEST_F(StatisticsTest, ReviewHistoryWithSevenDayRetention) {
    const ReviewFigures figures = read().statistics.reviews(StatisticsPeriod::Month);
    ASSERT_EQ(figures.days.size(), 30u);
    EXPECT_EQ(figures.days.front().day, kToday - 29);
    EXPECT_EQ(figures.days.back().day, kToday);
    EXPECT_DOUBLE_EQ(figures.desiredRetentionPercent, 90);
    struct Case {
        Day dayIn;
        std::int64_t right;
        std::int64_t wrong;
        std::optional<double> retention;
    };
    // Day 0 has three right answers of its own and a fourth from day 2. Day −2 has no reviews but
    // still shows 2/3 from the days before it. Day −29 gets its 100 from the review on day −30, so
    // the window reaches back past the first day shown.
    const std::vector<Case> cases = {
        // The review dated two days ahead counts today.
        {0, 4, 2, 60},   {-1, 2, 1, 60},         {-2, 0, 0, 200.0 / 3}, {-7, 0, 0, std::nullopt},
        {-14, 0, 0, 50}, {-20, 2, 1, 200.0 / 3}, {-29, 2, 1, 100},
    };
    for (const Case& c : cases) {
        // The month runs from day −29 to day 0, so adding 29 turns an offset into an index.
        const ReviewDay& day = figures.days[static_cast<std::size_t>(29 + c.dayIn)];
        EXPECT_EQ(day.right, c.right) << c.dayIn;
        EXPECT_EQ(day.wrong, c.wrong) << c.dayIn;
        // Fatal, because the value is dereferenced below and must exist wherever one is expected.
        ASSERT_EQ(day.retentionPercent.has_value(), c.retention.has_value()) << c.dayIn;
        if (c.retention) {
            EXPECT_DOUBLE_EQ(*day.retentionPercent, *c.retention) << c.dayIn;
        }
    }
    EXPECT_EQ(read().statistics.reviews(StatisticsPeriod::Year).days.size(), 365u);
}

TEST_F(StatisticsTest, CalendarCountsShadesAndStreak) {
    const CalendarFigures calendar = read().statistics.calendar();
    ASSERT_EQ(calendar.reviews.size(), 365u);
    EXPECT_EQ(calendar.firstDay, kToday - 364);
    // The calendar's first entry is day −364, so today is entry 364, the last.
    const auto on = [&](Day dayIn) { return static_cast<std::size_t>(364 + dayIn); };
    EXPECT_EQ(calendar.reviews[on(0)], 6);
    EXPECT_EQ(calendar.reviews[on(-1)], 3);
    EXPECT_EQ(calendar.reviews[on(-30)], 1);
    EXPECT_EQ(calendar.reviews[on(-2)], 0);
    EXPECT_EQ(calendar.daysWithReviews, 12) << "days −400 and before are outside the year";
    // Today and yesterday have reviews and day −2 has none, which ends the run.
    EXPECT_EQ(calendar.streak, 2);
    // Shades in quarters of the busiest day (6), rounded up.
    EXPECT_EQ(calendar.shades[on(0)], 4);
    EXPECT_EQ(calendar.shades[on(-1)], 2);
    // Two reviews against the busiest day's six give 2·4/6 = 1.33, rounded up to 2.
    EXPECT_EQ(calendar.shades[on(-6)], 2);
    // A single review gives 0.67, and rounding up keeps it from looking like an empty day.
    EXPECT_EQ(calendar.shades[on(-8)], 1);
    EXPECT_EQ(calendar.shades[on(-2)], 0);
}

// Overdue items are put on today rather than dropped, so they are part of the running total. Up to
// day 5 that is 2 + 3 + 1 + 2 = 8.
TEST_F(StatisticsTest, ForecastCountsOverdueItemsToday) {
    const ForecastFigures month = read().statistics.forecast(StatisticsPeriod::Month);
    ASSERT_EQ(month.days.size(), 30u);
    EXPECT_EQ(month.days[0].due, 2) << "items 8 and 13 are overdue";
    EXPECT_EQ(month.days[1].due, 3);
    EXPECT_EQ(month.days[5].due, 2);
    EXPECT_EQ(month.days[21].due, 1);
    EXPECT_EQ(month.days[5].runningTotal, 8);
    EXPECT_EQ(month.days[29].due, 1);
    EXPECT_EQ(month.days[29].runningTotal, 12) << "item 5, due in 45 days, is beyond the month";
    EXPECT_EQ(month.days[29].day, kToday + 29);
    EXPECT_EQ(month.tomorrow, 3);
    // Twelve items over thirty days, the two overdue ones included.
    EXPECT_DOUBLE_EQ(month.averagePerDay, 0.4);
    const ForecastFigures quarter = read().statistics.forecast(StatisticsPeriod::Quarter);
    EXPECT_EQ(quarter.days.size(), 90u);
    // Ninety days reach item 5 as well, so all thirteen are in the total.
    EXPECT_EQ(quarter.days.back().runningTotal, 13);
    const ForecastFigures listB = read("b.txt").statistics.forecast(StatisticsPeriod::Month);
    EXPECT_EQ(listB.days.back().runningTotal, 5);
    EXPECT_EQ(listB.tomorrow, 1);
}

// Keeps only the number of items in each bar, in order, so that a whole histogram compares with
// one vector. The bounds of the bars are not checked by it.
std::vector<std::int64_t> counts(const std::vector<HistogramBar>& bars) {
    std::vector<std::int64_t> items;
    for (const HistogramBar& bar : bars) {
        items.push_back(bar.items);
    }
    return items;
}

TEST_F(StatisticsTest, MemoryHistogramsAndExpectedKnowledge) {
    const MemoryFigures memory = read().statistics.memory();
    // R = (1 + f·t/S)^−0.1542 with f = 0.9^(−1/0.1542) − 1: six items reviewed today (or later) 1 each,
    // item 3 0.94034, 4 0.95734, 8 0.61054, 9 0.97102, 10 0.91024, 11 0.99505, 13 0.83234: 12.2169.
    EXPECT_EQ(memory.expectedKnowledge, 12);
    // Young and mature go by the interval, not by stability: item 9 has a stability of 14 days and
    // an interval of 14 and is young, while items 5, 11, 12 and 13 have 45, 30, 21 and 120 days
    // and are mature.
    EXPECT_EQ(memory.young, 9) << "an interval of 20 days is young";
    EXPECT_EQ(memory.mature, 4) << "one of 21 days is mature";
    // Lower bounds inside: 3, 7, 14, 30, 180 and 365 days each open their bar.
    EXPECT_EQ(counts(memory.stabilityDays), (std::vector<std::int64_t>{1, 2, 3, 1, 2, 2, 0, 1, 1}));
    // The last bar has no upper bound, so the item with a stability of 365 days needs no special
    // case.
    EXPECT_FALSE(memory.stabilityDays.back().to);
    EXPECT_EQ(counts(memory.difficulty), (std::vector<std::int64_t>{1, 2, 2, 1, 2, 1, 1, 1, 2}))
        << "10 belongs to the last bar";
    // Ten bars of ten percent. Item 8 at 61 % and item 13 at 83 % stand alone; the other eleven
    // are above 90 %, and those at exactly 100 % belong to the last bar too.
    EXPECT_EQ(counts(memory.retrievabilityPercent),
              (std::vector<std::int64_t>{0, 0, 0, 0, 0, 0, 1, 0, 1, 11}));

    const MemoryFigures listB = read("b.txt").statistics.memory();
    EXPECT_EQ(listB.expectedKnowledge, 5) << "4.7087";
    EXPECT_EQ(listB.young, 2);
    EXPECT_EQ(listB.mature, 3);
}

TEST_F(StatisticsTest, ListNamesOnceEachInOrder) {
    {
        // The inner block closes this connection before the reading starts.
        SqliteDatabase raw(m_store->path(), {.access = SqliteAccess::ReadWrite});
        raw.execute(
            "INSERT INTO entry (list_name, phrase, direction, translation, note1, note2, stability, "
            "difficulty, due_day, last_review_day, reps, lapses) VALUES ('a.txt', 'p1', 1, 't', '', '', "
            "1, 5, 0, 0, 1, 0), ('Ä.txt', 'x', 0, 't', '', '', 1, 5, 0, 0, 1, 0)");
    }
    // The order is that of the bytes: "Ä" begins with 0xC3 in UTF-8 and so comes after every ASCII
    // letter, not beside "A".
    EXPECT_EQ(read().listNames, (std::vector<std::string>{"a.txt", "b.txt", "Ä.txt"}))
        << "a list learned both ways is named once";
    EXPECT_EQ(read("b.txt").listNames.size(), 3u) << "the choice of list keeps every name";
}

// A lesson writing meanwhile: the reader waits for nothing and sees what was committed before it began.
TEST_F(StatisticsTest, ReadingIsNotHeldUpByAWriteUnderWay) {
    SqliteDatabase writer(m_store->path(), {.access = SqliteAccess::ReadWrite});
    SqliteTransaction transaction(writer);
    // This is a wrong answer after 30 days, left uncommitted on purpose. If the reader saw it,
    // today's row would be "2/3 1/3 3/6" and not the one expected below.
    writer.execute("INSERT INTO review_log (entry_id, day, rating, elapsed_days, scheduled_days, stability, "
                   "difficulty, wall_time_ms) VALUES (1, " +
                   std::to_string(kToday) + ", 1, 30, 1, 1, 5, 0)");
    EXPECT_EQ(cells(read().statistics.retention(RetentionSpan::Today)), "2/3 1/2 3/5");
}

TEST_F(StatisticsTest, UnreadableStoreIsTheStoresFault) {
    // The store is closed before its file is overwritten, so no open connection still holds the
    // old database.
    m_store.reset();
    test::writeFile(ReviewStore::pathIn(m_dir.path()), QByteArray(4096, 'x'));
    try {
        read();
        // Reached only when read() returns normally. An exception of another type than
        // ReviewStoreError also fails the test, since nothing here catches it.
        FAIL() << "a file that is no database was read";
    } catch (const ReviewStoreError& error) {
        EXPECT_EQ(error.fault(), ReviewFault::Damaged);
        EXPECT_TRUE(error.text().contains(QStringLiteral("повреждён"))) << error.text().toStdString();
    }
}

// Answers recorded by the store are tallied by the days since the item's last review.
TEST(StatisticsOfRecordedAnswers, TallyFollowsTheLog) {
    QTemporaryDir dir;
    ReviewStoreSettings quick;
    quick.durability = ReviewDurability::Normal;
    ReviewStore store(dir.path(), quick);
    ReviewEntry word;
    word.listName = "w.txt";
    word.phrase = "w";
    // The first answer has no earlier review and does not count. The second is wrong after 30
    // days, which gives mature 0/1, and the third is right after 5 days, which gives young 1/1.
    // The fourth falls on the same day as the third and changes neither.
    store.recordAnswer(word, true, {.day = kToday - 40});
    store.recordAnswer(word, false, {.day = kToday - 10});
    store.recordAnswer(word, true, {.day = kToday - 5});
    store.recordAnswer(word, true, {.day = kToday - 5});
    const ReviewStatistics statistics = readStatistics(store.path(), std::nullopt, kToday).statistics;
    EXPECT_EQ(cells(statistics.retention(RetentionSpan::AllTime)), "1/1 0/1 1/2");
    EXPECT_EQ(statistics.calendar().daysWithReviews, 3) << "a day's later answers are no review";
}

// Nothing has been reviewed, so the averages, percentages and shades all have zero to divide by.
// Counts must then be plain zeros, and retention must be missing rather than 0 %, which would read
// as everything forgotten.
TEST(StatisticsOfAnEmptyMemory, EveryFigureIsZero) {
    const ReviewStatistics statistics({}, kToday);
    const ForecastFigures forecast = statistics.forecast(StatisticsPeriod::Year);
    EXPECT_EQ(forecast.days.back().runningTotal, 0);
    EXPECT_EQ(forecast.averagePerDay, 0);
    for (const ReviewDay& day : statistics.reviews(StatisticsPeriod::Quarter).days) {
        EXPECT_EQ(day.right + day.wrong, 0);
        EXPECT_FALSE(day.retentionPercent);
    }
    EXPECT_EQ(statistics.calendar().streak, 0);
    EXPECT_EQ(statistics.calendar().shades, std::vector<int>(365, 0));
    EXPECT_EQ(statistics.memory().expectedKnowledge, 0);
    EXPECT_EQ(retentionText(statistics.retention(RetentionSpan::AllTime).all, QLocale(QLocale::Russian)),
              QStringLiteral("—"));
}

TEST(StatisticsStreak, CountsDaysInARowUpToTodayOrYesterday) {
    struct Case {
        const char* name;
        std::vector<Day> daysIn;
        std::int64_t streak;
    };
    // A day without reviews yet does not break a run that reached yesterday, but a gap of two days
    // does. A future day is moved to today, so −1 and 3 make a run of two.
    const std::vector<Case> cases = {
        {"today and the two days before", {-5, -2, -1, 0}, 3},
        {"none today yet: up to yesterday", {-3, -2, -1}, 3},
        {"today after a gap", {-2, 0}, 1},
        {"neither today nor yesterday", {-3, -2}, 0},
        {"a day ahead (clock set back) counts as today", {-1, 3}, 2},
        {"longer than the calendar", {}, 400},
    };
    for (const Case& c : cases) {
        StatisticsSource source;
        std::vector<Day> daysIn = c.daysIn;
        // An empty list stands for the 400 days from −399 to today. That is more than the
        // calendar's 365, so a streak counted from the calendar's squares alone would stop short.
        if (daysIn.empty()) {
            for (Day d = -399; d <= 0; ++d) {
                daysIn.push_back(d);
            }
        }
        for (const Day dayIn : daysIn) {
            // One right young answer is enough to make a day count; how many there are does not
            // matter to the streak.
            source.days.push_back({.day = kToday + dayIn, .rightYoung = 1});
        }
        EXPECT_EQ(ReviewStatistics(source, kToday).calendar().streak, c.streak) << c.name;
    }
}

// Columns are weeks and rows are weekdays with Monday as 0. Going back 364 days is exactly 52
// weeks, so both ends of the year fall on the same row and the columns run from 0 to 52.
TEST(StatisticsCalendar, FiftyThreeWeeksFromMonday) {
    // kToday is a Friday, so the year's first day is too: it sits in the first column's fifth row.
    EXPECT_EQ(calendarPlace(kToday - 364, kToday).column, 0);
    EXPECT_EQ(calendarPlace(kToday - 364, kToday).row, 4);
    EXPECT_EQ(calendarPlace(kToday, kToday).column, 52);
    EXPECT_EQ(calendarPlace(kToday, kToday).row, 4);
    EXPECT_EQ(calendarPlace(kToday - 4, kToday).row, 0) << "Monday";
    const std::vector<CalendarMonth> months = calendarMonths(kToday);
    // The year shown begins on 25 February 2022, after that month's first day. The months that
    // begin inside it run from March to the next February, twelve in all.
    ASSERT_EQ(months.size(), 12u);
    EXPECT_EQ(months.front().month, 3) << "1 March 2022";
    EXPECT_EQ(months.back().month, 2) << "1 February 2023";
    // kToday − 23 is 1 February 2023, so a month is labelled at the column that holds its first
    // day.
    EXPECT_EQ(months.back().column, calendarPlace(kToday - 23, kToday).column);
}

TEST(StatisticsTexts, NumbersFollowTheGivenLocale) {
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(retentionText({.right = 5, .reviews = 6}, russian), QStringLiteral("83,3 % (5 из 6)"));
    EXPECT_EQ(retentionText({.right = 5, .reviews = 6}, english), QStringLiteral("83.3 % (5 из 6)"))
        << "the words come from the catalogue, the number from the locale";
    // Zero reviews give a dash, as there is no percentage to work out.
    EXPECT_EQ(retentionText({.right = 0, .reviews = 0}, russian), QStringLiteral("—"));
    EXPECT_EQ(dayText(kToday, russian), QStringLiteral("24.02.2023"));
    EXPECT_EQ(barSpanText({.from = 1, .to = 3}, russian), QStringLiteral("1–3"));
    // A bar without an upper bound is written with a plus after its lower one.
    EXPECT_EQ(barSpanText({.from = 365, .to = std::nullopt}, russian), QStringLiteral("365+"));
    EXPECT_EQ(interfaceLocale().decimalPoint(), QStringLiteral(",")) << "Russian without a catalogue";
}

} // namespace
} // namespace kelo
