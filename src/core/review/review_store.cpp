#include "review/review_store.h"

#include "sqlite/sqlite_database.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unordered_map>

namespace kelo {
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

// The model's columns in the order they are bound: the desired retention, then w0 to w20.
std::string modelColumns() {
    std::string columns = "desired_retention";
    for (std::size_t i = 0; i < kFsrsWeightCount; ++i) {
        columns += ", w" + std::to_string(i);
    }
    return columns;
}

void bindModel(SqliteStatement& statement, const ReviewModel& model) {
    statement.bind(1, model.desiredRetention);
    for (std::size_t i = 0; i < kFsrsWeightCount; ++i) {
        statement.bind(static_cast<int>(i) + 2, model.weights[i]);
    }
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

std::optional<ReviewModelFault> modelFault(const ReviewModel& model) {
    for (std::size_t i = 0; i < kFsrsWeightCount; ++i) {
        if (!kFsrsWeightBounds[i].holds(model.weights[i])) {
            return ReviewModelFault::WeightOutOfBounds;
        }
    }
    if (!(model.desiredRetention >= kLowestDesiredRetention &&
          model.desiredRetention <= kHighestDesiredRetention)) {
        return ReviewModelFault::RetentionOutOfRange;
    }
    return std::nullopt;
}

// The ratings this program writes are 1 and 3; anything else is held within the model's four.
Rating ratingOf(std::int64_t stored) {
    return static_cast<Rating>(
        std::clamp<std::int64_t>(stored, static_cast<int>(Rating::Again), static_cast<int>(Rating::Easy)));
}

ReviewModel modelOf(const FsrsParameters& parameters) {
    return {.weights = parameters.weights, .desiredRetention = parameters.desiredRetention};
}

FsrsParameters withModel(FsrsParameters parameters, const ReviewModel& model) {
    parameters.weights = model.weights;
    parameters.desiredRetention = model.desiredRetention;
    return parameters;
}

QString reasonText(ReviewFault fault, const QString& detail) {
    switch (fault) {
    case ReviewFault::FolderNotWritable:
        return QCoreApplication::translate("kelo::ReviewStore", "файл повторений нельзя записать (%1)")
            .arg(detail);
    case ReviewFault::NotAFile:
        return QCoreApplication::translate("kelo::ReviewStore",
                                           "на месте файла повторений стоит не файл, а папка или устройство");
    case ReviewFault::Damaged:
        return QCoreApplication::translate(
                   "kelo::ReviewStore", "файл повторений повреждён или это не файл повторений Kelomira (%1); "
                                        "он оставлен как есть")
            .arg(detail);
    case ReviewFault::NewerVersion:
        return QCoreApplication::translate(
                   "kelo::ReviewStore",
                   "файл повторений записан более новой версией Kelomira (%1); он оставлен как есть")
            .arg(detail);
    case ReviewFault::Locked:
        return QCoreApplication::translate("kelo::ReviewStore",
                                           "файл повторений занят другой запущенной копией Kelomira (%1)")
            .arg(detail);
    }
    return detail;
}

// A file step that failed for want of the right or the room to write, not for what the file holds.
bool refusesWrites(int systemErrno) {
    switch (systemErrno) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return true;
    default:
        return false;
    }
}

ReviewFault faultOf(const SqliteError& error, ReviewFault otherwise) {
    if (error.primaryCode() == SQLITE_IOERR && refusesWrites(error.systemErrno())) {
        return ReviewFault::FolderNotWritable;
    }
    switch (error.primaryCode()) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ReviewFault::Locked;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return ReviewFault::Damaged;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_FULL:
        return ReviewFault::FolderNotWritable;
    default:
        return otherwise;
    }
}

[[noreturn]] void fail(const QString& path, ReviewFault fault, const QString& detail = {}) {
    throw ReviewStoreError(path, fault, reasonText(fault, detail));
}

QString systemText(int systemErrno) {
    return QString::fromLocal8Bit(std::strerror(systemErrno));
}

// The system's own words for why the store cannot be written, since SQLite's ("unable to open database
// file", "attempt to write a readonly database") do not say: the failed step's error number where SQLite
// kept one, else the file and the folder (which must take the journal) tried by hand. Empty when all of
// them would do.
QString writeRefusal(const QString& path, int systemErrno) {
    if (systemErrno != 0) {
        return systemText(systemErrno);
    }
    const int file = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        return systemText(errno);
    }
    ::close(file);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        return systemText(errno);
    }
    return {};
}

// Runs a step on the database, its SQLite failures turned into the store's faults.
template <typename Step> auto guarded(const QString& path, ReviewFault otherwise, Step&& step) {
    try {
        return step();
    } catch (const SqliteError& error) {
        throw reviewStoreError(path, error, otherwise);
    }
}

// Makes the new file empty before SQLite opens it, so that a folder that refuses it is known by the
// system's own reason. An empty file is a new store.
void makeEmptyFile(const QString& path) {
    const int file =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (file < 0) {
        fail(path, ReviewFault::FolderNotWritable, systemText(errno));
    }
    ::close(file);
}

void makeFolder(const QString& folder) {
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error) {
        throw ReviewStoreError(
            folder, ReviewFault::FolderNotWritable,
            reasonText(ReviewFault::FolderNotWritable, QString::fromLocal8Bit(error.message())));
    }
}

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

// Reads what an existing file is before anything is written to it: only a file of a known version that
// passes SQLite's check goes on.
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

// Statements that read rows leave their read snapshot only when reset.
class ResetAfter {
public:
    explicit ResetAfter(SqliteStatement& statement) : m_statement(statement) { m_statement.reset(); }
    ~ResetAfter() { m_statement.reset(); }
    ResetAfter(const ResetAfter&) = delete;
    ResetAfter& operator=(const ResetAfter&) = delete;

private:
    SqliteStatement& m_statement;
};

constexpr char kCardColumns[] =
    "list_name, phrase, translation, note1, note2, stability, difficulty, due_day, "
    "last_review_day, reps, lapses, direction";

// A direction this program does not know (a later version's) is asked as the first one.
Direction directionOf(std::int64_t stored) {
    switch (stored) {
    case static_cast<std::int64_t>(Direction::TranslationToPhrase):
        return Direction::TranslationToPhrase;
    case static_cast<std::int64_t>(Direction::Dictation):
        return Direction::Dictation;
    default:
        return Direction::PhraseToTranslation;
    }
}

ReviewCard cardFrom(const SqliteStatement& row) {
    return {.entry = {.listName = row.text(0),
                      .phrase = row.text(1),
                      .translation = row.text(2),
                      .note1 = row.text(3),
                      .note2 = row.text(4),
                      .direction = directionOf(row.int64(11))},
            .memory = {.stability = row.real(5), .difficulty = row.real(6)},
            .due = row.int64(7),
            .lastReview = row.int64(8),
            .reps = static_cast<std::int32_t>(row.int64(9)),
            .lapses = static_cast<std::int32_t>(row.int64(10))};
}

std::int64_t directionColumn(Direction direction) {
    return static_cast<std::int64_t>(direction);
}

} // namespace

ReviewStoreError::ReviewStoreError(const QString& path, ReviewFault fault, const QString& reason)
    : IoError(path, reason), m_fault(fault) {}

ReviewStoreError reviewStoreError(const QString& path, const SqliteError& error, ReviewFault otherwise) {
    const ReviewFault fault = faultOf(error, otherwise);
    QString detail = error.systemText();
    if (fault == ReviewFault::FolderNotWritable) {
        const QString refusal = writeRefusal(path, error.systemErrno());
        detail = refusal.isEmpty() ? detail : refusal;
    }
    return ReviewStoreError(path, fault, reasonText(fault, detail));
}

struct ReviewStore::Connection {
    Connection(const QString& path, const SqliteOpenOptions& options) : database(path, options) {}

    void prepare() {
        auto make = [this](const std::string& sql) {
            return std::make_unique<SqliteStatement>(database.prepare(sql));
        };
        findEntry = make("SELECT id, stability, difficulty, last_review_day FROM entry WHERE list_name = ?1 "
                         "AND phrase = ?2 AND direction = ?3");
        insertEntry =
            make("INSERT INTO entry (list_name, phrase, translation, note1, note2, stability, difficulty, "
                 "due_day, last_review_day, reps, lapses, direction) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
                 "?9, 1, 0, "
                 "?10)");
        updateEntry = make(
            "UPDATE entry SET translation = ?2, note1 = ?3, note2 = ?4, stability = ?5, difficulty = ?6, "
            "due_day = ?7, last_review_day = ?8, reps = reps + 1, lapses = lapses + ?9 WHERE id = ?1");
        insertLog =
            make("INSERT INTO review_log (entry_id, day, rating, elapsed_days, scheduled_days, stability, "
                 "difficulty, wall_time_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        reviewedOnDay = make("SELECT count(*) FROM review_log WHERE entry_id = ?1 AND day = ?2");
        dueCount = make("SELECT coalesce(sum(count), 0) FROM due_tally WHERE day <= ?1");
        dueEntries = make(std::string("SELECT ") + kCardColumns +
                          " FROM entry WHERE due_day <= ?1 ORDER BY due_day, id LIMIT ?2");
        entryCount = make("SELECT count(*) FROM entry");
        card = make(std::string("SELECT ") + kCardColumns +
                    " FROM entry WHERE list_name = ?1 AND phrase = ?2 AND direction = ?3");
        readModel = make("SELECT " + modelColumns() + " FROM review_model");
        std::string assignments = "desired_retention = ?1";
        for (std::size_t i = 0; i < kFsrsWeightCount; ++i) {
            assignments += ", w" + std::to_string(i) + " = ?" + std::to_string(i + 2);
        }
        writeModel = make("UPDATE review_model SET " + assignments);
    }

    SqliteDatabase database;
    std::unique_ptr<SqliteStatement> findEntry, insertEntry, updateEntry, insertLog, reviewedOnDay, dueCount,
        dueEntries, entryCount, card, readModel, writeModel;
};

QString ReviewStore::pathIn(const QString& folder) {
    return QFileInfo(folder + QLatin1Char('/') + QLatin1String(kReviewFileName)).filePath();
}

ReviewStore::ReviewStore(const QString& folder, const ReviewStoreSettings& settings)
    : m_path(pathIn(folder)), m_parameters(settings.parameters), m_fsrs(settings.parameters) {
    makeFolder(folder);
    const QFileInfo info(m_path);
    const bool exists = info.exists();
    if (exists && !info.isFile()) {
        fail(m_path, ReviewFault::NotAFile);
    }
    if (!exists) {
        makeEmptyFile(m_path);
    }
    guarded(m_path, ReviewFault::Damaged, [&] {
        // The file is there by now; it is opened without the right to create, so nothing can take its place.
        m_connection =
            std::make_unique<Connection>(m_path, SqliteOpenOptions{.access = SqliteAccess::ReadWrite,
                                                                   .busyTimeoutMs = settings.busyTimeoutMs});
        SqliteDatabase& database = m_connection->database;
        if (exists) {
            checkExistingFile(database, m_path);
        }
        // A review changes a few small rows in five or six pages, each written whole to the WAL: small pages
        // write a quarter of the bytes. Only a new file takes it.
        if (!exists) {
            database.execute("PRAGMA page_size = 1024");
        }
        if (database.queryText("PRAGMA journal_mode = WAL") != "wal") {
            fail(m_path, ReviewFault::FolderNotWritable,
                 QCoreApplication::translate("kelo::ReviewStore", "журнал WAL не включается"));
        }
        database.execute(settings.durability == ReviewDurability::Full ? "PRAGMA synchronous = FULL"
                                                                       : "PRAGMA synchronous = NORMAL");
        // Each checkpoint syncs the file twice; the same few hot pages are copied once for many reviews.
        database.execute("PRAGMA wal_autocheckpoint = 10000");
        upgradeSchema(database, m_path, modelOf(settings.parameters));
        m_connection->prepare();
        followKeptModel();
    });
}

ReviewStore::~ReviewStore() = default;

bool ReviewStore::recordAnswer(const ReviewEntry& entry, bool right, const ReviewTime& time) {
    return guarded(m_path, ReviewFault::FolderNotWritable, [&] {
        SqliteTransaction transaction(m_connection->database);
        const bool counted = recordInTransaction(entry, right, time);
        // An answer that is not the day's review writes nothing, and the transaction is dropped.
        if (counted) {
            transaction.commit();
        }
        return counted;
    });
}

// The day rule. After the last review day an answer is a review, with the days between. On that day it is
// not. On a day before it (the clock was set back) it is, once a day, with no days elapsed, and the schedule
// still counts from the last review day, so that nothing moves into the past.
bool ReviewStore::recordInTransaction(const ReviewEntry& entry, bool right, const ReviewTime& time) {
    followKeptModel();
    Connection& c = *m_connection;
    const Rating rating = right ? Rating::Good : Rating::Again;
    std::optional<std::int64_t> id;
    MemoryState memory;
    Day lastReview = 0;
    {
        ResetAfter reset(*c.findEntry);
        c.findEntry->bind(1, entry.listName).bind(2, entry.phrase).bind(3, directionColumn(entry.direction));
        if (c.findEntry->step()) {
            id = c.findEntry->int64(0);
            memory = {.stability = c.findEntry->real(1), .difficulty = c.findEntry->real(2)};
            lastReview = c.findEntry->int64(3);
        }
    }
    ScheduledReview review;
    std::int64_t elapsed = 0;
    Day anchor = time.day;
    if (!id) {
        review = m_fsrs.firstReview(rating);
        ResetAfter reset(*c.insertEntry);
        c.insertEntry->bind(1, entry.listName).bind(2, entry.phrase).bind(3, entry.translation);
        c.insertEntry->bind(4, entry.note1).bind(5, entry.note2).bind(6, review.memory.stability);
        c.insertEntry->bind(7, review.memory.difficulty)
            .bind(8, time.day + review.interval)
            .bind(9, time.day)
            .bind(10, directionColumn(entry.direction));
        c.insertEntry->step();
        id = c.database.lastInsertId();
    } else {
        if (time.day == lastReview) {
            return false;
        }
        if (time.day < lastReview) {
            ResetAfter reset(*c.reviewedOnDay);
            c.reviewedOnDay->bind(1, *id).bind(2, time.day);
            if (c.reviewedOnDay->step() && c.reviewedOnDay->int64(0) != 0) {
                return false;
            }
            anchor = lastReview;
        } else {
            elapsed = time.day - lastReview;
        }
        review = m_fsrs.review(memory, elapsed, rating);
        ResetAfter reset(*c.updateEntry);
        c.updateEntry->bind(1, *id).bind(2, entry.translation).bind(3, entry.note1).bind(4, entry.note2);
        c.updateEntry->bind(5, review.memory.stability).bind(6, review.memory.difficulty);
        c.updateEntry->bind(7, anchor + review.interval).bind(8, anchor);
        c.updateEntry->bind(9, std::int64_t{rating == Rating::Again ? 1 : 0});
        c.updateEntry->step();
    }
    ResetAfter reset(*c.insertLog);
    c.insertLog->bind(1, *id).bind(2, time.day).bind(3, std::int64_t{static_cast<int>(rating)});
    c.insertLog->bind(4, elapsed).bind(5, std::int64_t{review.interval}).bind(6, review.memory.stability);
    c.insertLog->bind(7, review.memory.difficulty).bind(8, time.wallMs);
    c.insertLog->step();
    return true;
}

ReviewModel ReviewStore::keptModel() const {
    SqliteStatement& query = *m_connection->readModel;
    ResetAfter reset(query);
    if (!query.step()) {
        fail(m_path, ReviewFault::Damaged,
             QCoreApplication::translate("kelo::ReviewStore", "нет параметров модели памяти"));
    }
    ReviewModel model{.desiredRetention = query.real(0)};
    for (std::size_t i = 0; i < kFsrsWeightCount; ++i) {
        model.weights[i] = query.real(static_cast<int>(i) + 1);
    }
    if (modelFault(model)) {
        fail(m_path, ReviewFault::Damaged,
             QCoreApplication::translate("kelo::ReviewStore",
                                         "параметры модели памяти вне допустимых пределов"));
    }
    return model;
}

// Another trainer sharing the file may have changed the model since; a review always uses the file's.
void ReviewStore::followKeptModel() {
    const ReviewModel kept = keptModel();
    if (kept != modelOf(m_parameters)) {
        m_parameters = withModel(m_parameters, kept);
        m_fsrs = Fsrs(m_parameters);
    }
}

ReviewModel ReviewStore::model() const {
    return guarded(m_path, ReviewFault::Damaged, [&] { return keptModel(); });
}

std::optional<ReviewModelFault> ReviewStore::useModel(const ReviewModel& model) {
    if (const std::optional<ReviewModelFault> fault = modelFault(model)) {
        return fault;
    }
    const FsrsParameters parameters = withModel(m_parameters, model);
    const Fsrs fsrs(parameters);
    guarded(m_path, ReviewFault::FolderNotWritable, [&] {
        SqliteTransaction transaction(m_connection->database);
        replayLog(fsrs);
        SqliteStatement& write = *m_connection->writeModel;
        ResetAfter reset(write);
        bindModel(write, model);
        write.step();
        transaction.commit();
    });
    m_parameters = parameters;
    m_fsrs = fsrs;
    return std::nullopt;
}

namespace {

// One item's memory as its log replays. Only the last review's interval counts, so the memory before it
// and how it went are kept until the log is read.
struct ReplayedItem {
    MemoryState memory;
    MemoryState beforeLast;
    Day anchor = 0;
    std::int64_t lastElapsed = 0;
    Rating lastRating = Rating::Good;
    std::int32_t reviews = 0;
};

} // namespace

// The day rule of recordInTransaction, review by review in the order they were recorded: the first review,
// then each later one with the days since the anchor (none for a day before it, the clock having been set
// back, which keeps the anchor). The log holds only reviews that counted.
void ReviewStore::replayLog(const Fsrs& fsrs) {
    SqliteDatabase& database = m_connection->database;
    std::unordered_map<std::int64_t, ReplayedItem> items;
    items.reserve(static_cast<std::size_t>(database.queryInt64("SELECT count(*) FROM entry")));
    SqliteStatement log = database.prepare("SELECT entry_id, day, rating FROM review_log ORDER BY id");
    while (log.step()) {
        ReplayedItem& item = items[log.int64(0)];
        const Day day = log.int64(1);
        item.lastRating = ratingOf(log.int64(2));
        item.beforeLast = item.memory;
        if (item.reviews == 0) {
            item.memory = fsrs.firstReview(item.lastRating).memory;
            item.anchor = day;
        } else {
            item.lastElapsed = std::max<Day>(day - item.anchor, 0);
            item.memory = fsrs.nextMemory(item.memory, item.lastElapsed, item.lastRating);
            item.anchor = std::max(item.anchor, day);
        }
        ++item.reviews;
    }
    SqliteStatement update =
        database.prepare("UPDATE entry SET stability = ?2, difficulty = ?3, due_day = ?4 WHERE id = ?1");
    for (const auto& [id, item] : items) {
        const std::int32_t interval =
            item.reviews == 1 ? fsrs.firstReview(item.lastRating).interval
                              : fsrs.review(item.beforeLast, item.lastElapsed, item.lastRating).interval;
        update.reset();
        update.bind(1, id).bind(2, item.memory.stability).bind(3, item.memory.difficulty);
        update.bind(4, item.anchor + interval);
        update.step();
    }
}

std::int64_t ReviewStore::dueCount(Day today) const {
    return guarded(m_path, ReviewFault::Damaged, [&] {
        ResetAfter reset(*m_connection->dueCount);
        m_connection->dueCount->bind(1, today);
        return m_connection->dueCount->step() ? m_connection->dueCount->int64(0) : 0;
    });
}

std::vector<ReviewCard> ReviewStore::dueEntries(Day today, std::int32_t limit) const {
    return guarded(m_path, ReviewFault::Damaged, [&] {
        SqliteStatement& query = *m_connection->dueEntries;
        ResetAfter reset(query);
        query.bind(1, today).bind(2, std::int64_t{limit});
        std::vector<ReviewCard> cards;
        while (query.step()) {
            cards.push_back(cardFrom(query));
        }
        return cards;
    });
}

std::int64_t ReviewStore::entryCount() const {
    return guarded(m_path, ReviewFault::Damaged, [&] {
        ResetAfter reset(*m_connection->entryCount);
        return m_connection->entryCount->step() ? m_connection->entryCount->int64(0) : 0;
    });
}

std::vector<ReviewLogRow> ReviewStore::reviewLog() const {
    return guarded(m_path, ReviewFault::Damaged, [&] {
        SqliteStatement query =
            m_connection->database.prepare("SELECT entry_id, day, rating, wall_time_ms FROM review_log "
                                           "ORDER BY entry_id, id");
        std::vector<ReviewLogRow> rows;
        while (query.step()) {
            rows.push_back({.entryId = query.int64(0),
                            .day = query.int64(1),
                            .rating = query.int64(2),
                            .wallMs = query.int64(3)});
        }
        return rows;
    });
}

std::optional<ReviewCard> ReviewStore::card(std::string_view listName, std::string_view phrase,
                                            Direction direction) const {
    return guarded(m_path, ReviewFault::Damaged, [&]() -> std::optional<ReviewCard> {
        SqliteStatement& query = *m_connection->card;
        ResetAfter reset(query);
        query.bind(1, listName).bind(2, phrase).bind(3, directionColumn(direction));
        if (query.step()) {
            return cardFrom(query);
        }
        return std::nullopt;
    });
}

std::optional<ListLanguageRecord> ReviewStore::listLanguages(std::string_view listName) const {
    return guarded(m_path, ReviewFault::Damaged, [&]() -> std::optional<ListLanguageRecord> {
        SqliteStatement query = m_connection->database.prepare(
            "SELECT phrase_chosen, phrase_choice, translation_chosen, translation_choice, phrase_found, "
            "translation_found FROM list_language WHERE list_name = ?1");
        query.bind(1, listName);
        if (!query.step()) {
            return std::nullopt;
        }
        const auto choice = [&query](int chosen) -> std::optional<std::string> {
            if (query.int64(chosen) == 0) {
                return std::nullopt;
            }
            return query.text(chosen + 1);
        };
        return ListLanguageRecord{.phraseChoice = choice(0),
                                  .translationChoice = choice(2),
                                  .phraseFound = query.text(4),
                                  .translationFound = query.text(5)};
    });
}

void ReviewStore::keepListLanguages(std::string_view listName, const ListLanguageRecord& record) {
    guarded(m_path, ReviewFault::FolderNotWritable, [&] {
        SqliteStatement write = m_connection->database.prepare(
            "INSERT OR REPLACE INTO list_language (list_name, phrase_chosen, phrase_choice, "
            "translation_chosen, "
            "translation_choice, phrase_found, translation_found) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        write.bind(1, listName)
            .bind(2, std::int64_t{record.phraseChoice.has_value()})
            .bind(3, record.phraseChoice.value_or(std::string()))
            .bind(4, std::int64_t{record.translationChoice.has_value()})
            .bind(5, record.translationChoice.value_or(std::string()))
            .bind(6, record.phraseFound)
            .bind(7, record.translationFound);
        write.step();
    });
}

} // namespace kelo
