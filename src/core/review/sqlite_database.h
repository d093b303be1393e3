#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace kelo {

// A failed SQLite call: its extended result code and SQLite's own text of what went wrong.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& text);

    int code() const { return m_code; }
    // The primary result code (SQLITE_BUSY, SQLITE_NOTADB...), without the extended part.
    int primaryCode() const { return m_code & 0xff; }

private:
    int m_code;
};

// One prepared statement. Parameters count from 1, result columns from 0.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* database, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&&) = delete;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind(int index, double value);
    SqliteStatement& bind(int index, std::string_view text);
    // True while there is a row to read; false once the statement is done.
    bool step();
    // Ready to run again, its parameters cleared.
    void reset();

    std::int64_t int64(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

private:
    [[noreturn]] void fail(int code) const;

    sqlite3* m_database;
    sqlite3_stmt* m_statement = nullptr;
};

enum class SqliteOpenMode { ReadWrite, ReadWriteCreate };

// One connection to a database file, closed when the object goes.
class SqliteDatabase {
public:
    SqliteDatabase(const std::string& path, SqliteOpenMode mode);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs one or more statements that give no rows worth reading.
    void execute(std::string_view sql);
    SqliteStatement prepare(std::string_view sql);
    // The first column of the first row of a query.
    std::int64_t queryInt64(std::string_view sql);
    std::string queryText(std::string_view sql);

    void setBusyTimeout(int milliseconds);
    bool readOnly() const;
    std::int64_t lastInsertId() const;
    sqlite3* handle() const { return m_database; }

private:
    [[noreturn]] void fail(int code) const;

    sqlite3* m_database = nullptr;
};

// A write transaction taken at once (BEGIN IMMEDIATE), so that two programs sharing the file wait for each
// other at the start rather than fail half-way. Rolled back unless committed.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& database);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void commit();

private:
    SqliteDatabase& m_database;
    bool m_open = true;
};

} // namespace kelo
