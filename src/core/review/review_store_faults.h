#pragma once

#include "review/review_store.h"
#include "sqlite/sqlite_database.h"

#include <QString>

// How the store's parts fail: its faults thrown with the words the error box says.
namespace kelo::store {

[[noreturn]] void fail(const QString& path, ReviewFault fault, const QString& detail = {});
QString systemText(int systemErrno);
// The system's own words for why the store cannot be written, since SQLite's ("unable to open database
// file", "attempt to write a readonly database") do not say: the failed step's error number where SQLite
// kept one, else the file and the folder (which must take the journal) tried by hand. Empty when all of
// them would do.
QString writeRefusal(const QString& path, int systemErrno);

// Runs a step on the database, its SQLite failures turned into the store's faults.
template <typename Step> auto guarded(const QString& path, ReviewFault otherwise, Step&& step) {
    try {
        return step();
    } catch (const SqliteError& error) {
        throw reviewStoreError(path, error, otherwise);
    }
}

} // namespace kelo::store
