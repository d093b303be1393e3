/*
 * Wraps SQLite's C interface in objects that own their handles and turn failed calls into
 * SqliteError. A database prepares statements; a statement is bound, stepped, read by column and
 * reset before its next run. A transaction brackets the writes on a database it merely refers to,
 * so that database must outlive it. Error codes and texts are read from the connection, which
 * holds just the latest failure, so they have to be fetched before another call replaces them.
 */
#include "review/sqlite_database.h"

#include <sqlite3.h>

#include <utility>

namespace kelo {

SqliteError::SqliteError(int code, const std::string& text) : std::runtime_error(text), m_code(code) {}

SqliteStatement::SqliteStatement(sqlite3* database, std::string_view sql) : m_database(database) {
    // The length is passed because a string_view need not end in a zero. The null tail argument
    // means that text after the first statement is ignored.
    const int code =
        sqlite3_prepare_v2(m_database, sql.data(), static_cast<int>(sql.size()), &m_statement, nullptr);
    if (code != SQLITE_OK) {
        // Throwing here skips the destructor, but SQLite leaves the statement null when preparing
        // fails, so there is nothing to finalize.
        fail(code);
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_statement);
}

// The moved-from statement is left null, and finalizing null does nothing, so the handle is
// released once.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_database(other.m_database), m_statement(std::exchange(other.m_statement, nullptr)) {}

void SqliteStatement::fail(int code) const {
    throw SqliteError(sqlite3_extended_errcode(m_database) != 0 ? sqlite3_extended_errcode(m_database) : code,
                      sqlite3_errmsg(m_database));
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    // SQLite refuses to bind to a statement that has been stepped and not yet reset, so call
    // reset() between runs.
    if (const int code = sqlite3_bind_int64(m_statement, index, value); code != SQLITE_OK) {
        fail(code);
    }
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, double value) {
    if (const int code = sqlite3_bind_double(m_statement, index, value); code != SQLITE_OK) {
        fail(code);
    }
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
    // An empty view may have no data pointer; SQLite would store NULL for it.
    const char* data = text.empty() ? "" : text.data();
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's buffer may go before
    // step() runs.
    if (const int code =
            sqlite3_bind_text64(m_statement, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        code != SQLITE_OK) {
        fail(code);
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
    const int error = sqlite3_extended_errcode(m_database);
    // Copied into a string before the reset, since SQLite's message pointer does not outlast later
    // calls on the connection.
    const std::string text = sqlite3_errmsg(m_database);
    sqlite3_reset(m_statement);
    throw SqliteError(error != 0 ? error : code, text);
}

void SqliteStatement::reset() {
    sqlite3_reset(m_statement);
    // sqlite3_reset alone keeps the old parameter values, which would slip into the next run
    // wherever a bind is left out.
    sqlite3_clear_bindings(m_statement);
}

std::int64_t SqliteStatement::int64(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

double SqliteStatement::real(int column) const {
    return sqlite3_column_double(m_statement, column);
}

std::string SqliteStatement::text(int column) const {
    // The text is fetched before its byte count, so that the count belongs to the UTF-8 form.
    // Taking the length from SQLite also keeps zero bytes inside the text.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return bytes == nullptr
               ? std::string()
               : std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)));
}

bool SqliteStatement::isNull(int column) const {
    // Ask this before text(): SQLite leaves the column type undefined once a value has been
    // converted. text() itself gives an empty string for NULL.
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

SqliteDatabase::SqliteDatabase(const std::string& path, SqliteOpenMode mode) {
    // Without the create flag a missing file is an error rather than a new empty database.
    const int flags =
        SQLITE_OPEN_READWRITE | (mode == SqliteOpenMode::ReadWriteCreate ? SQLITE_OPEN_CREATE : 0);
    const int code = sqlite3_open_v2(path.c_str(), &m_database, flags, nullptr);
    if (code != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and must be
        // closed. It is null when SQLite could not allocate one, and then the code alone supplies
        // the text.
        const std::string text = m_database != nullptr ? sqlite3_errmsg(m_database) : sqlite3_errstr(code);
        const int error = m_database != nullptr ? sqlite3_extended_errcode(m_database) : code;
        sqlite3_close(m_database);
        throw SqliteError(error, text);
    }
    sqlite3_extended_result_codes(m_database, 1);
}

SqliteDatabase::~SqliteDatabase() {
    // sqlite3_close_v2 puts off the real close until the remaining statements are finalized, so a
    // statement destroyed after its database still has a valid connection.
    sqlite3_close_v2(m_database);
}

void SqliteDatabase::fail(int code) const {
    const int error = sqlite3_extended_errcode(m_database);
    throw SqliteError(error != 0 ? error : code, sqlite3_errmsg(m_database));
}

void SqliteDatabase::execute(std::string_view sql) {
    // sqlite3_exec reads up to a terminating zero, which a string_view does not promise.
    const std::string text(sql);
    if (const int code = sqlite3_exec(m_database, text.c_str(), nullptr, nullptr, nullptr);
        code != SQLITE_OK) {
        fail(code);
    }
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql) {
    return SqliteStatement(m_database, sql);
}

std::int64_t SqliteDatabase::queryInt64(std::string_view sql) {
    SqliteStatement statement = prepare(sql);
    // A query without rows gives 0, and so does a NULL in the first column; the caller cannot tell
    // these from a stored 0.
    return statement.step() ? statement.int64(0) : 0;
}

std::string SqliteDatabase::queryText(std::string_view sql) {
    SqliteStatement statement = prepare(sql);
    return statement.step() ? statement.text(0) : std::string();
}

void SqliteDatabase::setBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(m_database, milliseconds);
}

bool SqliteDatabase::readOnly() const {
    return sqlite3_db_readonly(m_database, "main") == 1;
}

std::int64_t SqliteDatabase::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_database);
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& database) : m_database(database) {
    // If this throws, for example because the database is busy, the destructor does not run and no
    // rollback is tried.
    m_database.execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    if (m_open) {
        // Calls SQLite directly and ignores the result, because execute() would throw out of a
        // destructor.
        sqlite3_exec(m_database.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void SqliteTransaction::commit() {
    m_database.execute("COMMIT");
    // Cleared after COMMIT has succeeded. If COMMIT throws, the flag is still set and the
    // destructor rolls back.
    m_open = false;
}

} // namespace kelo
