#pragma once

#include "support/io_error.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kelo {

// A failed SQLite call on a database file: its extended result code and SQLite's own text of what went
// wrong, and the system's error number behind it where SQLite knows one.
class SqliteError : public IoError {
public:
    SqliteError(const QString& path, int code, int systemErrno, const QString& text);

    int code() const { return m_code; }
    // The primary result code (SQLITE_BUSY, SQLITE_NOTADB...), without the extended part.
    int primaryCode() const { return m_code & 0xff; }
    // errno of the failed file step (EACCES, ENOSPC...), or 0 when the failure was not one.
    int systemErrno() const { return m_systemErrno; }

private:
    int m_code;
    int m_systemErrno;
};

class SqliteDatabase;

// One prepared statement of a database, which must outlive it. Parameters count from 1, result columns
// from 0.
class SqliteStatement {
public:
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
    friend class SqliteDatabase;
    SqliteStatement(const SqliteDatabase& database, std::string_view sql);

    const SqliteDatabase* m_database;
    sqlite3_stmt* m_statement = nullptr;
};

enum class SqliteAccess { ReadOnly, ReadWrite, ReadWriteCreate };

// Collations that a schema may declare and SQLite does not bring.
enum class SqliteCollation {
    // Anki's "unicase": Unicode case-insensitive order.
    Unicase,
};

struct SqliteOpenOptions {
    SqliteAccess access = SqliteAccess::ReadWrite;
    // For a file from elsewhere: no trust in the schema's functions, no views or triggers run, and
    // SQLite's defensive mode.
    bool defensive = false;
    // The longest string or blob a statement may read or make; SQLite's own limit when none.
    std::optional<std::int64_t> longestValue = std::nullopt;
    std::vector<SqliteCollation> collations = {};
    // How long a statement waits for another connection's lock before it fails with SQLITE_BUSY.
    int busyTimeoutMs = 0;
};

// One connection to a database file, closed when the object goes. Every failure throws SqliteError.
class SqliteDatabase {
public:
    SqliteDatabase(const QString& path, const SqliteOpenOptions& options);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    const QString& path() const { return m_path; }

    // Runs one or more statements that give no rows worth reading.
    void execute(std::string_view sql);
    SqliteStatement prepare(std::string_view sql);
    // The first column of the first row of a query.
    std::int64_t queryInt64(std::string_view sql);
    std::string queryText(std::string_view sql);

    bool readOnly() const;
    std::int64_t lastInsertId() const;

private:
    friend class SqliteStatement;
    friend class SqliteTransaction;
    friend class SqliteReadTransaction;

    void configure(const SqliteOpenOptions& options);
    // The connection's last failure; `code` stands in when SQLite kept none.
    SqliteError lastError(int code) const;

    QString m_path;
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

// A read transaction: every statement inside it sees the database as it stood at its first read, whatever
// another connection commits meanwhile. Ended when the object goes.
class SqliteReadTransaction {
public:
    explicit SqliteReadTransaction(SqliteDatabase& database);
    ~SqliteReadTransaction();
    SqliteReadTransaction(const SqliteReadTransaction&) = delete;
    SqliteReadTransaction& operator=(const SqliteReadTransaction&) = delete;

private:
    SqliteDatabase& m_database;
};

} // namespace kelo
