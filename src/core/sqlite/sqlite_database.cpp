/*
 * Wraps SQLite's C interface in objects that own their handles, and reports failures to open,
 * prepare, bind, step or execute as SqliteError. The constructor opens the connection and
 * configures it before a caller can run a statement. Statements borrow the connection by pointer;
 * a caller binds, steps, reads columns and resets for the next run. The transaction classes send
 * their SQL through the same connection and roll back in their destructors. Errors are built by
 * lastError from the connection's state, so it has to run before another call changes that state.
 */
#include "sqlite/sqlite_database.h"

#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

namespace kelo {
namespace {

int openFlags(SqliteAccess access) {
    switch (access) {
    case SqliteAccess::ReadOnly:
        return SQLITE_OPEN_READONLY;
    case SqliteAccess::ReadWrite:
        return SQLITE_OPEN_READWRITE;
    case SqliteAccess::ReadWriteCreate:
        // Only this mode creates a missing file; with the other two, opening it fails.
        return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    }
    return SQLITE_OPEN_READONLY;
}

// SQLite keeps the system's error number only for failed opens and reads or writes. A full disk comes as
// SQLITE_FULL with no number; the page limit that could also give it is never set here.
int systemErrnoOf(sqlite3* database, int code) {
    // The low byte is the primary code: SQLITE_IOERR_WRITE is 778, and 778 & 0xff is 10,
    // SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
        return database != nullptr ? sqlite3_system_errno(database) : 0;
    case SQLITE_FULL:
        return ENOSPC;
    default:
        return 0;
    }
}

// Unicode case-insensitive order, as Anki's schema 18 declares it. Only lookups through an index declared
// with it call it while reading.
int compareUnicase(void*, int leftSize, const void* left, int rightSize, const void* right) {
    // SQLite passes lengths in bytes and no terminating zero, so the size must go along.
    const QString a = QString::fromUtf8(static_cast<const char*>(left), leftSize);
    const QString b = QString::fromUtf8(static_cast<const char*>(right), rightSize);
    return a.compare(b, Qt::CaseInsensitive);
}

} // namespace

SqliteError::SqliteError(const QString& path, int code, int systemErrno, const QString& text)
    : IoError(path, text), m_code(code), m_systemErrno(systemErrno) {}

SqliteStatement::SqliteStatement(const SqliteDatabase& database, std::string_view sql)
    : m_database(&database) {
    // The length is passed because a view need not end in a zero. SQLite compiles only the first
    // statement of the text, and the null last argument drops the rest.
    const int code = sqlite3_prepare_v2(m_database->m_database, sql.data(), static_cast<int>(sql.size()),
                                        &m_statement, nullptr);
    if (code != SQLITE_OK) {
        // The destructor does not run after a throw here, and nothing leaks: SQLite leaves the
        // handle null when preparing fails.
        throw m_database->lastError(code);
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_statement);
}

// The source is left with a null handle, which its destructor may finalize without effect, so the
// statement is freed once.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_database(other.m_database), m_statement(std::exchange(other.m_statement, nullptr)) {}

// SQLite refuses to bind to a statement that has been stepped and not reset, so call reset between
// runs. Returning the statement lets binds be chained.
SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    if (const int code = sqlite3_bind_int64(m_statement, index, value); code != SQLITE_OK) {
        throw m_database->lastError(code);
    }
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, double value) {
    if (const int code = sqlite3_bind_double(m_statement, index, value); code != SQLITE_OK) {
        throw m_database->lastError(code);
    }
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
    // An empty view may have no data pointer; SQLite would store NULL for it.
    const char* data = text.empty() ? "" : text.data();
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's buffer may go right
    // after the call.
    if (const int code =
            sqlite3_bind_text64(m_statement, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        code != SQLITE_OK) {
        throw m_database->lastError(code);
    }
    return *this;
}

bool SqliteStatement::step() {
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    // The statement must be usable again after a failure (a busy database), so it is reset here.
    SqliteError error = m_database->lastError(code);
    sqlite3_reset(m_statement);
    throw error;
}

void SqliteStatement::reset() {
    sqlite3_reset(m_statement);
    // sqlite3_reset keeps the bound values. Clearing them makes a parameter that is not bound
    // again NULL instead of a leftover from the last run.
    sqlite3_clear_bindings(m_statement);
}

std::int64_t SqliteStatement::int64(int column) const {
    // SQL NULL reads as 0 here and in real, so ask isNull where the difference matters.
    return sqlite3_column_int64(m_statement, column);
}

double SqliteStatement::real(int column) const {
    return sqlite3_column_double(m_statement, column);
}

std::string SqliteStatement::text(int column) const {
    // The text is fetched before its length: this call may convert the value, and the byte count
    // must be that of the converted form. Taking the count also keeps zero bytes inside the text.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return bytes == nullptr
               ? std::string()
               : std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)));
}

bool SqliteStatement::isNull(int column) const {
    // SQLite vouches for the type only until a read converts the value, so ask this before reading
    // the column.
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

SqliteDatabase::SqliteDatabase(const QString& path, const SqliteOpenOptions& options) : m_path(path) {
    const QByteArray name = QFile::encodeName(path);
    const int code = sqlite3_open_v2(name.constData(), &m_database, openFlags(options.access), nullptr);
    try {
        if (code != SQLITE_OK) {
            throw lastError(code);
        }
        configure(options);
    } catch (const SqliteError&) {
        // A throwing constructor gets no destructor call, and SQLite may hand out a connection
        // even when opening fails, so it is closed here, after lastError has read from it.
        sqlite3_close(m_database);
        throw;
    }
}

SqliteDatabase::~SqliteDatabase() {
    // Unlike sqlite3_close, this form accepts statements that are still open and puts off the real
    // closing until they are finalized.
    sqlite3_close_v2(m_database);
}

void SqliteDatabase::configure(const SqliteOpenOptions& options) {
    // From here on calls return extended codes, so comparing with a primary code needs the low
    // byte alone.
    sqlite3_extended_result_codes(m_database, 1);
    if (options.longestValue) {
        // SQLite takes the limit as an int, so a wish for 5,000,000,000 bytes is clamped to
        // 2,147,483,647 rather than wrapped; SQLite lowers it further to its built-in maximum.
        sqlite3_limit(
            m_database, SQLITE_LIMIT_LENGTH,
            static_cast<int>(std::min<std::int64_t>(*options.longestValue, std::numeric_limits<int>::max())));
    }
    if (options.defensive) {
        sqlite3_db_config(m_database, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(m_database, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(m_database, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(m_database, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    }
    for (const SqliteCollation collation : options.collations) {
        if (collation == SqliteCollation::Unicase) {
            // Without this, a statement that needs the collation fails, as SQLite does not know
            // the name.
            if (const int code =
                    sqlite3_create_collation(m_database, "unicase", SQLITE_UTF8, nullptr, compareUnicase);
                code != SQLITE_OK) {
                throw lastError(code);
            }
        }
    }
    // With 0, SQLite's default stays: a locked database fails at once.
    if (options.busyTimeoutMs > 0) {
        sqlite3_busy_timeout(m_database, options.busyTimeoutMs);
    }
}

SqliteError SqliteDatabase::lastError(int code) const {
    // There is no connection to ask when SQLite could not allocate one, so the text comes from the
    // code alone.
    if (m_database == nullptr) {
        return SqliteError(m_path, code, 0, QString::fromUtf8(sqlite3_errstr(code)));
    }
    const int extended = sqlite3_extended_errcode(m_database);
    const int error = extended != 0 ? extended : code;
    return SqliteError(m_path, error, systemErrnoOf(m_database, error),
                       QString::fromUtf8(sqlite3_errmsg(m_database)));
}

void SqliteDatabase::execute(std::string_view sql) {
    // sqlite3_exec needs a terminated string, hence the copy. It stops at the first failing
    // statement, and outside a transaction the earlier ones stay done.
    const std::string text(sql);
    if (const int code = sqlite3_exec(m_database, text.c_str(), nullptr, nullptr, nullptr);
        code != SQLITE_OK) {
        throw lastError(code);
    }
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql) {
    return SqliteStatement(*this, sql);
}

std::int64_t SqliteDatabase::queryInt64(std::string_view sql) {
    SqliteStatement statement = prepare(sql);
    // No row and a NULL both come back as 0, and in queryText as an empty string.
    return statement.step() ? statement.int64(0) : 0;
}

std::string SqliteDatabase::queryText(std::string_view sql) {
    SqliteStatement statement = prepare(sql);
    return statement.step() ? statement.text(0) : std::string();
}

bool SqliteDatabase::readOnly() const {
    // SQLite may open a write-protected file read-only although writing was asked for, so the
    // connection is asked, not the options.
    return sqlite3_db_readonly(m_database, "main") == 1;
}

std::int64_t SqliteDatabase::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_database);
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& database) : m_database(database) {
    // If this throws, the object was never made and no ROLLBACK follows.
    m_database.execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    if (m_open) {
        // The result is ignored because a destructor must not throw, and because SQLite may
        // already have rolled back by itself after an error.
        sqlite3_exec(m_database.m_database, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void SqliteTransaction::commit() {
    m_database.execute("COMMIT");
    // Reached only when COMMIT succeeded; after a failed one the transaction still counts as open
    // and the destructor rolls it back.
    m_open = false;
}

SqliteReadTransaction::SqliteReadTransaction(SqliteDatabase& database) : m_database(database) {
    // A plain BEGIN takes no lock yet, so it does not wait for a writer here.
    m_database.execute("BEGIN");
}

// Nothing was written, so ending it cannot fail in a way that matters.
SqliteReadTransaction::~SqliteReadTransaction() {
    sqlite3_exec(m_database.m_database, "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace kelo
