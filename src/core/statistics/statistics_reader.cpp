/*
 * Reads the rows behind the statistics figures from the review store and hands them to
 * ReviewStatistics. Day tallies, items and list names come from three queries on one read-only
 * connection, and the read transaction opened before them makes all three see the same state of
 * the store. The chosen list narrows the tallies and the items but not the names, so the other
 * lists stay available to choose. A SqliteError from any step leaves as the error reviewStoreError
 * makes of it.
 */
#include "statistics/statistics_reader.h"

#include "review/review_store.h"
#include "sqlite/sqlite_database.h"

#include <string_view>

namespace kelo {
namespace {

// Long enough to wait out a review being written, short enough for a window to open.
constexpr int kBusyTimeoutMs = 2000;

// A list's rows or all of them: the statements take the list name as ?1 when there is one.
std::string filtered(std::string_view sql, const ListChoice& list, std::string_view tail = {}) {
    // The tail goes after the WHERE clause because SQL wants GROUP BY there, so `sql` must end at
    // its FROM clause.
    std::string text(sql);
    if (list) {
        text += " WHERE list_name = ?1";
    }
    text += tail;
    return text;
}

// Must get the same `list` as filtered(): without a list the statement has no ?1 to bind.
void bindList(SqliteStatement& statement, const ListChoice& list) {
    if (list) {
        statement.bind(1, *list);
    }
}

std::vector<std::string> listNames(SqliteDatabase& database) {
    SqliteStatement query = database.prepare("SELECT DISTINCT list_name FROM entry ORDER BY list_name");
    std::vector<std::string> names;
    while (query.step()) {
        names.push_back(query.text(0));
    }
    return names;
}

// The tallies of each day, summed over the lists in SQL: the table is kept in day order, so no sort.
std::vector<DayTally> dayTallies(SqliteDatabase& database, const ListChoice& list) {
    SqliteStatement query = database.prepare(
        filtered("SELECT day, sum(wrong_unspaced), sum(right_unspaced), sum(wrong_young), sum(right_young), "
                 "sum(wrong_mature), sum(right_mature) FROM review_tally",
                 list, " GROUP BY day"));
    bindList(query, list);
    std::vector<DayTally> days;
    while (query.step()) {
        // The column numbers follow the order of the SELECT list, so a change to one needs the
        // same change to the other.
        days.push_back({.day = query.int64(0),
                        .wrongUnspaced = query.int64(1),
                        .rightUnspaced = query.int64(2),
                        .wrongYoung = query.int64(3),
                        .rightYoung = query.int64(4),
                        .wrongMature = query.int64(5),
                        .rightMature = query.int64(6)});
    }
    return days;
}

std::vector<ItemMemory> items(SqliteDatabase& database, const ListChoice& list) {
    SqliteStatement query =
        database.prepare(filtered("SELECT stability, difficulty, due_day, last_review_day FROM entry", list));
    bindList(query, list);
    std::vector<ItemMemory> items;
    while (query.step()) {
        items.push_back({.stability = query.real(0),
                         .difficulty = query.real(1),
                         .due = query.int64(2),
                         .lastReview = query.int64(3)});
    }
    return items;
}

} // namespace

StatisticsReading readStatistics(const QString& storePath, const ListChoice& list, Day today,
                                 const FsrsParameters& parameters) {
    try {
        SqliteDatabase database(storePath,
                                {.access = SqliteAccess::ReadOnly, .busyTimeoutMs = kBusyTimeoutMs});
        // Declared after the database so that it is destroyed first, ending the transaction while
        // the connection is still open.
        SqliteReadTransaction snapshot(database);
        StatisticsSource source{.days = dayTallies(database, list), .items = items(database, list)};
        std::vector<std::string> names = listNames(database);
        return {.listNames = std::move(names), .statistics = ReviewStatistics(source, today, parameters)};
    } catch (const SqliteError& error) {
        throw reviewStoreError(storePath, error, ReviewFault::Damaged);
    }
}

} // namespace kelo
