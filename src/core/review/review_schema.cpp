#include "review/review_schema.h"

#include "review/review_model_row.h"
#include "review/review_store_faults.h"
#include "sqlite/sqlite_database.h"

#include <QCoreApplication>

#include <array>
#include <string>
#include <vector>

namespace kelo::store {

namespace {

// Marks the file as Kelomira's (PRAGMA application_id), so that another program's database is refused.
constexpr std::int64_t kApplicationId = 0x4B454C4F; // "KELO"

// Each step brings a file of version i to version i + 1, inside the opening transaction. Version 0 is a
// new, empty file; a later schema adds its step here and raises kReviewSchemaVersion.
// Keep due_tally in step with entry; made with the table and again whenever entry is remade.
constexpr const char* kDueTallyTriggers = R"sql(
    CREATE TRIGGER entry_due_added AFTER INSERT ON entry BEGIN
        INSERT INTO due_tally (day, count) VALUES (NEW.due_day, 1)
            ON CONFLICT (day) DO UPDATE SET count = count + 1;
    END;
    CREATE TRIGGER entry_due_moved AFTER UPDATE OF due_day ON entry WHEN OLD.due_day != NEW.due_day BEGIN
        UPDATE due_tally SET count = count - 1 WHERE day = OLD.due_day;
        DELETE FROM due_tally WHERE day = OLD.due_day AND count = 0;
        INSERT INTO due_tally (day, count) VALUES (NEW.due_day, 1)
            ON CONFLICT (day) DO UPDATE SET count = count + 1;
    END;
    CREATE TRIGGER entry_due_removed AFTER DELETE ON entry BEGIN
        UPDATE due_tally SET count = count - 1 WHERE day = OLD.due_day;
        DELETE FROM due_tally WHERE day = OLD.due_day AND count = 0;
    END;
)sql";

void createVersion1(SqliteDatabase& database) {
    database.execute(R"sql(
        CREATE TABLE entry (
            id INTEGER PRIMARY KEY,
            list_name TEXT NOT NULL,
            phrase TEXT NOT NULL,
            translation TEXT NOT NULL,
            note1 TEXT NOT NULL,
            note2 TEXT NOT NULL,
            stability REAL NOT NULL,
            difficulty REAL NOT NULL,
            due_day INTEGER NOT NULL,
            last_review_day INTEGER NOT NULL,
            reps INTEGER NOT NULL,
            lapses INTEGER NOT NULL,
            UNIQUE (list_name, phrase)
        );
        -- Holds the row id as well, so the due entries come in (due_day, id) order from the index alone.
        CREATE INDEX entry_by_due_day ON entry (due_day);
        CREATE TABLE review_log (
            id INTEGER PRIMARY KEY,
            entry_id INTEGER NOT NULL REFERENCES entry (id),
            day INTEGER NOT NULL,
            rating INTEGER NOT NULL,
            elapsed_days INTEGER NOT NULL,
            scheduled_days INTEGER NOT NULL,
            stability REAL NOT NULL,
            difficulty REAL NOT NULL,
            wall_time_ms INTEGER NOT NULL
        );
        CREATE INDEX review_log_by_entry ON review_log (entry_id, day);
        -- Entries per due day, kept by triggers in the same transaction as the entries themselves, so that
        -- the due count adds up a few hundred days instead of counting a million entries.
        CREATE TABLE due_tally (
            day INTEGER PRIMARY KEY,
            count INTEGER NOT NULL
        );
    )sql");
    database.execute(kDueTallyTriggers);
    database.execute("PRAGMA application_id = " + std::to_string(kApplicationId));
}

// Each direction of an entry gets a memory of its own. SQLite cannot change a table's key in place, so the
// table is made again under its own name, every row keeping its id (the log refers to it) as direction 0;
// the index and the triggers go with the old table and are made again alike.
void addDirection(SqliteDatabase& database) {
    database.execute(R"sql(
        CREATE TABLE entry_with_direction (
            id INTEGER PRIMARY KEY,
            list_name TEXT NOT NULL,
            phrase TEXT NOT NULL,
            direction INTEGER NOT NULL DEFAULT 0,
            translation TEXT NOT NULL,
            note1 TEXT NOT NULL,
            note2 TEXT NOT NULL,
            stability REAL NOT NULL,
            difficulty REAL NOT NULL,
            due_day INTEGER NOT NULL,
            last_review_day INTEGER NOT NULL,
            reps INTEGER NOT NULL,
            lapses INTEGER NOT NULL,
            UNIQUE (list_name, phrase, direction)
        );
        INSERT INTO entry_with_direction (id, list_name, phrase, direction, translation, note1, note2, stability,
                                          difficulty, due_day, last_review_day, reps, lapses)
            SELECT id, list_name, phrase, 0, translation, note1, note2, stability, difficulty, due_day,
                   last_review_day, reps, lapses FROM entry;
        DROP TABLE entry;
        ALTER TABLE entry_with_direction RENAME TO entry;
        CREATE INDEX entry_by_due_day ON entry (due_day);
    )sql");
    database.execute(kDueTallyTriggers);
}

// What a review adds to each tally column, in the table's order, of the log row `row` ("NEW." in the trigger,
// "" over the table): wrong and right, with no day since the item's last review, fewer than
// kMatureIntervalDays, or more. One list for the trigger and the step, so that both count alike.
std::vector<std::string> tallyTerms(const std::string& row) {
    const std::string elapsed = row + "elapsed_days";
    const std::string wrong = " AND " + row + "rating = 1";
    const std::string right = " AND " + row + "rating != 1";
    const std::string unspaced = elapsed + " < 1";
    const std::string young = elapsed + " BETWEEN 1 AND " + std::to_string(kMatureIntervalDays - 1);
    const std::string mature = elapsed + " >= " + std::to_string(kMatureIntervalDays);
    return {unspaced + wrong, unspaced + right, young + wrong, young + right, mature + wrong, mature + right};
}

std::string joined(const std::vector<std::string>& terms, const std::string& before,
                   const std::string& after) {
    std::string text;
    for (const std::string& term : terms) {
        text += (text.empty() ? "" : ", ") + before + term + after;
    }
    return text;
}

// The reviews of each day and list, by outcome and by the days since the item's last review, kept by a
// trigger in the review's own transaction: the statistics add up a few thousand rows instead of reading a log
// of a million.
std::string reviewTallySql() {
    return R"sql(
        CREATE TABLE review_tally (
            day INTEGER NOT NULL,
            list_name TEXT NOT NULL,
            wrong_unspaced INTEGER NOT NULL,
            right_unspaced INTEGER NOT NULL,
            wrong_young INTEGER NOT NULL,
            right_young INTEGER NOT NULL,
            wrong_mature INTEGER NOT NULL,
            right_mature INTEGER NOT NULL,
            PRIMARY KEY (day, list_name)
        ) WITHOUT ROWID;
        CREATE TRIGGER review_tallied AFTER INSERT ON review_log BEGIN
            INSERT INTO review_tally (day, list_name, wrong_unspaced, right_unspaced, wrong_young, right_young,
                                      wrong_mature, right_mature)
                SELECT NEW.day, list_name, )sql" +
           joined(tallyTerms("NEW."), "", "") + R"sql(
                FROM entry WHERE id = NEW.entry_id
                ON CONFLICT (day, list_name) DO UPDATE SET
                    wrong_unspaced = wrong_unspaced + excluded.wrong_unspaced,
                    right_unspaced = right_unspaced + excluded.right_unspaced,
                    wrong_young = wrong_young + excluded.wrong_young,
                    right_young = right_young + excluded.right_young,
                    wrong_mature = wrong_mature + excluded.wrong_mature,
                    right_mature = right_mature + excluded.right_mature;
        END;
    )sql";
}

// The log written so far is tallied as the trigger would have tallied it.
void addReviewTally(SqliteDatabase& database) {
    database.execute(reviewTallySql());
    database.execute("INSERT INTO review_tally SELECT day, list_name, " +
                     joined(tallyTerms(""), "sum(", ")") +
                     " FROM review_log JOIN entry ON entry.id = review_log.entry_id GROUP BY day, list_name");
}

// The weights and the desired retention go with the file. One row, one column a weight, so that the file
// reads plainly in any SQLite tool. The memory already in the file was worked out with `seed`, so that is
// what it keeps.
void addModel(SqliteDatabase& database, const ReviewModel& seed) {
    std::string columns = "id INTEGER PRIMARY KEY CHECK (id = 1), desired_retention REAL NOT NULL";
    std::string values = "1, ?1";
    for (std::size_t i = 0; i < kFsrsWeightCount; ++i) {
        columns += ", w" + std::to_string(i) + " REAL NOT NULL";
        values += ", ?" + std::to_string(i + 2);
    }
    database.execute("CREATE TABLE review_model (" + columns + ")");
    SqliteStatement insert =
        database.prepare("INSERT INTO review_model (id, " + modelColumns() + ") VALUES (" + values + ")");
    bindModel(insert, seed);
    insert.step();
}

// Version 3: the day tally the statistics read, and the model that goes with the file.
void addTallyAndModel(SqliteDatabase& database, const ReviewModel& seed) {
    addReviewTally(database);
    addModel(database, seed);
}

// Version 4: the languages of each list, as the learner chose them and as they were last found, so that a
// review lesson speaks an item in its list's language without opening the list.
void addListLanguages(SqliteDatabase& database) {
    database.execute(R"sql(
        CREATE TABLE list_language (
            list_name TEXT PRIMARY KEY,
            phrase_chosen INTEGER NOT NULL,
            phrase_choice TEXT NOT NULL,
            translation_chosen INTEGER NOT NULL,
            translation_choice TEXT NOT NULL,
            phrase_found TEXT NOT NULL,
            translation_found TEXT NOT NULL
        ) WITHOUT ROWID;
    )sql");
}

using SchemaStep = void (*)(SqliteDatabase&, const ReviewModel& seed);
constexpr std::array<SchemaStep, kReviewSchemaVersion> kSchemaSteps = {
    [](SqliteDatabase& database, const ReviewModel&) { createVersion1(database); },
    [](SqliteDatabase& database, const ReviewModel&) { addDirection(database); }, addTallyAndModel,
    [](SqliteDatabase& database, const ReviewModel&) { addListLanguages(database); }};

// The file's schema version; a newer one than this program knows is refused.
std::int64_t schemaVersion(SqliteDatabase& database, const QString& path) {
    const std::int64_t version = database.queryInt64("PRAGMA user_version");
    if (version > kReviewSchemaVersion) {
        fail(path, ReviewFault::NewerVersion,
             QCoreApplication::translate("kelo::ReviewStore", "версия %1, эта программа знает версию %2")
                 .arg(version)
                 .arg(kReviewSchemaVersion));
    }
    return version;
}

} // namespace

void checkExistingFile(SqliteDatabase& database, const QString& path) {
    if (database.readOnly()) {
        const QString refusal = writeRefusal(path, 0);
        fail(path, ReviewFault::FolderNotWritable,
             refusal.isEmpty() ? QCoreApplication::translate("kelo::ReviewStore", "только для чтения")
                               : refusal);
    }
    const std::int64_t version = schemaVersion(database, path);
    if (version == 0) {
        // An empty file is a new store; a database with tables but no version is somebody else's.
        if (database.queryInt64("SELECT count(*) FROM sqlite_schema") != 0) {
            fail(path, ReviewFault::Damaged,
                 QCoreApplication::translate("kelo::ReviewStore", "база данных другой программы"));
        }
        return;
    }
    if (database.queryInt64("PRAGMA application_id") != kApplicationId) {
        fail(path, ReviewFault::Damaged,
             QCoreApplication::translate("kelo::ReviewStore", "база данных другой программы"));
    }
    const std::string check = database.queryText("PRAGMA quick_check");
    if (check != "ok") {
        fail(path, ReviewFault::Damaged, QString::fromStdString(check));
    }
}

void upgradeSchema(SqliteDatabase& database, const QString& path, const ReviewModel& seed) {
    SqliteTransaction transaction(database);
    // Read again inside the transaction: another trainer may have made the file meanwhile.
    const std::int64_t version = schemaVersion(database, path);
    for (std::int64_t step = version; step < kReviewSchemaVersion; ++step) {
        kSchemaSteps[static_cast<std::size_t>(step)](database, seed);
    }
    database.execute("PRAGMA user_version = " + std::to_string(kReviewSchemaVersion));
    transaction.commit();
}

} // namespace kelo::store
