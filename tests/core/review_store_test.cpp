/*
 * Drives ReviewStore through real SQLite files in a temporary folder, giving it explicit days
 * instead of the system clock. Answers go in through recordAnswer, and the results are read back
 * through the store's own queries or through a second, raw connection that sees the tables
 * directly. Later tests hand the store old, newer, foreign, damaged or unwritable files and expect
 * a ReviewStoreError with a fixed fault, and where bytes are compared, an unchanged file. The last
 * ones cover two stores on one file, a held lock and a child process killed while it writes. Raw
 * writes and byte comparisons come after the store's block has ended, because closing it settles
 * the file.
 */
#include "review/review_store.h"

#include "killed_child.h"
#include "sqlite/sqlite_database.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <thread>
#include <tuple>

namespace kelo {
namespace {

using test::readFile;
using test::writeFile;

// The day that most tests count from. Expected due days are written as offsets from it, so a right
// first answer gives kToday + 3.
constexpr Day kToday = 2460000;

// The direction is left to its default, which is the one card() looks up when it is called with
// list and phrase alone. The translation is built from the phrase, so two phrases never share one.
ReviewEntry entry(const std::string& phrase, const std::string& list = "words.txt") {
    return {
        .listName = list, .phrase = phrase, .translation = "перевод " + phrase, .note1 = "n1", .note2 = ""};
}

// Tests that read wall times back from the log pass wallMs; for the others zero is enough, since
// schedules here are reckoned from the day.
ReviewTime at(Day day, std::int64_t wallMs = 0) {
    return {.day = day, .wallMs = wallMs};
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder. The
// parameterized suites for damage and refusals derive from this class and get the same folder
// handling.
class ReviewStoreTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // usable folder.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString folder() const { return m_dir.path(); }
    // Only works out the name. The file need not exist yet, and several tests put their own file
    // there before a store is opened.
    QString path() const { return ReviewStore::pathIn(folder()); }
    // Normal durability keeps the many commits of these tests fast; the kill test uses the default.
    static ReviewStoreSettings quick() {
        ReviewStoreSettings settings;
        settings.durability = ReviewDurability::Normal;
        return settings;
    }

    // As a member it outlives the stores and raw connections that are locals of a test body, so
    // they are closed before the folder is removed.
    QTemporaryDir m_dir;
};

// Pins the first intervals as plain numbers, 3 days for right and 1 for wrong. Other tests build
// on these two values when they choose their days.
TEST_F(ReviewStoreTest, NewEntryRightIsDueInThreeDaysWrongTomorrow) {
    ReviewStore store(folder(), quick());
    EXPECT_TRUE(store.recordAnswer(entry("right"), true, at(kToday)));
    EXPECT_TRUE(store.recordAnswer(entry("wrong"), false, at(kToday)));
    EXPECT_EQ(store.card("words.txt", "right")->due, kToday + 3);
    EXPECT_EQ(store.card("words.txt", "wrong")->due, kToday + 1);
    EXPECT_EQ(store.card("words.txt", "right")->reps, 1);
    EXPECT_FALSE(store.card("other.txt", "right")) << "entries are known by list and phrase";
}

// The second and third answers differ from each other, one wrong and one right, so neither kind
// may touch a card already reviewed that day. The false return is how a caller learns that the
// answer was not counted.
TEST_F(ReviewStoreTest, OnlyTheFirstAnswerOfADayIsItsReview) {
    ReviewStore store(folder(), quick());
    ASSERT_TRUE(store.recordAnswer(entry("w"), true, at(kToday)));
    const ReviewCard first = *store.card("words.txt", "w");
    EXPECT_FALSE(store.recordAnswer(entry("w"), false, at(kToday)));
    EXPECT_FALSE(store.recordAnswer(entry("w"), true, at(kToday)));
    const ReviewCard same = *store.card("words.txt", "w");
    EXPECT_EQ(same.memory.stability, first.memory.stability);
    EXPECT_EQ(same.due, first.due);
    EXPECT_EQ(same.reps, 1);
}

// The expected values come from a separate Fsrs with default parameters, fed the same two steps.
// The store must therefore agree with the model exactly, including the doubles it has written to
// the file and read back.
TEST_F(ReviewStoreTest, LaterReviewsFollowTheModelAndTheLog) {
    ReviewStore store(folder(), quick());
    const Fsrs fsrs;
    store.recordAnswer(entry("w"), true, at(kToday, 111));
    ASSERT_TRUE(store.recordAnswer(entry("w"), false, at(kToday + 5, 222)));
    // The second answer comes 5 days after the first although the card was due after 3. The model
    // must be given the days that really passed, not the scheduled interval.
    const ScheduledReview expected = fsrs.review(fsrs.firstReview(Rating::Good).memory, 5, Rating::Again);
    const ReviewCard card = *store.card("words.txt", "w");
    EXPECT_EQ(card.memory.stability, expected.memory.stability);
    EXPECT_EQ(card.memory.difficulty, expected.memory.difficulty);
    EXPECT_EQ(card.due, kToday + 5 + expected.interval);
    EXPECT_EQ(card.lastReview, kToday + 5);
    EXPECT_EQ(card.reps, 2);
    EXPECT_EQ(card.lapses, 1);

    SqliteDatabase raw(path(), {.access = SqliteAccess::ReadWrite});
    SqliteStatement log =
        raw.prepare("SELECT day, rating, elapsed_days, scheduled_days, stability, wall_time_ms "
                    "FROM review_log ORDER BY id");
    ASSERT_TRUE(log.step());
    EXPECT_EQ(log.int64(0), kToday);
    // A right answer is logged as 3 and a wrong one as 1. The scheduled days in a row are those
    // its own review led to: 3 in the first row, expected.interval in the second.
    EXPECT_EQ(log.int64(1), 3);
    EXPECT_EQ(log.int64(3), 3);
    EXPECT_EQ(log.int64(5), 111);
    ASSERT_TRUE(log.step());
    EXPECT_EQ(log.int64(1), 1);
    EXPECT_EQ(log.int64(2), 5);
    EXPECT_EQ(log.int64(3), expected.interval);
    EXPECT_EQ(log.real(4), expected.memory.stability);
    // Two counted answers make two rows and no more.
    EXPECT_FALSE(log.step());
}

// Answers to two entries are interleaved to tell grouping by entry from sorting by time. In the
// expected order the row with wall time 20 comes after the one with 30, because all rows of b
// precede those of a.
TEST_F(ReviewStoreTest, ReviewLogComesByEntryInRecordedOrder) {
    ReviewStore store(folder(), quick());
    store.recordAnswer(entry("b"), true, at(kToday, 10));
    store.recordAnswer(entry("a"), false, at(kToday, 20));
    store.recordAnswer(entry("b"), false, at(kToday + 4, 30));
    store.recordAnswer(entry("b"), true, at(kToday + 4, 40)); // not the day's review: not logged
    store.recordAnswer(entry("a"), true, at(kToday + 2, 50));
    const std::int64_t b = 1, a = 2; // ids in the order the entries were first reviewed
    const std::vector<ReviewLogRow> log = store.reviewLog();
    // Must be an ASSERT: the loop below indexes expected by the log's size, so a longer log would
    // read past its end.
    ASSERT_EQ(log.size(), 4u);
    const std::vector<std::tuple<std::int64_t, Day, std::int64_t, std::int64_t>> expected = {
        {b, kToday, 3, 10}, {b, kToday + 4, 1, 30}, {a, kToday, 1, 20}, {a, kToday + 2, 3, 50}};
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(std::make_tuple(log[i].entryId, log[i].day, log[i].rating, log[i].wallMs), expected[i])
            << "row " << i;
    }
}

// The clock set back before the last review: the answer still counts, once that day, with no days
// elapsed, and the schedule keeps counting from the last review day instead of moving into the past.
TEST_F(ReviewStoreTest, ClockSetBackCountsOnceADayWithNothingElapsed) {
    // The steps depend on each other: first a review at kToday, then a wrong answer ten days
    // earlier, then repeats on days that are already taken and on one that is not.
    ReviewStore store(folder(), quick());
    const Fsrs fsrs;
    store.recordAnswer(entry("w"), true, at(kToday));
    // Copied before the next answer changes the card, since the expected result is worked out from
    // the memory as it stood then.
    const MemoryState before = store.card("words.txt", "w")->memory;

    ASSERT_TRUE(store.recordAnswer(entry("w"), false, at(kToday - 10)));
    // Elapsed days are 0 here, not -10. Both lastReview and the new due day then stay anchored at
    // kToday.
    const ScheduledReview expected = fsrs.review(before, 0, Rating::Again);
    ReviewCard card = *store.card("words.txt", "w");
    EXPECT_EQ(card.memory.stability, expected.memory.stability);
    EXPECT_EQ(card.lastReview, kToday);
    EXPECT_EQ(card.due, kToday + expected.interval);

    EXPECT_FALSE(store.recordAnswer(entry("w"), true, at(kToday - 10))) << "once a day, also back in time";
    // kToday - 9 has no review yet, so it counts although it still lies before the last review
    // day. That makes three counted answers out of five.
    EXPECT_TRUE(store.recordAnswer(entry("w"), true, at(kToday - 9)));
    EXPECT_FALSE(store.recordAnswer(entry("w"), true, at(kToday))) << "the last review day itself is taken";
    card = *store.card("words.txt", "w");
    EXPECT_EQ(card.reps, 3);
    // Counted from the answer's own day, a short interval would give a due day such as kToday - 8.
    // Counting from the anchor keeps it after kToday.
    EXPECT_GE(card.due, kToday + 1);
}

// The second answer carries a changed translation and note. They must replace the stored ones
// without making a second entry, because those columns are not part of what identifies an entry.
TEST_F(ReviewStoreTest, MemoryOutlivesTheProgramAndTheListsColumnsAreCopied) {
    {
        ReviewStore store(folder(), quick());
        store.recordAnswer(entry("w"), true, at(kToday));
        ReviewEntry edited = entry("w");
        edited.translation = "новый перевод";
        edited.note2 = "ещё";
        store.recordAnswer(edited, true, at(kToday + 3));
    }
    // Opened after the first store is gone, so whatever it shows was read from the file.
    ReviewStore reopened(folder(), quick());
    const ReviewCard card = *reopened.card("words.txt", "w");
    EXPECT_EQ(card.reps, 2);
    EXPECT_EQ(card.entry.translation, "новый перевод");
    EXPECT_EQ(card.entry.note2, "ещё");
    EXPECT_EQ(reopened.entryCount(), 1);
}

// The due days are spread so that the order of recording differs from the order of dueness.
// Relative to kToday they are -19 for d, -9 for a, -7 for b, -1 for c and +3 for e, which leaves
// four due entries.
TEST_F(ReviewStoreTest, DueEntriesComeMostOverdueFirstUpToTheLimit) {
    ReviewStore store(folder(), quick());
    // Due tomorrow after a wrong first answer, in three days after a right one.
    store.recordAnswer(entry("b-right"), true, at(kToday - 10));
    store.recordAnswer(entry("a-wrong"), false, at(kToday - 10));
    store.recordAnswer(entry("c-wrong-later"), false, at(kToday - 2));
    store.recordAnswer(entry("d-wrong-first"), false, at(kToday - 20));
    store.recordAnswer(entry("e-not-due"), true, at(kToday));

    EXPECT_EQ(store.dueCount(kToday), 4);
    std::vector<std::string> phrases;
    for (const ReviewCard& card : store.dueEntries(kToday, 200)) {
        phrases.push_back(card.entry.phrase);
    }
    // Same due day: the entry reviewed first comes first.
    EXPECT_EQ(phrases, (std::vector<std::string>{"d-wrong-first", "a-wrong", "b-right", "c-wrong-later"}));
    // The limit must cut after sorting: the two kept are the most overdue, d and then a. dueCount
    // takes no limit and still reports four.
    EXPECT_EQ(store.dueEntries(kToday, 2).size(), 2u);
    EXPECT_EQ(store.dueEntries(kToday, 2).back().entry.phrase, "a-wrong");
    EXPECT_EQ(store.dueCount(kToday - 30), 0);
}

// The due count reads a tally per day that triggers keep; it must match the entries.
TEST_F(ReviewStoreTest, DueTallyMatchesTheEntriesThroughManyReviews) {
    // A fixed seed drives 40 answers a day over 150 phrases for 60 days. Phrases come up again on
    // the same day and on later ones, so entries are added, moved to other due days and left alone
    // by uncounted answers.
    ReviewStore store(folder(), quick());
    std::mt19937 random(5);
    for (Day day = kToday; day < kToday + 60; ++day) {
        for (int i = 0; i < 40; ++i) {
            store.recordAnswer(entry("p" + std::to_string(random() % 150)), random() % 4 != 0, at(day));
        }
    }
    SqliteDatabase raw(path(), {.access = SqliteAccess::ReadWrite});
    // Probes every seventh day from kToday to kToday + 196, beyond the 60 recorded days, because
    // due days lie ahead of the reviews that set them.
    for (Day day = kToday; day < kToday + 200; day += 7) {
        SqliteStatement count = raw.prepare("SELECT count(*) FROM entry WHERE due_day <= ?1");
        count.bind(1, day);
        ASSERT_TRUE(count.step());
        EXPECT_EQ(store.dueCount(day), count.int64(0)) << "day " << day - kToday;
    }
    // A day whose last entry has moved away must lose its row instead of staying at zero.
    // Otherwise the smallest day in the tally could be one on which nothing is due, and the
    // comparison below would fail.
    EXPECT_EQ(raw.queryInt64("SELECT count(*) FROM due_tally WHERE count <= 0"), 0);
    EXPECT_EQ(raw.queryInt64("SELECT min(due_day) FROM entry"),
              raw.queryInt64("SELECT min(day) FROM due_tally"));
}

// Each direction of an entry has a memory of its own, found by list, phrase and direction.
TEST_F(ReviewStoreTest, EachDirectionOfAnEntryIsRememberedApart) {
    // The two directions get opposite answers on the same day, so a shared memory would show in
    // either the return values or the due days.
    ReviewStore store(folder(), quick());
    ReviewEntry reverse = entry("w");
    reverse.direction = Direction::TranslationToPhrase;
    EXPECT_TRUE(store.recordAnswer(entry("w"), true, at(kToday)));
    EXPECT_TRUE(store.recordAnswer(reverse, false, at(kToday))) << "the other direction's first review";
    EXPECT_EQ(store.entryCount(), 2);
    EXPECT_EQ(store.card("words.txt", "w")->due, kToday + 3);
    const std::optional<ReviewCard> reversed = store.card("words.txt", "w", Direction::TranslationToPhrase);
    ASSERT_TRUE(reversed);
    EXPECT_EQ(reversed->due, kToday + 1);
    EXPECT_EQ(reversed->entry.direction, Direction::TranslationToPhrase);
    // One day ahead only the wrongly answered direction is due, at kToday + 1; the other waits
    // until kToday + 3.
    const std::vector<ReviewCard> due = store.dueEntries(kToday + 1);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due.front().entry.direction, Direction::TranslationToPhrase)
        << "due entries keep their direction";
}

// A store written by the first schema: every entry becomes direction 0 with its memory, schedule and log,
// tables and columns keep their names, the log so far is tallied, and both directions are recorded
// afterwards.
TEST_F(ReviewStoreTest, VersionOneFileStepsToTheCurrentSchemaKeepingEverything) {
    // The fixture is copied because opening the store rewrites the file in place. The copy can
    // inherit read-only rights from the source tree, so write permission is set before the store
    // opens it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KELO_TEST_DATA "/review/schema_version_1.sqlite"), path()));
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    // The day the fixture's schedule is reckoned from. It is kept apart from kToday because it
    // belongs to the stored file and must not move if the other tests choose another day.
    constexpr Day kWritten = 2460000;
    {
        ReviewStore store(folder(), quick());
        EXPECT_EQ(store.entryCount(), 3);
        const std::optional<ReviewCard> cat = store.card("animals.txt", "cat");
        ASSERT_TRUE(cat);
        EXPECT_EQ(cat->entry.translation, "кошка; кот");
        EXPECT_EQ(cat->reps, 2);
        EXPECT_EQ(cat->due, kWritten + 17);
        EXPECT_DOUBLE_EQ(cat->memory.stability, 13.82690327);
        EXPECT_EQ(store.card("house.txt", "cat")->due, kWritten + 4);
        EXPECT_FALSE(store.card("animals.txt", "cat", Direction::TranslationToPhrase));
        // The due tally is filled by the step: the dog is due the day after, then the two cats.
        EXPECT_EQ(store.dueCount(kWritten), 0);
        EXPECT_EQ(store.dueCount(kWritten + 1), 1);
        EXPECT_EQ(store.dueCount(kWritten + 3), 1);
        EXPECT_EQ(store.dueCount(kWritten + 4), 2);
        EXPECT_EQ(store.dueCount(kWritten + 16), 2);
        EXPECT_EQ(store.dueCount(kWritten + 17), 3);

        ReviewEntry reverse{.listName = "animals.txt",
                            .phrase = "cat",
                            .translation = "кошка; кот",
                            .note1 = "n1",
                            .note2 = ""};
        reverse.direction = Direction::TranslationToPhrase;
        // The old file knows nothing of this direction, so the answer adds a fourth entry. The
        // forward answer below must find the migrated row and raise its reps from 2 to 3.
        EXPECT_TRUE(store.recordAnswer(reverse, true, at(kWritten + 5)));
        ReviewEntry forward = reverse;
        forward.direction = Direction::PhraseToTranslation;
        EXPECT_TRUE(store.recordAnswer(forward, true, at(kWritten + 20)));
        EXPECT_EQ(store.card("animals.txt", "cat")->reps, 3) << "the old row goes on";
        EXPECT_EQ(store.entryCount(), 4);
    }
    // The store is closed by now, so the raw connection checks what was really left in the file.
    SqliteDatabase raw(path(), {.access = SqliteAccess::ReadWrite});
    EXPECT_EQ(raw.queryInt64("PRAGMA user_version"), kReviewSchemaVersion);
    EXPECT_EQ(raw.queryInt64("SELECT count(*) FROM entry WHERE direction = 0"), 3);
    EXPECT_EQ(raw.queryInt64("SELECT sum(wrong_unspaced + right_unspaced + wrong_young + right_young + "
                             "wrong_mature + right_mature) FROM review_tally"),
              6)
        << "the four old reviews and the two new ones";
    EXPECT_EQ(raw.queryInt64("SELECT count(*) FROM review_log"), 6);
    EXPECT_EQ(raw.queryInt64("SELECT count(*) FROM review_log JOIN entry ON entry.id = review_log.entry_id"),
              6)
        << "every log row still finds its entry";
    // The tally counts entries, not reviews: three old ones and the new reverse direction.
    EXPECT_EQ(raw.queryInt64("SELECT sum(count) FROM due_tally"), 4);
    // Pins the column names and their order, and the next check pins the names of all schema
    // objects. A schema change has to update these strings along with the migration. The autoindex
    // in the list is one SQLite creates by itself for a uniqueness constraint.
    EXPECT_EQ(
        raw.queryText("SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('entry') "
                      "ORDER BY cid)"),
        "id,list_name,phrase,direction,translation,note1,note2,stability,difficulty,due_day,"
        "last_review_day,reps,lapses");
    EXPECT_EQ(
        raw.queryText("SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_schema ORDER BY name)"),
        "due_tally,entry,entry_by_due_day,entry_due_added,entry_due_moved,entry_due_removed,list_language,"
        "review_log,review_log_by_entry,review_model,review_tallied,review_tally,sqlite_autoindex_entry_1");
    EXPECT_EQ(raw.queryText("PRAGMA integrity_check"), "ok");
}

// WAL mode is recorded in the database file itself, so a raw connection that never asks for it
// still reports it after the store has closed.
TEST_F(ReviewStoreTest, NewFileGetsTheSchemaVersionAndWal) {
    { ReviewStore store(folder(), quick()); }
    SqliteDatabase raw(path(), {.access = SqliteAccess::ReadWrite});
    EXPECT_EQ(raw.queryInt64("PRAGMA user_version"), kReviewSchemaVersion);
    EXPECT_EQ(raw.queryText("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.queryText("SELECT name FROM sqlite_schema WHERE name = 'entry_by_due_day'"),
              "entry_by_due_day");
}

// SQLite takes a file of zero bytes for an empty database. The store must do the same and build
// its schema there, instead of calling the file damaged.
TEST_F(ReviewStoreTest, EmptyFileIsANewStore) {
    writeFile(path(), {});
    ReviewStore store(folder(), quick());
    EXPECT_TRUE(store.recordAnswer(entry("w"), true, at(kToday)));
}

// Two levels are missing here, so creating just the last folder would not be enough.
TEST_F(ReviewStoreTest, FolderIsMadeWhenMissing) {
    const QString nested = folder() + QStringLiteral("/a/b");
    ReviewStore store(nested, quick());
    EXPECT_TRUE(QFile::exists(ReviewStore::pathIn(nested)));
}

// A file another program or a newer Kelomira wrote is refused and left byte for byte as it was.
TEST_F(ReviewStoreTest, NewerVersionIsRefusedAndLeftAlone) {
    {
        ReviewStore store(folder(), quick());
        store.recordAnswer(entry("w"), true, at(kToday));
    }
    {
        SqliteDatabase raw(path(), {.access = SqliteAccess::ReadWrite});
        raw.execute("PRAGMA user_version = " + std::to_string(kReviewSchemaVersion + 1));
        // Takes the file out of WAL mode, which changes bytes in its header. A store that turned
        // WAL on before checking the version would change them back, and the comparison at the end
        // would catch it.
        raw.execute("PRAGMA journal_mode = DELETE");
    }
    const QByteArray before = readFile(path());
    try {
        ReviewStore store(folder(), quick());
        ADD_FAILURE() << "a newer file was opened";
    } catch (const ReviewStoreError& error) {
        EXPECT_EQ(error.fault(), ReviewFault::NewerVersion);
        EXPECT_TRUE(error.text().contains(QStringLiteral("более новой версией")))
            << error.text().toStdString();
    }
    EXPECT_EQ(readFile(path()), before);
}

// A database that never set user_version reports 0, just as an empty one does, so the number alone
// cannot tell this file from a new store. The foreign table has to lead to the refusal, and the
// fault is Damaged, not NewerVersion.
TEST_F(ReviewStoreTest, AnotherProgramsDatabaseIsRefusedAndLeftAlone) {
    {
        SqliteDatabase raw(path(), {.access = SqliteAccess::ReadWriteCreate});
        raw.execute("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine')");
    }
    const QByteArray before = readFile(path());
    try {
        ReviewStore store(folder(), quick());
        ADD_FAILURE() << "a foreign database was opened";
    } catch (const ReviewStoreError& error) {
        EXPECT_EQ(error.fault(), ReviewFault::Damaged);
    }
    EXPECT_EQ(readFile(path()), before);
}

// Damaged files, each made from a real store or from scratch; none may be opened, replaced or truncated.
struct DamageCase {
    const char* name;
    // Gets the bytes of a healthy store and returns those to write in their place. A case may
    // ignore its input and make up a file from nothing.
    QByteArray (*damage)(const QByteArray& store);
};

class ReviewStoreDamageTest : public ReviewStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(ReviewStoreDamageTest, IsReportedAndNeverReplaced) {
    {
        ReviewStore store(folder(), quick());
        // 400 entries make the file large enough that cutting it in half or overwriting its fourth
        // 4096-byte block hits stored content.
        for (int i = 0; i < 400; ++i) {
            store.recordAnswer(entry("phrase " + std::to_string(i)), i % 2 == 0, at(kToday));
        }
    }
    // The last connection's close folds the WAL into the file.
    ASSERT_FALSE(QFile::exists(path() + QStringLiteral("-wal")));
    // Only the main file is altered. A WAL left beside it could supply intact pages in place of
    // the damaged ones, which is why its absence is asserted first.
    const QByteArray damaged = GetParam().damage(readFile(path()));
    writeFile(path(), damaged);
    try {
        ReviewStore store(folder(), quick());
        ADD_FAILURE() << "a damaged file was opened";
    } catch (const ReviewStoreError& error) {
        EXPECT_EQ(error.fault(), ReviewFault::Damaged) << error.text().toStdString();
        EXPECT_TRUE(error.text().contains(QStringLiteral("повреждён"))) << error.text().toStdString();
        // The message has to begin with the full path, so that the user can tell which file is
        // meant.
        EXPECT_TRUE(error.text().startsWith(path()));
    }
    EXPECT_EQ(readFile(path()), damaged);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReviewStoreDamageTest,
    ::testing::Values(
        DamageCase{"RandomBytes",
                   [](const QByteArray&) {
                       // The fixed seed gives the same 16384 bytes on every run, so a failure can
                       // be repeated.
                       std::mt19937 random(7);
                       QByteArray bytes(16384, '\0');
                       for (char& byte : bytes) {
                           byte = static_cast<char>(random());
                       }
                       return bytes;
                   }},
        DamageCase{"TruncatedToHalf", [](const QByteArray& store) { return store.left(store.size() / 2); }},
        DamageCase{"TruncatedInTheHeader", [](const QByteArray& store) { return store.left(60); }},
        DamageCase{"TextFile", [](const QByteArray&) { return QByteArray("cat\tкошка\ndog\tсобака\n"); }},
        DamageCase{"PageZeroedInTheMiddle",
                   [](const QByteArray& store) {
                       // Blocks 0 to 2 stay intact, so the file still begins with a valid SQLite
                       // header and the damage shows only when the contents are examined. The
                       // block from byte 12288 to 16383 is filled with 0x55.
                       QByteArray bytes = store;
                       bytes.replace(4096 * 3, 4096, QByteArray(4096, '\x55'));
                       return bytes;
                   }}),
    [](const auto& info) { return info.param.name; });

// A directory takes the store's file name, which must give a fault of its own instead of passing
// for damage or missing rights.
TEST_F(ReviewStoreTest, FolderInThePlaceOfTheFileIsNotAFile) {
    ASSERT_TRUE(QDir(folder()).mkdir(QLatin1String(kReviewFileName)));
    try {
        ReviewStore store(folder(), quick());
        ADD_FAILURE();
    } catch (const ReviewStoreError& error) {
        EXPECT_EQ(error.fault(), ReviewFault::NotAFile);
    }
}

constexpr QFile::Permissions kReadOnlyFolder =
    QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
// The rights put back after a test; without write permission the temporary folder could not be
// emptied.
constexpr QFile::Permissions kOpenFolder = kReadOnlyFolder | QFile::WriteOwner | QFile::WriteOther;

TEST_F(ReviewStoreTest, FolderThatRefusesWritesIsReported) {
    QFile::setPermissions(folder(), kReadOnlyFolder);
    // Stays empty if opening succeeds, so a missing exception fails the comparison below just as a
    // wrong fault does.
    std::optional<ReviewFault> fault;
    {
        test::Unprivileged user;
        try {
            ReviewStore store(folder(), quick());
        } catch (const ReviewStoreError& error) {
            fault = error.fault();
        }
    }
    QFile::setPermissions(folder(), kOpenFolder);
    EXPECT_EQ(fault, ReviewFault::FolderNotWritable);
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(ReviewStoreTest, ReadOnlyFileIsReportedAndLeftAlone) {
    {
        ReviewStore store(folder(), quick());
        store.recordAnswer(entry("w"), true, at(kToday));
    }
    const QByteArray before = readFile(path());
    // The folder is opened to everyone so that only the file's own rights can cause the refusal.
    // The fault is still FolderNotWritable, the same as for a folder that takes no files.
    QFile::setPermissions(folder(), kOpenFolder);
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadOther);
    std::optional<ReviewFault> fault;
    {
        test::Unprivileged user;
        try {
            ReviewStore store(folder(), quick());
        } catch (const ReviewStoreError& error) {
            fault = error.fault();
        }
    }
    EXPECT_EQ(fault, ReviewFault::FolderNotWritable);
    EXPECT_EQ(readFile(path()), before);
}

// Each refusal names the system's own reason, found by the trainer itself where SQLite's text does not say.
struct RefusalCase {
    const char* name;
    // The message must carry the strerror text of this number in parentheses.
    int systemErrno;
    // Makes the folder refuse the store; whatever it returns lasts while the store is opened.
    std::function<std::shared_ptr<void>(const QString& folder)> refuse;
};

class ReviewStoreRefusalTest : public ReviewStoreTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ReviewStoreRefusalTest, NamesTheSystemsReason) {
    const RefusalCase& c = GetParam();
    // Holds a copy of the error, so the checks can run after the refusal has been lifted.
    std::optional<ReviewStoreError> refused;
    {
        const std::shared_ptr<void> refusing = c.refuse(folder());
        try {
            ReviewStore store(folder(), quick());
            // Opening and the first write share one try block, since a refusal may show at either
            // step.
            store.recordAnswer(entry("w"), true, at(kToday));
        } catch (const ReviewStoreError& error) {
            refused = error;
        }
    }
    // Runs for every case and after the guard is gone, since the guard's block has ended above.
    QFile::setPermissions(folder(), kOpenFolder);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->fault(), ReviewFault::FolderNotWritable) << refused->text().toStdString();
    EXPECT_TRUE(refused->text().startsWith(path())) << refused->text().toStdString();
    EXPECT_TRUE(refused->text().contains(QStringLiteral("файл повторений нельзя записать (") +
                                         QString::fromLocal8Bit(std::strerror(c.systemErrno)) +
                                         QLatin1Char(')')))
        << refused->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Refusals, ReviewStoreRefusalTest,
                         ::testing::Values(RefusalCase{"ReadOnlyFolder", EACCES,
                                                       [](const QString& folder) -> std::shared_ptr<void> {
                                                           QFile::setPermissions(folder, kReadOnlyFolder);
                                                           // The rights are taken away first and the guard is
                                                           // made last. shared_ptr<void> remembers how to
                                                           // destroy what it was made from, so guards of
                                                           // different types fit one return type.
                                                           return std::make_shared<test::Unprivileged>();
                                                       }},
                                           RefusalCase{"ReadOnlyFile", EACCES,
                                                       [](const QString& folder) -> std::shared_ptr<void> {
                                                           { ReviewStore store(folder); }
                                                           QFile::setPermissions(folder, kOpenFolder);
                                                           QFile::setPermissions(ReviewStore::pathIn(folder),
                                                                                 QFile::ReadOwner |
                                                                                     QFile::ReadOther);
                                                           return std::make_shared<test::Unprivileged>();
                                                       }},
                                           RefusalCase{"DiskThatTakesNoMoreBytes", EFBIG,
                                                       [](const QString&) -> std::shared_ptr<void> {
                                                           // The folder itself is left as it is. A write that
                                                           // would grow a file past the process's size limit
                                                           // fails with EFBIG, which stands in for a disk that
                                                           // takes nothing more.
                                                           return std::make_shared<test::FileSizeLimit>(0);
                                                       }}),
                         [](const auto& info) { return info.param.name; });

// Both stores are open before either writes, so the second must take the first one's review from
// the file and not from anything it read when it was opened. At kToday + 1 only v is due; w
// follows at kToday + 3.
TEST_F(ReviewStoreTest, TwoTrainersShareTheFile) {
    ReviewStore first(folder(), quick());
    ReviewStore second(folder(), quick());
    EXPECT_TRUE(first.recordAnswer(entry("w"), true, at(kToday)));
    EXPECT_FALSE(second.recordAnswer(entry("w"), true, at(kToday))) << "the other trainer's review counts";
    EXPECT_TRUE(second.recordAnswer(entry("v"), false, at(kToday)));
    EXPECT_EQ(first.dueCount(kToday + 1), 1);
    EXPECT_EQ(first.entryCount(), 2);
}

TEST_F(ReviewStoreTest, FileLockedTooLongGivesAReasonAndWorksAfterwards) {
    ReviewStoreSettings settings = quick();
    // Shortens the wait for the lock, which this test always runs to its end.
    settings.busyTimeoutMs = 100;
    ReviewStore store(folder(), settings);
    {
        SqliteDatabase other(path(), {.access = SqliteAccess::ReadWrite});
        // Declared after its connection and therefore destroyed before it. The lock ends with this
        // block, and the same answer then succeeds because the failed attempt recorded nothing.
        SqliteTransaction holding(other);
        try {
            store.recordAnswer(entry("w"), true, at(kToday));
            ADD_FAILURE() << "the write went through a held lock";
        } catch (const ReviewStoreError& error) {
            EXPECT_EQ(error.fault(), ReviewFault::Locked);
            EXPECT_TRUE(error.text().contains(QStringLiteral("занят"))) << error.text().toStdString();
        }
        EXPECT_EQ(store.dueCount(kToday + 5), 0) << "reading goes on while another trainer writes";
    }
    EXPECT_TRUE(store.recordAnswer(entry("w"), true, at(kToday)));
}

// A child records reviews and reports each one that returned; it is killed at a random moment. The file
// must pass SQLite's integrity check and hold every review reported.
void writeUntilKilled(const QString& folder, std::int64_t round, const test::KilledChild::Report& report) {
    // Uses the default settings, not quick(), because the durability a kill puts to the test is
    // the one used by default.
    ReviewStore store(folder);
    for (std::int64_t i = 0;; ++i) {
        // New entries and later reviews of earlier ones; wallMs tells each review apart.
        const std::int64_t id = round * 1'000'000 + i;
        // Every answer must count, or a reported id would be missing from the log. Phrases repeat
        // every 97 steps while the day moves on by one each step, and the 1000-day shift between
        // rounds never puts a phrase on the same day twice. In round 2, step 98 answers p1 rightly
        // on kToday + 2098 with id 2000098.
        store.recordAnswer(entry("p" + std::to_string(i % 97)), i % 3 != 0,
                           at(kToday + round * 1000 + i, id));
        // Reported only after recordAnswer has returned, so each id the parent receives stands for
        // a finished write.
        if (!report(id)) {
            return;
        }
    }
}

TEST_F(ReviewStoreTest, KillAtAnyMomentKeepsEveryReturnedReview) {
    std::mt19937 random(2024);
    std::size_t reviewsChecked = 0;
    // Made before the first child, so that even one killed at once leaves a store whose log can be read.
    { ReviewStore made(folder(), quick()); }
    for (std::int64_t round = 0; round < 20; ++round) {
        test::KilledChild writer(
            [&](const test::KilledChild::Report& report) { writeUntilKilled(folder(), round, report); });
        // After a few reviews, however slow the build or busy the machine, and then at a random moment.
        const auto delay = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 40)(random));
        // The number of reports asked for runs through 0, 3, 6 and 9, so some kills can come
        // during start-up and others in the middle of steady writing.
        const std::vector<std::int64_t> reported =
            writer.killAfterReports(static_cast<std::size_t>(round % 4) * 3, delay);

        SqliteDatabase raw(path(), {.access = SqliteAccess::ReadWrite});
        ASSERT_EQ(raw.queryText("PRAGMA integrity_check"), "ok") << "round " << round;
        std::set<std::int64_t> logged;
        SqliteStatement log = raw.prepare("SELECT wall_time_ms FROM review_log WHERE wall_time_ms >= ?1");
        // Ids of a round start at round times a million and later rounds have not run yet, so this
        // lower bound alone picks out the reviews of the current round.
        log.bind(1, round * 1'000'000);
        while (log.step()) {
            logged.insert(log.int64(0));
        }
        for (std::int64_t id : reported) {
            ASSERT_TRUE(logged.contains(id))
                << "review " << id << " returned but is missing, round " << round;
        }
        // At most the one review in flight when the kill came may be there unreported.
        EXPECT_LE(logged.size(), reported.size() + 1);
        reviewsChecked += reported.size();
        // The next child opens the same file, so the store must accept it after every kill. Each
        // round thus starts from what the earlier kills left behind.
        EXPECT_NO_THROW(ReviewStore reopened(folder(), quick()));
    }
    // Guards against an empty pass: with no reports, the loop over reported ids would check
    // nothing.
    EXPECT_GT(reviewsChecked, 20u) << "the children were killed before they wrote anything";
}

} // namespace
} // namespace kelo
