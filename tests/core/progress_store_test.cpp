/*
 * Checks the progress file from its bytes up to several trainers sharing it. A store loads fixed
 * records of 112 bytes, selects or makes the record of a list, takes scores into it and saves; the
 * tests compare the resulting file byte by byte or by its names. Exam mode is settled when a list
 * is selected, so the order of refresh, select, append and save matters throughout. Later tests
 * make loads and saves fail through permissions, a size limit, pipes and locks, and require that
 * the earlier file survives. The shared tests run two stores on one path and expect the lessons of
 * both.
 */
#include "progress/progress_store.h"

#include "progress/progress_lock.h"

#include "lesson/direction.h"
#include "support/io_error.h"
#include "text/text_1251.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

namespace kelo {
namespace {

using test::readFile;
using test::writeFile;

// Builds a record by hand, apart from the code under test: byte 0 is the name's length, 1 to 100
// the name, 101 the lesson count, 102 to 111 the scores, unused bytes zero. recordBytes("B", 2,
// {20, 30}) puts 1 at 0, 'B' at 1, 2 at 101, 20 at 102 and 30 at 103. The name may have at most
// 100 bytes and there may be at most ten scores; nothing here checks that.
QByteArray recordBytes(const std::string& name, std::uint8_t lessons, std::initializer_list<int> scores) {
    QByteArray bytes(static_cast<qsizetype>(kProgressRecordSize), '\0');
    bytes[0] = static_cast<char>(name.size());
    std::memcpy(bytes.data() + 1, name.data(), name.size());
    bytes[101] = static_cast<char>(lessons);
    int i = 102;
    for (int score : scores) {
        bytes[i++] = static_cast<char>(score);
    }
    return bytes;
}

// Record 0 is the head, where new records are put, so the names come newest first.
std::vector<std::string> namesFromHead(const ProgressStore& store) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < store.count(); ++i) {
        names.emplace_back(store.record(i).listName());
    }
    return names;
}

// Reads the names in file order, without the store. Bytes after the last whole record are passed
// over, and each length byte must be a true one, no more than 100.
std::vector<std::string> namesInFile(const QByteArray& bytes) {
    std::vector<std::string> names;
    for (qsizetype at = 0; at + 112 <= bytes.size(); at += 112) {
        names.emplace_back(bytes.constData() + at + 1, static_cast<std::size_t>(bytes[at]));
    }
    return names;
}

// Gives every test a folder and an empty store of its own, so no file or record passes from one
// test to the next.
class ProgressStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const QString& name = QStringLiteral("kelo.set")) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    ProgressStore m_store;
    // Lessons recorded before a list is examined, as the -E switch sets it.
    std::int32_t m_examAfter = 3;
};

// Selecting a list that has no record makes one. Only the file name goes into it, not the folders
// before it, and bytes that hold nothing must be zero.
TEST_F(ProgressStoreTest, NewRecordIsSavedAsExactly112BytesZeroButItsName) {
    m_store.selectProgress(QStringLiteral("/home/user/lists/abc.txt"), m_examAfter);
    m_store.saveProgress(path());
    EXPECT_EQ(readFile(path()), recordBytes("abc.txt", 0, {}));
}

// Loading puts each record at the head, so A, B, C in the file become C, B, A in the store, and
// saving writes them in that order. Each load and save therefore turns the file round.
TEST_F(ProgressStoreTest, LoadReversesTheFileAndSaveWritesFromTheHead) {
    writeFile(path(), recordBytes("A", 1, {10}) + recordBytes("B", 2, {20, 30}) + recordBytes("C", 0, {}));
    m_store.loadProgress(path());
    EXPECT_EQ(namesFromHead(m_store), (std::vector<std::string>{"C", "B", "A"}));

    m_store.saveProgress(path());
    const QByteArray saved = readFile(path());
    EXPECT_EQ(namesInFile(saved), (std::vector<std::string>{"C", "B", "A"}));
    // The second record is still B with its lessons and scores: the order changes, the contents
    // don't.
    EXPECT_EQ(saved.mid(112, 112), recordBytes("B", 2, {20, 30}));

    // A new record goes in at the head and so comes first in the file.
    m_store.newProgress("D");
    m_store.saveProgress(path());
    EXPECT_EQ(namesInFile(readFile(path())), (std::vector<std::string>{"D", "C", "B", "A"}));
}

// The file has 3 * 112 + 50 = 386 bytes. The 50 left over make no record, and the save writes 336.
TEST_F(ProgressStoreTest, IncompleteTailIsIgnoredAndGoneAfterSave) {
    writeFile(path(), recordBytes("A", 0, {}) + recordBytes("B", 0, {}) + recordBytes("C", 0, {}) +
                          QByteArray(50, 'x'));
    m_store.loadProgress(path());
    EXPECT_EQ(m_store.count(), 3u);
    m_store.saveProgress(path());
    EXPECT_EQ(readFile(path()).size(), 336);
}

// A missing file, a folder in its place and a file of no bytes are all an ordinary empty start,
// not an error. Saving no records still creates the file, with a length of 0.
TEST_F(ProgressStoreTest, MissingFileOrFolderLoadsNothingAndSaveCreatesAnEmptyFile) {
    m_store.loadProgress(path());
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.set")));
    m_store.loadProgress(path(QStringLiteral("folder.set")));
    writeFile(path(QStringLiteral("empty.set")), {});
    m_store.loadProgress(path(QStringLiteral("empty.set")));
    EXPECT_EQ(m_store.count(), 0u);

    m_store.saveProgress(path());
    ASSERT_TRUE(QFile::exists(path()));
    EXPECT_EQ(readFile(path()).size(), 0);
}

// The record later in the file ends up nearer the head and is found first, here the one with 2
// lessons. The save writes it first, so after the next load it lies behind its twin and the one
// with 1 lesson is found.
TEST_F(ProgressStoreTest, DuplicateNamesFindTheLaterRecordThenTheOtherAfterARun) {
    writeFile(path(), recordBytes("same.txt", 1, {11}) + recordBytes("same.txt", 2, {22, 23}));
    m_store.loadProgress(path());
    m_store.selectProgress(QStringLiteral("/x/same.txt"), m_examAfter);
    EXPECT_EQ(m_store.currentProgress()->lessons, 2);
    m_store.saveProgress(path());

    ProgressStore nextRun;
    nextRun.loadProgress(path());
    nextRun.selectProgress(QStringLiteral("/x/same.txt"), m_examAfter);
    EXPECT_EQ(nextRun.currentProgress()->lessons, 1);
}

TEST_F(ProgressStoreTest, ListsAreKnownByFileNameWithCaseAndAHundredBytes) {
    const QString hundred(100, QLatin1Char('n'));
    m_store.selectProgress(QStringLiteral("/one/") + hundred, m_examAfter);
    // Records are compared by address from here on. That works because a record stays where it is
    // while others are added.
    const ProgressRecord* whole = m_store.currentProgress();
    EXPECT_EQ(whole->listName(), hundred.toStdString());

    m_store.selectProgress(QStringLiteral("/two/") + hundred + QStringLiteral("a.txt"), m_examAfter);
    EXPECT_EQ(m_store.currentProgress(), whole) << "names cut to 100 bytes share a record";
    m_store.selectProgress(QStringLiteral("/three/") + hundred + QStringLiteral("b.txt"), m_examAfter);
    EXPECT_EQ(m_store.currentProgress(), whole);

    m_store.selectProgress(QStringLiteral("/a/Words.txt"), m_examAfter);
    const ProgressRecord* upper = m_store.currentProgress();
    m_store.selectProgress(QStringLiteral("/b/words.txt"), m_examAfter);
    EXPECT_NE(m_store.currentProgress(), upper) << "letter case counts";
    m_store.selectProgress(QStringLiteral("/c/Words.txt"), m_examAfter);
    EXPECT_EQ(m_store.currentProgress(), upper) << "the folder does not";
    // The three are the name of a hundred letters, Words.txt and words.txt; the other selections
    // found one of these.
    EXPECT_EQ(m_store.count(), 3u);
}

TEST(ListNameOfTest, KeepsTheNameAfterTheLastSeparatorInTheCodePage) {
    EXPECT_EQ(listNameOf(QStringLiteral("/home/u/слова.txt")), utf8To1251("слова.txt"));
    EXPECT_EQ(listNameOf(QStringLiteral("plain.txt")), "plain.txt");
    // A multi-byte character near the cut cannot leave half a character: every character is one byte.
    EXPECT_EQ(listNameOf(QStringLiteral("/") + QString(150, QChar(0x0416))).size(), 100u);
}

// One direction of one list, with the name its record must get. The names matter beyond a single
// run, since a list finds its saved record by them.
struct RecordNameCase {
    const char* name;
    QString path;
    DirectionMode mode;
    std::string record; // UTF-8 here, Windows-1251 in the record
};

class RecordNameOf : public testing::TestWithParam<RecordNameCase> {};

// Each direction keeps a record of its own, named after the file with the direction after it, the file name
// cut so that the whole fits the record's 100 bytes.
TEST_P(RecordNameOf, FileNameThenTheDirection) {
    const RecordNameCase& c = GetParam();
    const std::string name = listNameOf(c.path, recordNameSuffix(c.mode));
    // Converts the expected text to the record's code page. The case outside the code page is
    // already spelled as an escape in plain ASCII, which passes through unchanged.
    EXPECT_EQ(name, fromUnicodeKeepingEvery(QString::fromStdString(c.record)));
    EXPECT_LE(name.size(), kMaxListName);
}

// Longer than the 100 bytes of a record's name, so each case that uses it is cut.
const QString kLongName = QString(120, QLatin1Char('a'));

// The suffix is kept whole and the file name gives way. In the code page " (обратно)" takes 10
// bytes and leaves 90 letters of the name; " (в обе стороны)" takes 16 and leaves 84.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordNameOf,
    testing::Values(RecordNameCase{"Forward", QStringLiteral("/l/слова.txt"),
                                   DirectionMode::PhraseToTranslation, "слова.txt"},
                    RecordNameCase{"Reverse", QStringLiteral("/l/слова.txt"),
                                   DirectionMode::TranslationToPhrase, "слова.txt (обратно)"},
                    RecordNameCase{"BothWays", QStringLiteral("/l/слова.txt"), DirectionMode::BothWays,
                                   "слова.txt (в обе стороны)"},
                    RecordNameCase{"ForwardLongCutTo100", QStringLiteral("/l/") + kLongName,
                                   DirectionMode::PhraseToTranslation, std::string(100, 'a')},
                    RecordNameCase{"ReverseLongKeepsItsWholeSuffix", QStringLiteral("/l/") + kLongName,
                                   DirectionMode::TranslationToPhrase, std::string(90, 'a') + " (обратно)"},
                    RecordNameCase{"BothWaysLongKeepsItsWholeSuffix", QStringLiteral("/l/") + kLongName,
                                   DirectionMode::BothWays, std::string(84, 'a') + " (в обе стороны)"},
                    RecordNameCase{"OutsideTheCodePage", QStringLiteral("/x/\u65E5.txt"),
                                   DirectionMode::TranslationToPhrase, "&#x65E5;.txt (обратно)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A list used only in another direction makes no record under its bare name; each direction counts its own
// lessons towards its exam.
TEST_F(ProgressStoreTest, DirectionsKeepRecordsAndExamsApart) {
    const QString list = QStringLiteral("/l/words.txt");
    m_store.selectProgress(list, 0, recordNameSuffix(DirectionMode::TranslationToPhrase));
    m_store.appendScore(80);
    // The lookup makes nothing, unlike a selection, so it can show that the bare name has no
    // record yet.
    EXPECT_EQ(m_store.findProgress("words.txt"), nullptr);
    EXPECT_EQ(m_store.count(), 1u);
    // Selected again because the mode is settled at selection. At the first one the record had no
    // lessons, and 0 is not above the threshold of 0.
    m_store.selectProgress(list, 0, recordNameSuffix(DirectionMode::TranslationToPhrase));
    EXPECT_TRUE(m_store.examMode()) << "one reverse lesson is past an exam threshold of 0";
    m_store.selectProgress(list, 0);
    EXPECT_FALSE(m_store.examMode()) << "the bare record has no lessons";
    m_store.selectProgress(list, 0, recordNameSuffix(DirectionMode::BothWays));
    EXPECT_FALSE(m_store.examMode());
    // One record for each direction selected: reverse, bare and both ways.
    EXPECT_EQ(m_store.count(), 3u);
}

// Names the code page cannot hold used to become the same bytes, and so shared one record.
TEST_F(ProgressStoreTest, NamesOutsideTheCodePageKeepRecordsOfTheirOwn) {
    // A character the code page lacks is written as its hexadecimal number between &#x and a
    // semicolon, so different names stay different.
    EXPECT_EQ(listNameOf(QStringLiteral("/x/\u65E5\u672C.txt")), "&#x65E5;&#x672C;.txt");
    m_store.selectProgress(QStringLiteral("/x/\u65E5\u672C.txt"), m_examAfter);
    const ProgressRecord* japan = m_store.currentProgress();
    m_store.appendScore(90);
    m_store.selectProgress(QStringLiteral("/x/\u4E2D\u56FD.txt"), m_examAfter);
    EXPECT_NE(m_store.currentProgress(), japan);
    EXPECT_EQ(m_store.currentProgress()->lessons, 0);

    m_store.saveProgress(path());
    ProgressStore nextRun;
    nextRun.loadProgress(path());
    // Another folder with the same file name: the escaped name in the file has to match the one
    // worked out anew.
    nextRun.selectProgress(QStringLiteral("/y/\u65E5\u672C.txt"), m_examAfter);
    EXPECT_EQ(nextRun.currentProgress()->lessons, 1) << "the same name finds its record again";

    // Sixty escapes of 8 bytes make 480. The cut at 100 keeps twelve whole ones, 96 bytes, and the
    // first 4 bytes of the next, so an escape can be split where a single character can't.
    const std::string cut = listNameOf(QStringLiteral("/") + QString(60, QChar(0x65E5)));
    EXPECT_EQ(cut.size(), 100u) << "cut to the record's room like any name";
    EXPECT_EQ(cut.substr(0, 16), "&#x65E5;&#x65E5;");
}

// A threshold, the lessons taken before the list is opened, and whether that opening must be an
// exam.
struct ModeCase {
    const char* name;
    std::int32_t examAfter;
    std::uint8_t lessons;
    bool exam;
};

class ExamModeTest : public ::testing::TestWithParam<ModeCase> {};

// Reaches the count by finishing lessons one at a time instead of setting it, so the limit of ten
// recorded lessons applies as well. The last selection is the one that settles the mode.
TEST_P(ExamModeTest, DecidedFromRecordedLessons) {
    const ModeCase& c = GetParam();
    ProgressStore store;
    store.newProgress("list.txt");
    for (int i = 0; i < c.lessons; ++i) {
        store.selectProgress(QStringLiteral("list.txt"), c.examAfter);
        store.appendScore(50);
    }
    store.selectProgress(QStringLiteral("list.txt"), c.examAfter);
    EXPECT_EQ(store.examMode(), c.exam);
}

// An exam needs more lessons than the threshold: 3 > 3 is false and 4 > 3 is true. The count stops
// at 10, so a threshold of 10 is never passed, while -1 is passed by a list with no lessons.
INSTANTIATE_TEST_SUITE_P(Thresholds, ExamModeTest,
                         ::testing::Values(ModeCase{"DefaultFourthLessonTrains", 3, 3, false},
                                           ModeCase{"DefaultFifthLessonExamines", 3, 4, true},
                                           ModeCase{"TenNeverExamines", 10, 10, false},
                                           ModeCase{"ZeroExaminesAfterOne", 0, 1, true},
                                           ModeCase{"NegativeExaminesANewList", -1, 0, true}),
                         [](const auto& info) { return info.param.name; });

// After the append the record has one lesson, which is above the threshold of 0, yet the lesson in
// progress must not turn into an exam. The next selection would see it.
TEST_F(ProgressStoreTest, ModeIsDecidedOnlyWhenAListIsOpened) {
    m_examAfter = 0;
    m_store.selectProgress(QStringLiteral("l.txt"), m_examAfter);
    m_store.appendScore(90);
    EXPECT_FALSE(m_store.examMode());
}

// The scores run 5, 10 up to 50. The eleventh, 55, finds no room: it neither pushes out an earlier
// score nor raises the count.
TEST_F(ProgressStoreTest, OnlyTheFirstTenScoresAreKept) {
    m_store.selectProgress(QStringLiteral("l.txt"), m_examAfter);
    for (int lesson = 1; lesson <= 11; ++lesson) {
        m_store.appendScore(lesson * 5);
    }
    const ProgressRecord& record = *m_store.currentProgress();
    EXPECT_EQ(record.lessons, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(record.scores[i], (i + 1) * 5);
    }
}

TEST_F(ProgressStoreTest, DamagedRecordsAreKeptAsReadAndNeverReachOutside) {
    QByteArray damaged = recordBytes(std::string(100, 'q'), 255, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // The length byte now claims 200 where the name has room for 100, and the lesson count is 255
    // where there is room for ten scores. Reading either as it stands would run past the record.
    damaged[0] = static_cast<char>(200);
    writeFile(path(), damaged);
    m_store.loadProgress(path());
    const ProgressRecord& record = m_store.record(0);
    EXPECT_EQ(record.listName().size(), 100u);
    EXPECT_EQ(record.scoreCount(), 10u);

    // The limits apply when the values are used, not to the stored bytes, so loading and saving
    // alone doesn't alter a damaged file.
    m_store.saveProgress(path());
    EXPECT_EQ(readFile(path()), damaged) << "bytes are written back as read";

    m_store.selectProgress(QString(100, QLatin1Char('q')), m_examAfter);
    ASSERT_EQ(m_store.currentProgress(), &record);
    // The count as stored, 255, is above the threshold of 3.
    EXPECT_TRUE(m_store.examMode());
    // Adding one to 255 in a byte would give 0, and the list would look new. The append brings the
    // count to 10 instead and leaves the scores alone.
    m_store.appendScore(77);
    EXPECT_EQ(record.lessons, 10) << "a full count does not wrap round to 0";
    EXPECT_EQ(record.scores[0], 1);
}

// Puts a file with old.txt on disk and new.txt in a store that never loaded that file. Whichever
// name is found afterwards tells whether the save got through.
class ProgressFailureTest : public ProgressStoreTest {
protected:
    void SetUp() override {
        ProgressStoreTest::SetUp();
        // The temporary folder starts out open to its owner alone, which would keep the
        // unprivileged user of these tests out.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
        m_old = recordBytes("old.txt", 1, {42});
        writeFile(path(), m_old);
        m_store.selectProgress(QStringLiteral("new.txt"), m_examAfter);
    }
    QByteArray m_old;
};

constexpr QFile::Permissions kReadOnly = QFile::ReadOwner | QFile::ReadOther;
constexpr QFile::Permissions kReadWrite = kReadOnly | QFile::WriteOwner | QFile::WriteOther;
// A folder needs the execute bits to be entered; without them the file inside could not be reached
// and its own permissions would not be tested.
constexpr QFile::Permissions kFolderReadOnly = kReadOnly | QFile::ExeOwner | QFile::ExeOther;
constexpr QFile::Permissions kFolderReadWrite = kReadWrite | QFile::ExeOwner | QFile::ExeOther;

// The permissions of the folder and of the file in it, and whether a save must succeed under them.
struct PermissionCase {
    const char* name;
    QFile::Permissions folder;
    QFile::Permissions file;
    bool saved;
};

class SavePermissionTest : public ProgressFailureTest,
                           public ::testing::WithParamInterface<PermissionCase> {};

// The test drops root's privileges, under which no permission would refuse anything. Owner and others
// get the same bits, so the case means the same whoever owns the files.
TEST_P(SavePermissionTest, SavesWhereTheFileMayBeWrittenAndKeepsItOtherwise) {
    QFile::setPermissions(path(), GetParam().file);
    QFile::setPermissions(m_dir.path(), GetParam().folder);
    bool saved = true;
    {
        test::Unprivileged user;
        try {
            m_store.saveProgress(path());
        } catch (const IoError&) {
            saved = false;
        }
    }
    // Opened again before the checks, which read the file and list the folder.
    QFile::setPermissions(m_dir.path(), kFolderReadWrite);
    EXPECT_EQ(saved, GetParam().saved);
    if (saved) {
        // old.txt is gone here because the folder refuses a lock file too, and a save without the
        // lock writes its own records and merges nothing.
        EXPECT_EQ(namesInFile(readFile(path())), std::vector<std::string>{"new.txt"});
    } else {
        EXPECT_EQ(readFile(path()), m_old);
    }
    // Listing the folder shows that neither a temporary file nor a lock file is left, whether the
    // save went through or not.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kelo.set")});
}

// In the last case the folder would let a new file be renamed over the old one, since a rename
// asks for rights on the folder and not on the file. The save has to respect the file's own
// permission all the same.
INSTANTIATE_TEST_SUITE_P(Modes, SavePermissionTest,
                         ::testing::Values(PermissionCase{"FolderRefusesANewFileButTheFileIsWrittenInPlace",
                                                          kFolderReadOnly, kReadWrite, true},
                                           PermissionCase{"ReadOnlyFileInAReadOnlyFolderIsKept",
                                                          kFolderReadOnly, kReadOnly, false},
                                           PermissionCase{"ReadOnlyFileInAWritableFolderIsKept",
                                                          kFolderReadWrite, kReadOnly, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The store holds 51 records, 51 * 112 = 5712 bytes, so a limit of 1000 stops the write partway.
// The old file stays whole because the new content doesn't go straight over it.
TEST_F(ProgressFailureTest, SaveThatFailsHalfWayKeepsTheOldFile) {
    for (int i = 0; i < 50; ++i) {
        m_store.newProgress("filler" + std::to_string(i));
    }
    QString reason;
    {
        // Ends with the block, so the limit doesn't touch the checks after it.
        test::FileSizeLimit limit(1000);
        try {
            m_store.saveProgress(path());
        } catch (const IoError& error) {
            reason = error.systemText();
        }
    }
    EXPECT_EQ(reason.toStdString(), qt_error_string(EFBIG).toStdString())
        << "the system's reason, not a count that came up short";
    EXPECT_EQ(readFile(path()), m_old);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kelo.set")})
        << "no half-written file is left behind";
}

// Loading must ask for read access only. Opening the file for writing as well would fail here and
// hide the user's records.
TEST_F(ProgressFailureTest, ReadOnlyFileLoadsItsRecords) {
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadOther);
    ProgressStore store;
    {
        test::Unprivileged user;
        store.loadProgress(path());
    }
    ASSERT_EQ(store.count(), 1u);
    EXPECT_EQ(store.record(0).listName(), "old.txt");
}

// Neither an unreadable file nor a pipe in its place may be replaced by this run's records alone: the
// earlier scores would be gone. The file may be written, so only the failed load stands in the way.
TEST_F(ProgressFailureTest, FileWhoseLoadFailedIsNeverReplaced) {
    QFile::setPermissions(path(), QFile::WriteOwner | QFile::WriteOther);
    ProgressStore store;
    {
        test::Unprivileged user;
        EXPECT_THROW(store.loadProgress(path()), IoError);
        // Work goes on after the failed load: the run still gets a record, it just can't be saved
        // over the file.
        store.selectProgress(QStringLiteral("this run.txt"), m_examAfter);
        try {
            store.saveProgress(path());
            ADD_FAILURE() << "the save replaced a file that was never read";
        } catch (const IoError& error) {
            // The save gives the reason the load failed, so the user learns that the file could
            // not be read.
            EXPECT_TRUE(error.systemText().contains(qt_error_string(EACCES))) << error.text().toStdString();
        }
    }
    // The store remembers the failure after the refused save, so a later save doesn't slip
    // through.
    EXPECT_TRUE(store.loadFailed());
    EXPECT_EQ(readFile(path()), m_old);
}

// Opening a pipe for reading normally waits until someone opens it for writing, which would hang
// the program at its start. Both load and save must refuse it without that wait.
TEST_F(ProgressStoreTest, PipeInPlaceOfTheFileIsRefusedAtOnceAndKept) {
    test::makeFifo(path());
    ProgressStore store;
    QString loadRefusal;
    QString saveRefusal;
    const bool quick = test::returnsAtOnce(
        [&] {
            try {
                store.loadProgress(path());
            } catch (const IoError& error) {
                loadRefusal = error.systemText();
            }
            try {
                store.saveProgress(path());
            } catch (const IoError& error) {
                saveRefusal = error.systemText();
            }
        },
        path());
    EXPECT_TRUE(quick);
    EXPECT_TRUE(loadRefusal.contains(QStringLiteral("именованный канал"))) << loadRefusal.toStdString();
    EXPECT_FALSE(saveRefusal.isEmpty());
    struct stat status {};
    // stat looks at the file without opening it; opening the pipe could wait for the other end.
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the pipe is still there";
}

// This store never tried to load, so no remembered failure protects the pipe: the save has to
// recognise it by itself.
TEST_F(ProgressStoreTest, SaveOverAPipeDoesNotWaitForAReader) {
    test::makeFifo(path());
    QString refusal;
    EXPECT_TRUE(test::returnsAtOnce(
        [&] {
            try {
                m_store.saveProgress(path());
            } catch (const IoError& error) {
                refusal = error.systemText();
            }
        },
        path()));
    EXPECT_TRUE(refusal.contains(QStringLiteral("именованный канал"))) << refusal.toStdString();
}

// Two trainers on one file: each runs a store of its own, as a second program would.
class SharedProgressTest : public ProgressStoreTest {
protected:
    // Opens the list in `store` and finishes one lesson on it with `score`, as the drill does.
    void finishLesson(ProgressStore& store, const QString& list, std::int32_t score) {
        // The refresh comes first so that lessons another trainer has saved are in the record when
        // the selection settles the mode. The score then goes to the record just selected.
        store.refreshProgress(path());
        store.selectProgress(list, m_examAfter);
        store.appendScore(score);
    }
    // Each call returns a separate store, so two of them on one file share nothing but the file.
    static ProgressStore loaded(const QString& file) {
        ProgressStore store;
        store.loadProgress(file);
        return store;
    }
    QByteArray recordOnDisk(const std::string& name) const {
        const QByteArray bytes = readFile(path());
        for (qsizetype at = 0; at + 112 <= bytes.size(); at += 112) {
            if (std::string(bytes.constData() + at + 1, static_cast<std::size_t>(bytes[at])) == name) {
                return bytes.mid(at, 112);
            }
        }
        return {};
    }
};

// Filler bytes after the name and after the scores that a save of this run's own records would keep as
// well; here they prove that a record another trainer wrote is copied, not made anew.
QByteArray withFiller(QByteArray record) {
    // Byte 90 lies in the room for the name, beyond any name shorter than 90 bytes. Byte 111 is
    // the last score's place, so in a record of ten lessons the 'y' stands as the tenth score.
    record[90] = 'x';
    record[111] = 'y';
    return record;
}

TEST_F(SharedProgressTest, RecordsTheOtherTrainerWroteStayByteForByteAndInPlace) {
    const QByteArray a = withFiller(recordBytes("a.txt", 1, {10}));
    const QByteArray b = withFiller(recordBytes("b.txt", 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    const QByteArray c = withFiller(recordBytes("c.txt", 0, {}));
    writeFile(path(), a + b);
    ProgressStore first = loaded(path());
    // Both stores are loaded before either saves, so the first one's picture of the file goes out
    // of date below.
    ProgressStore second = loaded(path());

    finishLesson(second, QStringLiteral("/lists/new.txt"), 70);
    second.saveProgress(path());
    // Another trainer's hand: the file now also holds c, as it stood.
    writeFile(path(), readFile(path()) + c);

    finishLesson(first, QStringLiteral("/lists/a.txt"), 90);
    first.saveProgress(path());
    const QByteArray saved = readFile(path());
    // The second trainer wrote from its head: new.txt, then b and a in reverse of the file. The
    // first one's save leaves that order and the added c alone and changes only a's record where
    // it stands.
    EXPECT_EQ(namesInFile(saved), (std::vector<std::string>{"new.txt", "b.txt", "a.txt", "c.txt"}));
    EXPECT_EQ(saved.mid(112, 112), b);
    EXPECT_EQ(saved.mid(336, 112), c);
    QByteArray aAfter = a;
    // a had one lesson with its score at byte 102, so the second lesson raises the count at 101 to
    // 2 and puts 90 at 103.
    aAfter[101] = 2;
    aAfter[103] = 90;
    EXPECT_EQ(saved.mid(224, 112), aAfter) << "a's lesson applied, its filler kept";
}

struct SharedCase {
    const char* name;
    const char* firstList;
    const char* secondList;
    // What the file holds at the end, record by record as "name lessons score score ...".
    std::vector<std::string> expected;
};

// Spells out the first record in the bytes for comparison: recordBytes("A", 1, {50}) gives "A 1
// 50". At most ten scores are read, even if the count claims more.
std::string describe(const QByteArray& record) {
    std::string text(record.constData() + 1, static_cast<std::size_t>(record[0]));
    text += ' ' + std::to_string(static_cast<int>(record[101]));
    for (int i = 0; i < std::min<int>(record[101], 10); ++i) {
        text += ' ' + std::to_string(static_cast<int>(static_cast<unsigned char>(record[102 + i])));
    }
    return text;
}

class SharedProgressCases : public SharedProgressTest, public testing::WithParamInterface<SharedCase> {};

// Both trainers start from a file holding "old.txt" with two lessons, each finishes two lessons on its
// list, and they save in turn after each: every lesson of both is kept, in the order the lessons ended.
TEST_P(SharedProgressCases, EveryLessonOfBothIsKept) {
    const SharedCase& c = GetParam();
    writeFile(path(), recordBytes("old.txt", 2, {50, 60}));
    ProgressStore first = loaded(path());
    ProgressStore second = loaded(path());
    // The two lists lie in different folders, so a shared record can only come from the file name.
    const QString firstList = QStringLiteral("/home/a/") + QString::fromUtf8(c.firstList);
    const QString secondList = QStringLiteral("/home/b/") + QString::fromUtf8(c.secondList);
    // The scores tell who finished which lesson: 70 and 71 are the first trainer's, 80 and 81 the
    // second's. They end in the order 70, 80, 71, 81.
    for (int round = 0; round < 2; ++round) {
        finishLesson(first, firstList, 70 + round);
        first.saveProgress(path());
        finishLesson(second, secondList, 80 + round);
        second.saveProgress(path());
    }
    const QByteArray saved = readFile(path());
    std::vector<std::string> records;
    for (qsizetype at = 0; at + 112 <= saved.size(); at += 112) {
        records.push_back(describe(saved.mid(at, 112)));
    }
    EXPECT_EQ(records, c.expected);
    // The loop above passes over an incomplete tail, so the length is checked apart.
    EXPECT_EQ(saved.size() % 112, 0);
}

// What is left of the long names in the last case once they are cut.
const std::string kHundred(100, 'n');

// With one list in common, the 2 lessons on file and 4 new ones make 6, and the scores follow in
// the order they ended. With two new lists y.txt stands before x.txt, because it was added at the
// head after x.txt had been saved.
INSTANTIATE_TEST_SUITE_P(
    Lists, SharedProgressCases,
    testing::Values(
        SharedCase{"SameListInBoth", "old.txt", "old.txt", {"old.txt 6 50 60 70 80 71 81"}},
        SharedCase{"ANewListEach", "x.txt", "y.txt", {"y.txt 2 80 81", "x.txt 2 70 71", "old.txt 2 50 60"}},
        SharedCase{"ANewListInBoth", "new.txt", "new.txt", {"new.txt 4 70 80 71 81", "old.txt 2 50 60"}},
        // Both cut the long name at the record's 100 bytes and meet in one record.
        SharedCase{"NameCutAtAHundredBytes",
                   "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
                   "nnnnnnnnnnnnnnnnnnnnnnnnnnn.txt",
                   "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
                   "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn.txt",
                   {kHundred + " 4 70 80 71 81", "old.txt 2 50 60"}}),
    [](const testing::TestParamInfo<SharedCase>& info) { return std::string(info.param.name); });

// The mode of a lesson counts the lessons the other trainer finished since this one started.
TEST_F(SharedProgressTest, LessonModeCountsTheOtherTrainersLessons) {
    // Three lessons are not above the threshold of 3, so the first trainer's own picture would
    // give a training lesson. The other's fourth lesson, brought in by the refresh, makes it an
    // exam.
    writeFile(path(), recordBytes("l.txt", 3, {1, 2, 3}));
    ProgressStore first = loaded(path());
    ProgressStore second = loaded(path());
    finishLesson(second, QStringLiteral("/l.txt"), 4);
    second.saveProgress(path());
    first.refreshProgress(path());
    first.selectProgress(QStringLiteral("/l.txt"), m_examAfter);
    EXPECT_TRUE(first.examMode());
    EXPECT_EQ(first.currentProgress()->lessons, 4);
}

// With nothing new a save writes what the last one wrote; with the file changed between two saves the
// change stays, and so do this trainer's records.
TEST_F(SharedProgressTest, FileChangedBetweenTwoSavesKeepsTheChange) {
    writeFile(path(), recordBytes("A", 1, {10}) + recordBytes("B", 0, {}));
    ProgressStore store = loaded(path());
    finishLesson(store, QStringLiteral("/C"), 30);
    store.saveProgress(path());
    const QByteArray first = readFile(path());
    EXPECT_EQ(namesInFile(first), (std::vector<std::string>{"C", "B", "A"}));
    store.saveProgress(path());
    EXPECT_EQ(readFile(path()), first) << "a second save with nothing new";

    // Puts D where C stood, keeps B and A, and adds a C with another score at the end. The store
    // still holds its own C with 30, but that lesson was saved before: applying it again would
    // count it twice, and writing the store's records would lose D.
    const QByteArray changed = recordBytes("D", 1, {40}) + first.mid(112) + recordBytes("C", 1, {99});
    writeFile(path(), changed);
    store.saveProgress(path());
    EXPECT_EQ(readFile(path()), changed);
}

// No trainer removes the file (a save replaces it in one step), so a file that is gone was removed by hand:
// the run's records are written whole, as before there was a merge, and nothing it read is lost.
TEST_F(SharedProgressTest, FileRemovedByHandIsWrittenWhole) {
    writeFile(path(), recordBytes("A", 1, {10}) + recordBytes("B", 0, {}));
    ProgressStore store = loaded(path());
    finishLesson(store, QStringLiteral("/C"), 30);
    // Removed after the lesson's refresh, so the save is the first to find it missing.
    ASSERT_TRUE(QFile::remove(path()));
    store.saveProgress(path());
    EXPECT_EQ(namesInFile(readFile(path())), (std::vector<std::string>{"C", "B", "A"}));
}

// A lock file that stands in the way of every lock leaves the save as it always was: this trainer's
// records, written from the head.
TEST_F(SharedProgressTest, FolderInTheLockFilesPlaceSavesWithoutMerging) {
    writeFile(path(), recordBytes("A", 0, {}));
    ProgressStore store = loaded(path());
    // The lock file would have this name, and a folder in its place can't be opened as a file.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("kelo.set.lock")));
    writeFile(path(), recordBytes("other", 0, {}));
    finishLesson(store, QStringLiteral("/B"), 50);
    store.saveProgress(path());
    // The record named other was put in the file after the load and is not taken over, which shows
    // that no merge took place.
    EXPECT_EQ(namesInFile(readFile(path())), (std::vector<std::string>{"B", "A"}));
}

// A trainer that cannot read the file at its save writes nothing over it.
TEST_F(SharedProgressTest, FileThatCannotBeReadAtTheSaveIsKept) {
    writeFile(path(), recordBytes("A", 0, {}));
    ProgressStore store = loaded(path());
    finishLesson(store, QStringLiteral("/B"), 50);
    const QByteArray other = recordBytes("other", 3, {1, 2, 3});
    writeFile(path(), other);
    // Closed to reading only after the lesson's refresh, so the save is the step that meets the
    // unreadable file. It may still be written, so permissions alone would not stop an overwrite.
    QFile::setPermissions(path(), QFile::WriteOwner | QFile::WriteOther);
    {
        test::Unprivileged user;
        EXPECT_THROW(store.saveProgress(path()), IoError);
    }
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(readFile(path()), other);
}

// A child process that holds the progress lock until it is killed; killed, it leaves the lock file of a
// process that is gone.
class LockHolder {
public:
    // Forks a child that takes the lock and reports over a pipe whether it got it. The parent
    // waits for that one byte, so once the constructor returns the child has already tried for the
    // lock and held() is final.
    explicit LockHolder(const QString& progressPath) {
        int ready[2];
        if (::pipe(ready) != 0) {
            throw std::runtime_error("pipe");
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            // A lock in this process would belong to a live program for the whole test. In the
            // child it can be left behind: SIGKILL runs no destructors, so the lock file stays.
            ProgressLock lock(progressPath);
            const char held = lock.state() == ProgressLock::State::Held ? 'y' : 'n';
            [[maybe_unused]] const ssize_t written = ::write(ready[1], &held, 1);
            // pause returns after a handled signal, hence the loop. The child must not leave the
            // constructor, or it would run the rest of the tests a second time.
            for (;;) {
                ::pause();
            }
        }
        char held = 'n';
        [[maybe_unused]] const ssize_t got = ::read(ready[0], &held, 1);
        ::close(ready[0]);
        ::close(ready[1]);
        m_held = held == 'y';
    }
    ~LockHolder() { kill(); }
    // A copy would have the same process id, and both destructors would try to kill it.
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool held() const { return m_held; }
    // Can be called more than once, by a test and then by the destructor, since the id is cleared.
    // Waiting for the child matters: until then a killed process still has its id and can look
    // alive.
    void kill() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
    bool m_held = false;
};

TEST_F(SharedProgressTest, LockOfALiveTrainerWaitsAndOneOfADeadOneIsTakenOver) {
    ProgressStore store;
    finishLesson(store, QStringLiteral("/A"), 50);
    LockHolder holder(path());
    ASSERT_TRUE(holder.held());
    try {
        store.saveProgress(path());
        ADD_FAILURE() << "saved under another trainer's lock";
    } catch (const IoError& error) {
        // The error names the progress file, which the user knows, and not the lock file.
        EXPECT_EQ(error.path(), path());
    }
    // The refused save has written nothing, not even an empty file.
    EXPECT_FALSE(QFile::exists(path()));

    holder.kill();
    ASSERT_TRUE(QFile::exists(progressLockPath(path()))) << "the dead trainer's lock stays behind";
    // The same store tries again. The lock's owner no longer exists, so the lock is taken over,
    // and the lesson the first attempt could not write is still in the store.
    store.saveProgress(path());
    EXPECT_EQ(describe(readFile(path())), "A 1 50") << "the waiting lesson";
    // A finished save takes its lock file away, including one it took over.
    EXPECT_FALSE(QFile::exists(progressLockPath(path())));
}

// The trailing separator lets callers append a file name directly, as the second check does with
// this test program's own name.
TEST(ExeFolderTest, IsThisProgramsFolderWithATrailingSeparator) {
    const QString folder = exeFolder();
    ASSERT_TRUE(folder.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("progress_tests")));
}

} // namespace
} // namespace kelo
