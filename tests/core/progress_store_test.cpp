#include "core/progress_store.h"

#include "core/io_error.h"
#include "core/text_1251.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace kelo {
namespace {

using test::ReadFile;
using test::WriteFile;

QByteArray RecordBytes(const std::string& name, std::uint8_t lessons, std::initializer_list<int> scores) {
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

std::vector<std::string> NamesFromHead(const ProgressStore& store) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < store.Count(); ++i) {
        names.emplace_back(store.Record(i).ListName());
    }
    return names;
}

std::vector<std::string> NamesInFile(const QByteArray& bytes) {
    std::vector<std::string> names;
    for (qsizetype at = 0; at + 112 <= bytes.size(); at += 112) {
        names.emplace_back(bytes.constData() + at + 1, static_cast<std::size_t>(bytes[at]));
    }
    return names;
}

class ProgressStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const QString& name = QStringLiteral("kelo.set")) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    ProgressStore m_store;
    Options m_options;
};

TEST_F(ProgressStoreTest, NewRecordIsSavedAsExactly112BytesZeroButItsName) {
    m_store.SelectProgress(QStringLiteral("/home/user/lists/abc.txt"), m_options);
    m_store.SaveProgress(Path());
    EXPECT_EQ(ReadFile(Path()), RecordBytes("abc.txt", 0, {}));
}

TEST_F(ProgressStoreTest, LoadReversesTheFileAndSaveWritesFromTheHead) {
    WriteFile(Path(), RecordBytes("A", 1, {10}) + RecordBytes("B", 2, {20, 30}) + RecordBytes("C", 0, {}));
    m_store.LoadProgress(Path());
    EXPECT_EQ(NamesFromHead(m_store), (std::vector<std::string>{"C", "B", "A"}));

    m_store.SaveProgress(Path());
    const QByteArray saved = ReadFile(Path());
    EXPECT_EQ(NamesInFile(saved), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(saved.mid(112, 112), RecordBytes("B", 2, {20, 30}));

    m_store.NewProgress("D");
    m_store.SaveProgress(Path());
    EXPECT_EQ(NamesInFile(ReadFile(Path())), (std::vector<std::string>{"D", "C", "B", "A"}));
}

TEST_F(ProgressStoreTest, IncompleteTailIsIgnoredAndGoneAfterSave) {
    WriteFile(Path(), RecordBytes("A", 0, {}) + RecordBytes("B", 0, {}) + RecordBytes("C", 0, {}) +
                          QByteArray(50, 'x'));
    m_store.LoadProgress(Path());
    EXPECT_EQ(m_store.Count(), 3u);
    m_store.SaveProgress(Path());
    EXPECT_EQ(ReadFile(Path()).size(), 336);
}

TEST_F(ProgressStoreTest, MissingFileOrFolderLoadsNothingAndSaveCreatesAnEmptyFile) {
    m_store.LoadProgress(Path());
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.set")));
    m_store.LoadProgress(Path(QStringLiteral("folder.set")));
    WriteFile(Path(QStringLiteral("empty.set")), {});
    m_store.LoadProgress(Path(QStringLiteral("empty.set")));
    EXPECT_EQ(m_store.Count(), 0u);

    m_store.SaveProgress(Path());
    ASSERT_TRUE(QFile::exists(Path()));
    EXPECT_EQ(ReadFile(Path()).size(), 0);
}

TEST_F(ProgressStoreTest, DuplicateNamesFindTheLaterRecordThenTheOtherAfterARun) {
    WriteFile(Path(), RecordBytes("same.txt", 1, {11}) + RecordBytes("same.txt", 2, {22, 23}));
    m_store.LoadProgress(Path());
    m_store.SelectProgress(QStringLiteral("/x/same.txt"), m_options);
    EXPECT_EQ(m_store.CurrentProgress()->Lessons, 2);
    m_store.SaveProgress(Path());

    ProgressStore nextRun;
    nextRun.LoadProgress(Path());
    nextRun.SelectProgress(QStringLiteral("/x/same.txt"), m_options);
    EXPECT_EQ(nextRun.CurrentProgress()->Lessons, 1);
}

TEST_F(ProgressStoreTest, ListsAreKnownByFileNameWithCaseAndAHundredBytes) {
    const QString hundred(100, QLatin1Char('n'));
    m_store.SelectProgress(QStringLiteral("/one/") + hundred, m_options);
    const tProgress* whole = m_store.CurrentProgress();
    EXPECT_EQ(whole->ListName(), hundred.toStdString());

    m_store.SelectProgress(QStringLiteral("/two/") + hundred + QStringLiteral("a.txt"), m_options);
    EXPECT_EQ(m_store.CurrentProgress(), whole) << "names cut to 100 bytes share a record";
    m_store.SelectProgress(QStringLiteral("/three/") + hundred + QStringLiteral("b.txt"), m_options);
    EXPECT_EQ(m_store.CurrentProgress(), whole);

    m_store.SelectProgress(QStringLiteral("/a/Words.txt"), m_options);
    const tProgress* upper = m_store.CurrentProgress();
    m_store.SelectProgress(QStringLiteral("/b/words.txt"), m_options);
    EXPECT_NE(m_store.CurrentProgress(), upper) << "letter case counts";
    m_store.SelectProgress(QStringLiteral("/c/Words.txt"), m_options);
    EXPECT_EQ(m_store.CurrentProgress(), upper) << "the folder does not";
    EXPECT_EQ(m_store.Count(), 3u);
}

TEST(ListNameOfTest, KeepsTheNameAfterTheLastSeparatorInTheCodePage) {
    EXPECT_EQ(ListNameOf(QStringLiteral("/home/u/слова.txt")), Utf8To1251("слова.txt"));
    EXPECT_EQ(ListNameOf(QStringLiteral("plain.txt")), "plain.txt");
    EXPECT_EQ(ListNameOf(QStringLiteral("/x/a\u4e2d.txt")), std::string("a") + kUnmappableByte + ".txt");
    // A multi-byte character near the cut cannot leave half a character: every character is one byte.
    EXPECT_EQ(ListNameOf(QStringLiteral("/") + QString(150, QChar(0x0416))).size(), 100u);
}

struct ModeCase {
    const char* name;
    std::int32_t examAfter;
    std::uint8_t lessons;
    bool exam;
};

class ExamModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ExamModeTest, DecidedFromRecordedLessons) {
    const ModeCase& c = GetParam();
    ProgressStore store;
    Options options;
    options.ExamAfter = c.examAfter;
    store.NewProgress("list.txt");
    for (int i = 0; i < c.lessons; ++i) {
        store.SelectProgress(QStringLiteral("list.txt"), options);
        store.AppendScore(50);
    }
    store.SelectProgress(QStringLiteral("list.txt"), options);
    EXPECT_EQ(store.ExamMode(), c.exam);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, ExamModeTest,
                         ::testing::Values(ModeCase{"DefaultFourthLessonTrains", 3, 3, false},
                                           ModeCase{"DefaultFifthLessonExamines", 3, 4, true},
                                           ModeCase{"TenNeverExamines", 10, 10, false},
                                           ModeCase{"ZeroExaminesAfterOne", 0, 1, true},
                                           ModeCase{"NegativeExaminesANewList", -1, 0, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ProgressStoreTest, ModeIsDecidedOnlyWhenAListIsOpened) {
    m_options.ExamAfter = 0;
    m_store.SelectProgress(QStringLiteral("l.txt"), m_options);
    m_store.AppendScore(90);
    EXPECT_FALSE(m_store.ExamMode());
}

TEST_F(ProgressStoreTest, OnlyTheFirstTenScoresAreKept) {
    m_store.SelectProgress(QStringLiteral("l.txt"), m_options);
    for (int lesson = 1; lesson <= 11; ++lesson) {
        m_store.AppendScore(lesson * 5);
    }
    const tProgress& record = *m_store.CurrentProgress();
    EXPECT_EQ(record.Lessons, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(record.Scores[i], (i + 1) * 5);
    }
}

TEST_F(ProgressStoreTest, DamagedRecordsAreKeptAsReadAndNeverReachOutside) {
    QByteArray damaged = RecordBytes(std::string(100, 'q'), 255, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    damaged[0] = static_cast<char>(200);
    WriteFile(Path(), damaged);
    m_store.LoadProgress(Path());
    const tProgress& record = m_store.Record(0);
    EXPECT_EQ(record.ListName().size(), 100u);
    EXPECT_EQ(record.ScoreCount(), 10u);

    m_store.SaveProgress(Path());
    EXPECT_EQ(ReadFile(Path()), damaged) << "bytes are written back as read";

    m_store.SelectProgress(QString(100, QLatin1Char('q')), m_options);
    ASSERT_EQ(m_store.CurrentProgress(), &record);
    EXPECT_TRUE(m_store.ExamMode());
    m_store.AppendScore(77);
    EXPECT_EQ(record.Lessons, 10) << "a full count does not wrap round to 0";
    EXPECT_EQ(record.Scores[0], 1);
}

class ProgressFailureTest : public ProgressStoreTest {
protected:
    void SetUp() override {
        ProgressStoreTest::SetUp();
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
        m_old = RecordBytes("old.txt", 1, {42});
        WriteFile(Path(), m_old);
        m_store.SelectProgress(QStringLiteral("new.txt"), m_options);
    }
    QByteArray m_old;
};

TEST_F(ProgressFailureTest, SaveIntoAFolderThatCannotBeWrittenKeepsTheOldFile) {
    QFile::setPermissions(m_dir.path(),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    {
        test::Unprivileged user;
        EXPECT_THROW(m_store.SaveProgress(Path()), IoError);
    }
    EXPECT_EQ(ReadFile(Path()), m_old);
}

TEST_F(ProgressFailureTest, SaveOverAFileTheUserMayNotWriteFailsAndKeepsIt) {
    QFile::setPermissions(Path(), QFile::ReadOwner | QFile::ReadOther);
    {
        test::Unprivileged user;
        EXPECT_THROW(m_store.SaveProgress(Path()), IoError);
    }
    EXPECT_EQ(ReadFile(Path()), m_old);
}

TEST_F(ProgressFailureTest, SaveThatFailsHalfWayKeepsTheOldFile) {
    for (int i = 0; i < 50; ++i) {
        m_store.NewProgress("filler" + std::to_string(i));
    }
    {
        test::FileSizeLimit limit(1000);
        EXPECT_THROW(m_store.SaveProgress(Path()), IoError);
    }
    EXPECT_EQ(ReadFile(Path()), m_old);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kelo.set")})
        << "no half-written file is left behind";
}

TEST_F(ProgressFailureTest, ReadOnlyFileLoadsItsRecords) {
    QFile::setPermissions(Path(), QFile::ReadOwner | QFile::ReadOther);
    ProgressStore store;
    {
        test::Unprivileged user;
        store.LoadProgress(Path());
    }
    ASSERT_EQ(store.Count(), 1u);
    EXPECT_EQ(store.Record(0).ListName(), "old.txt");
}

TEST_F(ProgressFailureTest, UnreadableFileIsAnError) {
    QFile::setPermissions(Path(), QFile::WriteOwner);
    ProgressStore store;
    test::Unprivileged user;
    EXPECT_THROW(store.LoadProgress(Path()), IoError);
}

TEST(ExeFolderTest, IsThisProgramsFolderWithATrailingSeparator) {
    const QString folder = ExeFolder();
    ASSERT_TRUE(folder.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("progress_tests")));
}

} // namespace
} // namespace kelo
