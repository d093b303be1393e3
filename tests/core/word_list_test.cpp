/*
 * Checks how the bytes of a word list become entries, a fault report or an exception. The tests
 * write bytes to a temporary file or take a fixture, and loadWordList returns either a list or its
 * first fault. loadInto turns that into a filled list or one more report, while an IoError for a
 * path that cannot be read as a regular file passes straight through it. Tables hold the accepted
 * forms, the faults with their exact Russian reports, and the kinds of path that are refused; the
 * remaining tests build input that does not fit a table of C strings.
 */
#include "lesson/word_list.h"

#include "support/io_error.h"
#include "text/word_chars.h"
#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kelo {
namespace {

// The fault reports of the loads it has seen.
struct FaultReports {
    // Reports are added and never cleared, so the size shows how many faulty loads this object has
    // seen.
    std::vector<std::string> messages;
};

// Loads into `list`; a faulty list leaves `list` as it was and adds its report.
bool loadInto(const QString& path, WordList& list, FaultReports& reports) {
    // An IoError leaves from here, before the list or the reports are touched.
    LoadedList loaded = loadWordList(path);
    if (!loaded) {
        reports.messages.push_back(loaded.fault().report().toStdString());
        return false;
    }
    list = std::move(loaded).value();
    return true;
}

// Holds copies of the four texts, so results from two lists can be compared with one ==.
struct Entry {
    std::string phrase, translation, note1, note2;
    bool operator==(const Entry&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints readable columns when a comparison
// fails.
void PrintTo(const Entry& e, std::ostream* os) {
    *os << "{" << e.phrase << "|" << e.translation << "|" << e.note1 << "|" << e.note2 << "}";
}

// Entries newest first, as the list holds them.
std::vector<Entry> entries(const WordList& list) {
    std::vector<Entry> entries;
    for (std::int32_t i = 0; i < list.count(); ++i) {
        const WordEntry& node = list.entry(i);
        entries.push_back({std::string(node.phrase()), std::string(node.translation()),
                           std::string(node.note1()), std::string(node.note2())});
    }
    return entries;
}

class WordListTest : public ::testing::Test {
protected:
    // Every call writes the same file name, so a second load in one test replaces the first file.
    bool load(const QByteArray& bytes) {
        const QString path = m_dir.filePath(QStringLiteral("list.txt"));
        test::writeFile(path, bytes);
        return loadInto(path, m_list, m_sink);
    }

    QTemporaryDir m_dir;
    // Starts empty, which is why the tests for faults and refusals can take an empty list as proof
    // that nothing was stored.
    WordList m_list;
    FaultReports m_sink;
};

// The bytes end at the first NUL, so content with a NUL inside needs a QByteArray of explicit
// length instead of a case here.
struct LoadCase {
    const char* name;
    const char* bytes;              // Windows-1251 content written with escapes
    std::vector<Entry> newestFirst; // UTF-8, as the list holds its entries
};

class LoadSoundTest : public WordListTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadSoundTest, LoadsEntriesNewestFirst) {
    const LoadCase& c = GetParam();
    ASSERT_TRUE(load(QByteArray(c.bytes)));
    EXPECT_TRUE(m_sink.messages.empty());
    EXPECT_EQ(m_list.count(), static_cast<std::int32_t>(c.newestFirst.size()));
    EXPECT_EQ(entries(m_list), c.newestFirst);
}

// Carriage returns vanish before the line is judged: "a\r\tb\rc\r" is read as "a\tbc", and
// "\r;comment" is a comment because the semicolon then comes first. After a space the semicolon
// belongs to the word. One closing tab is allowed once there are two columns. Code 26 ends the
// file, so the "#garbage" behind it is no fault. A fifth column is read but not kept.
INSTANTIATE_TEST_SUITE_P(
    Rules, LoadSoundTest,
    ::testing::Values(
        LoadCase{"EmptyFile", "", {}}, LoadCase{"CommentsOnly", ";one\n;two", {}},
        LoadCase{"TwoColumns", "a\tb", {{"a", "b", "", ""}}},
        LoadCase{"FifthColumnValidatedNotKept", "a\tb\tc\td\te", {{"a", "b", "c", "d"}}},
        LoadCase{"OneClosingTab", "a\tb\t\nc\td\te\t", {{"c", "d", "e", ""}, {"a", "b", "", ""}}},
        LoadCase{"SpacesBelongToValues", "a \t b", {{"a ", " b", "", ""}}},
        LoadCase{"SemicolonInsideOrAfterSpace", " ;\tx;y", {{" ;", "x;y", "", ""}}},
        LoadCase{"FinalLineEndOpensNoLine", "a\tb\n", {{"a", "b", "", ""}}},
        LoadCase{"CrLfLikeLf", "a\tb\r\nc\td\r\n", {{"c", "d", "", ""}, {"a", "b", "", ""}}},
        LoadCase{"LoneCrIsDropped", "a\r\tb\rc\r", {{"a", "bc", "", ""}}},
        LoadCase{"LoneCrBeforeSemicolonLeavesAComment", "\r;comment\n\r\r;c\r\nx\ty", {{"x", "y", "", ""}}},
        LoadCase{"Code26EndsTheFile", "a\tb\n\x1a\n\n#garbage", {{"a", "b", "", ""}}},
        LoadCase{"Code26MidLine", "a\tb\x1a#", {{"a", "b", "", ""}}}, LoadCase{"OnlyCode26", "\x1a\x1a", {}},
        LoadCase{"CyrillicAndYo", "\xa8\xb8\xc0\xff\t\xe0", {{"ЁёАя", "а", "", ""}}},
        LoadCase{"LastLineComesFirst",
                 "1\ta\n;c\n2\tb\n3\tc",
                 {{"3", "c", "", ""}, {"2", "b", "", ""}, {"1", "a", "", ""}}}),
    [](const auto& info) { return info.param.name; });

// The report is compared whole, so its wording, line and position are all fixed by the case.
struct FaultCase {
    const char* name;
    const char* bytes;
    const char* report; // UTF-8
};

class LoadFaultTest : public WordListTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(LoadFaultTest, ReportsTheFirstFaultOnceAndDropsTheList) {
    const FaultCase& c = GetParam();
    EXPECT_FALSE(load(QByteArray(c.bytes)));
    // Fatal, because the next line reads the first message.
    ASSERT_EQ(m_sink.messages.size(), 1u);
    EXPECT_EQ(m_sink.messages[0], c.report);
    EXPECT_TRUE(m_list.empty());
}

// Lines and positions count from 1. "a#\tb" fails at 2, on the bad character, but "a\t#b" fails at
// 3 as an empty word, since its column ends before it has begun. A missing translation is reported
// just past the end: "a" gives 2, and three spaces, which count as a word, give 4. Dropped
// carriage returns take no position, so "a\rb#\tc" fails at 3. Comment lines do count as lines.
INSTANTIATE_TEST_SUITE_P(
    Faults, LoadFaultTest,
    ::testing::Values(
        FaultCase{"TwoClosingTabs", "a\tb\t\t", "Ошибка в 1 строке 5 позиции: Слово не может быть пустым"},
        FaultCase{"EmptyMiddleColumn", "a\t\tc", "Ошибка в 1 строке 3 позиции: Слово не может быть пустым"},
        FaultCase{"LeadingTab", "\ta\tb", "Ошибка в 1 строке 1 позиции: Слово не может быть пустым"},
        FaultCase{"BadCharEndsRun", "a#\tb", "Ошибка в 1 строке 2 позиции: Недопустимый символ"},
        FaultCase{"BadCharStartsColumn", "a\t#b", "Ошибка в 1 строке 3 позиции: Слово не может быть пустым"},
        FaultCase{"SingleColumn", "a", "Ошибка в 1 строке 2 позиции: Должен быть написан перевод слова"},
        FaultCase{"SingleColumnAndTab", "a\t",
                  "Ошибка в 1 строке 3 позиции: Должен быть написан перевод слова"},
        FaultCase{"ThreeSpaces", "   ", "Ошибка в 1 строке 4 позиции: Должен быть написан перевод слова"},
        FaultCase{"EmptyLine", "a\tb\n\nc\td",
                  "Ошибка в 2 строке 1 позиции: Должен быть написан перевод слова"},
        FaultCase{"ExtraLineEndAtTheEnd", "a\tb\n\n",
                  "Ошибка в 2 строке 1 позиции: Должен быть написан перевод слова"},
        FaultCase{"FirstFaultOfTheLine", "abc#", "Ошибка в 1 строке 4 позиции: Недопустимый символ"},
        FaultCase{"ColonAtTheEnd", "a\tb:", "Ошибка в 1 строке 4 позиции: Недопустимый символ"},
        FaultCase{"CommentsAreCounted", ";c\na\tb\nx",
                  "Ошибка в 3 строке 2 позиции: Должен быть написан перевод слова"},
        FaultCase{"CrLfLineNumbers", "a\tb\r\nc\td\r\ne#\tf\r\n",
                  "Ошибка в 3 строке 2 позиции: Недопустимый символ"},
        FaultCase{"PositionAfterDroppedCr", "a\rb#\tc", "Ошибка в 1 строке 3 позиции: Недопустимый символ"},
        FaultCase{"LoneCrsAloneLeaveAnEmptyLine", "a\tb\n\r\r\nc\td",
                  "Ошибка в 2 строке 1 позиции: Должен быть написан перевод слова"},
        FaultCase{"LaterLinesAreNotRead", "x\ny",
                  "Ошибка в 1 строке 2 позиции: Должен быть написан перевод слова"}),
    [](const auto& info) { return info.param.name; });

TEST(WordCharTest, HoldsExactlyTheWordCharacters) {
    std::string words;
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end.
    for (int c = 0; c < 256; ++c) {
        if (isWordChar(static_cast<unsigned char>(c))) {
            words.push_back(static_cast<char>(c));
        }
    }
    // Listed in ascending byte order, the order in which the loop above collects them; any other
    // order would fail the comparison. Characters such as #, :, < and @ are left out.
    std::string expected = " !\"'()*+,-./0123456789;=?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
    // Ё and ё stand apart from the other Russian letters in Windows-1251, which fill 192 to 255.
    expected += "\xa8\xb8";
    for (int c = 192; c < 256; ++c) {
        expected.push_back(static_cast<char>(c));
    }
    // 78 ASCII characters, 2 for Ё and ё, and 64 further letters.
    EXPECT_EQ(words.size(), 144u);
    EXPECT_EQ(words, expected);
}

TEST_F(WordListTest, NulInsideALineIsNotAWordCharacter) {
    // The length is given because the constructor would otherwise stop at the NUL and load the
    // single word "a", which fails with another report.
    EXPECT_FALSE(load(QByteArray("a\0\tb", 4)));
    ASSERT_EQ(m_sink.messages.size(), 1u);
    EXPECT_EQ(m_sink.messages[0], "Ошибка в 1 строке 2 позиции: Недопустимый символ");
}

TEST_F(WordListTest, ShippedFixturesLoadAlikeWhateverTheLineEnds) {
    const QString data = QStringLiteral(KELO_TEST_DATA "/wordlists/");
    WordList crlf;
    WordList lf;
    ASSERT_TRUE(loadInto(data + QStringLiteral("crlf.txt"), crlf, m_sink));
    ASSERT_TRUE(loadInto(data + QStringLiteral("lf.txt"), lf, m_sink));
    EXPECT_EQ(entries(crlf), entries(lf));
    // The last entry is the file's first line. Comparing the two loads with each other cannot show
    // that the text was decoded correctly, so one entry is checked by value. The outer parentheses
    // keep the macro from splitting the braces at their commas.
    EXPECT_EQ(entries(lf).back(), (Entry{"cat", "кошка", "animal", ""}));
}

// The mark makes the file UTF-8, so the code page's letters behind it are bytes that are no UTF-8.
TEST_F(WordListTest, ByteOrderMarkBeforeCodePageLettersFailsAtTheFirstOfThem) {
    EXPECT_FALSE(loadInto(QStringLiteral(KELO_TEST_DATA "/wordlists/bom.txt"), m_list, m_sink));
    ASSERT_EQ(m_sink.messages.size(), 1u);
    EXPECT_EQ(m_sink.messages[0], "Ошибка в 1 строке 5 позиции: Недопустимый символ");
}

TEST_F(WordListTest, FaultIsFoundOnWhicheverLineItStands) {
    for (int faultyLine = 1; faultyLine <= 4; ++faultyLine) {
        QByteArray bytes;
        for (int line = 1; line <= 4; ++line) {
            // "bad" has no tab and so no translation, while the other lines are valid.
            bytes += line == faultyLine ? "bad\n" : "w\tt\n";
        }
        const QString path = m_dir.filePath(QStringLiteral("list.txt"));
        test::writeFile(path, bytes);
        // Called directly because loadInto keeps only the report's text and this test needs the
        // line number.
        const LoadedList loaded = loadWordList(path);
        ASSERT_FALSE(loaded.hasValue()) << "fault at line " << faultyLine;
        EXPECT_EQ(loaded.fault().line, faultyLine);
    }
}

TEST_F(WordListTest, VeryLongLineIsJustALine) {
    // The phrase alone is 20 million bytes, so a fixed line buffer or a low limit on line length
    // would show here.
    QByteArray line(20'000'000, 'a');
    line += "\tb";
    ASSERT_TRUE(load(line));
    ASSERT_EQ(m_list.count(), 1);
    EXPECT_EQ(m_list.entry(0).phrase().size(), 20'000'000u);
}

TEST_F(WordListTest, FileThatCannotBeOpenedIsAnIoError) {
    // These failures have no line or position to name, so they arrive as an exception and not as a
    // fault in the result.
    EXPECT_THROW(loadWordList(m_dir.filePath(QStringLiteral("missing.txt"))), IoError);
    EXPECT_THROW(loadWordList(m_dir.path()), IoError) << "a folder";
}

struct NotAFileCase {
    const char* name;
    const char* kind; // what the refusal calls it
    // Called in the test body, because the temporary folder it needs does not exist yet when the
    // cases are registered.
    std::function<QString(const QTemporaryDir&)> make;
};

class NotAFileTest : public WordListTest, public ::testing::WithParamInterface<NotAFileCase> {};

// Anything but a regular file is refused before a byte is read: a pipe would wait for a writer for ever,
// a device would be read until the size limit.
TEST_P(NotAFileTest, IsRefusedAtOnceAndNamed) {
    const QString path = GetParam().make(m_dir);
    // Stays empty if nothing is thrown, so the check for the kind below also fails when the path
    // is accepted.
    QString refusal;
    // A plain call that waited on the pipe would hang the whole run; here the delay is meant to
    // show as a false result.
    const bool quick = test::returnsAtOnce(
        [&] {
            try {
                loadInto(path, m_list, m_sink);
            } catch (const IoError& error) {
                refusal = error.systemText();
            }
        },
        path);
    EXPECT_TRUE(quick);
    EXPECT_TRUE(refusal.contains(QString::fromUtf8(GetParam().kind))) << refusal.toStdString();
    EXPECT_TRUE(m_list.empty());
    // A refusal concerns the path and not the list's content, so it must not appear as a fault
    // report too.
    EXPECT_TRUE(m_sink.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotAFileTest,
    ::testing::Values(NotAFileCase{"NamedPipe", "именованный канал",
                                   [](const QTemporaryDir& dir) {
                                       return test::makeFifo(dir.filePath(QStringLiteral("pipe.txt")));
                                   }},
                      NotAFileCase{"EndlessDevice", "устройство",
                                   [](const QTemporaryDir&) { return QStringLiteral("/dev/zero"); }},
                      NotAFileCase{"Folder", "папка", [](const QTemporaryDir& dir) { return dir.path(); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kelo
