#pragma once

#include "review/review_store.h"
#include "sqlite/sqlite_database.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace kelo {

// The open file and the statements every review and query runs again, prepared once.
struct ReviewStore::Connection {
    Connection(const QString& path, const SqliteOpenOptions& options) : database(path, options) {}

    void prepare();

    SqliteDatabase database;
    std::unique_ptr<SqliteStatement> findEntry, insertEntry, updateEntry, insertLog, reviewedOnDay, dueCount,
        dueEntries, entryCount, card, readModel, writeModel;
};

} // namespace kelo

namespace kelo::store {

// Statements that read rows leave their read snapshot only when reset.
class ResetAfter {
public:
    explicit ResetAfter(SqliteStatement& statement) : m_statement(statement) { m_statement.reset(); }
    ~ResetAfter() { m_statement.reset(); }
    ResetAfter(const ResetAfter&) = delete;
    ResetAfter& operator=(const ResetAfter&) = delete;

private:
    SqliteStatement& m_statement;
};

inline constexpr char kCardColumns[] =
    "list_name, phrase, translation, note1, note2, stability, difficulty, due_day, "
    "last_review_day, reps, lapses, direction";

inline std::int64_t directionColumn(Direction direction) {
    return static_cast<std::int64_t>(direction);
}

} // namespace kelo::store
