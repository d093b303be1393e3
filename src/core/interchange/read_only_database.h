#pragma once

#include "review/sqlite_database.h"

#include <QString>

#include <cstdint>
#include <string_view>

struct sqlite3;

namespace kelo {

// A SQLite database from elsewhere (an Anki collection), opened read-only with defensive settings: no
// trust in the schema's functions, no views or triggers run, a cap on the length of any value, and the
// "unicase" collation that Anki's schema 18 declares. Statements are the review store's SqliteStatement;
// every failure throws SqliteError with SQLite's text.
class ReadOnlyDatabase {
public:
    ReadOnlyDatabase(const QString& path, std::int64_t longestValue);
    ~ReadOnlyDatabase();
    ReadOnlyDatabase(const ReadOnlyDatabase&) = delete;
    ReadOnlyDatabase& operator=(const ReadOnlyDatabase&) = delete;

    SqliteStatement prepare(std::string_view sql) { return SqliteStatement(m_database, sql); }

private:
    sqlite3* m_database = nullptr;
};

} // namespace kelo
