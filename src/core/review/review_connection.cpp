/*
 * Compiles the connection's SQL once, so that later calls just bind, step and reset. The tables
 * must exist before prepare() runs, since SQLite resolves names while compiling. Callers bind by
 * the ?N numbers written here, so a statement and its bind calls must change together.
 */
#include "review/review_connection.h"

#include "review/review_model_row.h"

#include <string>

namespace kelo {

void ReviewStore::Connection::prepare() {
    auto make = [this](const std::string& sql) {
        return std::make_unique<SqliteStatement>(database.prepare(sql));
    };
    findEntry = make("SELECT id, stability, difficulty, last_review_day FROM entry WHERE list_name = ?1 "
                     "AND phrase = ?2 AND direction = ?3");
    // A new entry starts with one repetition and no lapse, even when its first answer was wrong.
    insertEntry =
        make("INSERT INTO entry (list_name, phrase, translation, note1, note2, stability, difficulty, "
             "due_day, last_review_day, reps, lapses, direction) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
             "?9, 1, 0, "
             "?10)");
    // ?9 is added to lapses: 1 for the Again rating, otherwise 0.
    updateEntry =
        make("UPDATE entry SET translation = ?2, note1 = ?3, note2 = ?4, stability = ?5, difficulty = ?6, "
             "due_day = ?7, last_review_day = ?8, reps = reps + 1, lapses = lapses + ?9 WHERE id = ?1");
    insertLog =
        make("INSERT INTO review_log (entry_id, day, rating, elapsed_days, scheduled_days, stability, "
             "difficulty, wall_time_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    reviewedOnDay = make("SELECT count(*) FROM review_log WHERE entry_id = ?1 AND day = ?2");
    // A sum over no rows is NULL in SQL; coalesce turns it into 0.
    dueCount = make("SELECT coalesce(sum(count), 0) FROM due_tally WHERE day <= ?1");
    // The id breaks ties, so the LIMIT cuts entries of one day in a fixed order.
    dueEntries = make(std::string("SELECT ") + store::kCardColumns +
                      " FROM entry WHERE due_day <= ?1 ORDER BY due_day, id LIMIT ?2");
    entryCount = make("SELECT count(*) FROM entry");
    card = make(std::string("SELECT ") + store::kCardColumns +
                " FROM entry WHERE list_name = ?1 AND phrase = ?2 AND direction = ?3");
    readModel = make("SELECT " + store::modelColumns() + " FROM review_model");
    std::string assignments = "desired_retention = ?1";
    // ?1 is taken by the retention, so w0 binds to ?2 and w20 to ?22.
    for (std::size_t i = 0; i < kFsrsWeightCount; ++i) {
        assignments += ", w" + std::to_string(i) + " = ?" + std::to_string(i + 2);
    }
    writeModel = make("UPDATE review_model SET " + assignments);
}

} // namespace kelo
