#pragma once

#include "review/review_store.h"

#include <QString>

namespace kelo {

class SqliteDatabase;

} // namespace kelo

namespace kelo::store {

// Reads what an existing file is before anything is written to it: only a file of a known version that
// passes SQLite's check goes on.
void checkExistingFile(SqliteDatabase& database, const QString& path);
// Brings the file to kReviewSchemaVersion in one transaction; a new file's model is `seed`.
void upgradeSchema(SqliteDatabase& database, const QString& path, const ReviewModel& seed);

} // namespace kelo::store
