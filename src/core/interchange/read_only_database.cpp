/*
 * Opens a SQLite file read-only and restricts the connection before any statement can be prepared
 * on it.
 */
#include "interchange/read_only_database.h"

#include <QFile>

#include <sqlite3.h>

#include <limits>

namespace kelo {
namespace {

// Anki's "unicase": Unicode case-insensitive order. Only lookups through an index declared with it would
// call it while reading.
int compareUnicase(void*, int leftSize, const void* left, int rightSize, const void* right) {
    // The sizes are passed on because SQLite does not promise a terminating zero here.
    const QString a = QString::fromUtf8(static_cast<const char*>(left), leftSize);
    const QString b = QString::fromUtf8(static_cast<const char*>(right), rightSize);
    return a.compare(b, Qt::CaseInsensitive);
}

} // namespace

ReadOnlyDatabase::ReadOnlyDatabase(const QString& path, std::int64_t longestValue) {
    const QByteArray name = QFile::encodeName(path);
    const int code = sqlite3_open_v2(name.constData(), &m_database, SQLITE_OPEN_READONLY, nullptr);
    if (code != SQLITE_OK) {
        // SQLite may leave no handle when out of memory, so the text then comes from the code. It
        // is copied before closing, which ends the life of the connection's message.
        const std::string text = m_database != nullptr ? sqlite3_errmsg(m_database) : sqlite3_errstr(code);
        // The destructor does not run when the constructor throws, so the handle is closed here.
        sqlite3_close(m_database);
        throw SqliteError(code, text);
    }
    // The limit is an int: 3000000000 is capped to 2147483647 instead of wrapping.
    const auto longest =
        static_cast<int>(std::min<std::int64_t>(longestValue, std::numeric_limits<int>::max()));
    sqlite3_limit(m_database, SQLITE_LIMIT_LENGTH, longest);
    sqlite3_db_config(m_database, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_database, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(m_database, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(m_database, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    if (sqlite3_create_collation(m_database, "unicase", SQLITE_UTF8, nullptr, compareUnicase) != SQLITE_OK) {
        const std::string text = sqlite3_errmsg(m_database);
        sqlite3_close(m_database);
        throw SqliteError(SQLITE_ERROR, text);
    }
}

ReadOnlyDatabase::~ReadOnlyDatabase() {
    // Unlike sqlite3_close, this form lets statements that are still open finish first; the
    // connection is freed after the last is finalized.
    sqlite3_close_v2(m_database);
}

} // namespace kelo
