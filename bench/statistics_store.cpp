/*
 * Fills a review database with a regular thirty-year history and hands out one shared copy per
 * process. The constructor lets ReviewStore create the tables, then writes items and log over a
 * raw connection. The two writers must agree: both work out an item's review days from
 * statisticsToday() and the same constants.
 */
#include "statistics_store.h"

#include "review/review_store.h"
#include "sqlite/sqlite_database.h"

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelo::bench {
namespace {

// Must stay a multiple of kReviewsPerDay, as the quotient, 100 days, serves as the interval
// between an item's reviews.
constexpr std::int64_t kItems = 10'000;
constexpr std::int64_t kReviewsPerDay = 100;
constexpr Day kDays = 30 * 365;
constexpr std::int64_t kLists = 10;

void writeItems(SqliteDatabase& raw) {
    SqliteStatement insert = raw.prepare(
        "INSERT INTO entry (id, list_name, phrase, translation, note1, note2, stability, difficulty, "
        "due_day, "
        "last_review_day, reps, lapses) VALUES (?1, ?2, ?3, 't', '', '', ?4, ?5, ?6, ?7, 100, 10)");
    std::mt19937 random(11);
    std::uniform_real_distribution<double> stability(0.5, 400);
    std::uniform_real_distribution<double> difficulty(1, 10);
    for (std::int64_t id = 1; id <= kItems; ++id) {
        // Item i was last reviewed on the last day it came round, i / 100 days before today at most.
        const Day last = statisticsToday() - (id - 1) / kReviewsPerDay;
        insert.bind(1, id)
            .bind(2, "list" + std::to_string(id % kLists) + ".txt")
            .bind(3, "word" + std::to_string(id));
        // Due days run from tomorrow (item 10,000, seen 99 days ago) to 100 days ahead (item 1,
        // seen today), so nothing is overdue.
        insert.bind(4, stability(random)).bind(5, difficulty(random)).bind(6, last + 100).bind(7, last);
        insert.step();
        insert.reset();
    }
}

void writeLog(SqliteDatabase& raw) {
    SqliteStatement insert = raw.prepare(
        "INSERT INTO review_log (entry_id, day, rating, elapsed_days, scheduled_days, stability, difficulty, "
        "wall_time_ms) VALUES (?1, ?2, ?3, ?4, 100, 50, 5, 0)");
    std::mt19937 random(12);
    std::bernoulli_distribution right(0.88);
    const Day first = statisticsToday() - kDays + 1;
    for (Day day = first; day <= statisticsToday(); ++day) {
        for (std::int64_t k = 0; k < kReviewsPerDay; ++k) {
            // Counting back from today matches writeItems: today takes items 1 to 100, yesterday
            // 101 to 200, and 100 days ago 1 to 100 again.
            const std::int64_t item = ((statisticsToday() - day) * kReviewsPerDay + k) % kItems + 1;
            // In the first 100 days each item has its first review, with no earlier one to measure
            // from.
            const Day elapsed = day - first < kItems / kReviewsPerDay ? 0 : kItems / kReviewsPerDay;
            insert.bind(1, item).bind(2, day).bind(3, std::int64_t{right(random) ? 3 : 1}).bind(4, elapsed);
            insert.step();
            insert.reset();
        }
    }
}

} // namespace

Day statisticsToday() {
    // Read once, so a run that crosses midnight keeps the same day.
    static const Day today = SystemReviewClock().now().day;
    return today;
}

ThirtyYearStore::ThirtyYearStore() {
    if (!m_dir.isValid()) {
        throw std::runtime_error("no temporary folder");
    }
    { ReviewStore created(m_dir.path()); }
    SqliteDatabase raw(path(), {.access = SqliteAccess::ReadWrite});
    // Comes before the transaction because SQLite does not change this setting inside one.
    raw.execute("PRAGMA synchronous = OFF");
    SqliteTransaction transaction(raw);
    writeItems(raw);
    writeLog(raw);
    transaction.commit();
}

QString ThirtyYearStore::path() const {
    return ReviewStore::pathIn(m_dir.path());
}

ThirtyYearStore& thirtyYearStore() {
    static ThirtyYearStore store;
    return store;
}

} // namespace kelo::bench
