#include "builder/list_document.h"
#include "builder/list_file.h"
#include "lesson/word_list.h"
#include "support/io_error.h"
#include "support/text_1251.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <variant>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelo {
namespace {

std::string cp(const char* utf8) {
    return utf8To1251(utf8);
}

Cell unicodeCell(const char* utf8) {
    return cellFromUnicode(QString::fromUtf8(utf8));
}

// The trainer's report for a faulty list, or an empty string when the list loads.
std::string trainerReport(const QString& path) {
    const LoadedList loaded = loadWordList(path);
    const auto* fault = std::get_if<ListFault>(&loaded);
    return fault == nullptr ? std::string() : fault->report();
}

} // namespace

void PrintTo(const Cell& cell, std::ostream* os) {
    *os << '"' << toUnicode(cell.text).toStdString() << '"';
    if (!cell.unheld.empty()) {
        *os << " unheld " << cell.unheld.size();
    }
}

void PrintTo(const ListRow& row, std::ostream* os) {
    *os << (row.kind == RowKind::Comment ? "comment{" : "entry{");
    for (const Cell& cell : row.cells) {
        PrintTo(cell, os);
        *os << ' ';
    }
    *os << '}';
}

namespace {

// Every byte is judged alike by the trainer's line parser and the builder's cell check.
TEST(SharedCharacterRules, CellCheckAgreesWithTheTrainersParser) {
    for (int c = 0; c < 256; ++c) {
        const char byte = static_cast<char>(c);
        if (byte == '\t') {
            continue;
        }
        std::string line = std::string("a\tx") + byte + "y";
        WordEntry entry;
        LineFault fault;
        const bool sound = parseLine(line.data(), line.size(), entry, fault);

        const ListRow row = entryRow("a", std::string("x") + byte + "y");
        const std::optional<CellFault> cellFaultFound = cellFault(row, Column::Translation);
        EXPECT_EQ(sound, !cellFaultFound.has_value()) << "code " << c;
        EXPECT_EQ(sound, isWordChar(static_cast<unsigned char>(c))) << "code " << c;
        if (cellFaultFound) {
            EXPECT_EQ(cellFaultFound->kind, CellFaultKind::BadChar) << "code " << c;
            EXPECT_EQ(cellFaultFound->position, 2u) << "code " << c;
            EXPECT_EQ(markedChars(row, Column::Translation), std::vector<std::size_t>{1}) << "code " << c;
        }
    }
}

struct CellCase {
    const char* name;
    ListRow row;
    Column column;
    std::optional<CellFaultKind> kind;
    std::size_t position;
};

class CellFaultTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellFaultTest, FindsTheFirstFaultOfTheCell) {
    const CellCase& c = GetParam();
    const std::optional<CellFault> fault = cellFault(c.row, c.column);
    ASSERT_EQ(fault.has_value(), c.kind.has_value());
    if (fault) {
        EXPECT_EQ(fault->kind, *c.kind);
        EXPECT_EQ(fault->position, c.position);
    }
}

ListRow withNote2Only() {
    return entryRow("a", "b", "", "d");
}

ListRow unheldTranslation() {
    ListRow row = entryRow("cafe", "");
    row.cell(Column::Translation) = unicodeCell("кафе ✓ да");
    return row;
}

ListRow unheldComment() {
    ListRow row = commentRow("");
    row.cell(Column::Phrase) = unicodeCell(";note ✓");
    return row;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CellFaultTest,
    ::testing::Values(
        CellCase{"SoundPhrase", entryRow("a b", "c"), Column::Phrase, std::nullopt, 0},
        CellCase{"EmptyPhrase", entryRow("", "c"), Column::Phrase, CellFaultKind::MissingWord, 0},
        CellCase{"EmptyTranslation", entryRow("a", ""), Column::Translation, CellFaultKind::MissingWord, 0},
        CellCase{"NotesMayBeEmpty", entryRow("a", "b"), Column::Note1, std::nullopt, 0},
        CellCase{"SecondNoteWithoutFirst", withNote2Only(), Column::Note1, CellFaultKind::NoteGap, 0},
        CellCase{"SecondNoteItselfIsSound", withNote2Only(), Column::Note2, std::nullopt, 0},
        CellCase{"PhraseMayNotStartAComment", entryRow(";a", "b"), Column::Phrase, CellFaultKind::CommentMark,
                 1},
        CellCase{"SemicolonAfterSpace", entryRow(" ;a", "b"), Column::Phrase, std::nullopt, 0},
        CellCase{"TranslationMayStartWithSemicolon", entryRow("a", ";b"), Column::Translation, std::nullopt,
                 0},
        CellCase{"SpacesOnlyAreAWord", entryRow("   ", "b"), Column::Phrase, std::nullopt, 0},
        CellCase{"Cyrillic", entryRow(cp("Ёжик"), cp("ёж")), Column::Phrase, std::nullopt, 0},
        CellCase{"HashInNote", entryRow("a", "b", "c#"), Column::Note1, CellFaultKind::BadChar, 2},
        CellCase{"TabInCell", entryRow("a\tb", "c"), Column::Phrase, CellFaultKind::BadChar, 2},
        CellCase{"CharacterTheCodePageCannotHold", unheldTranslation(), Column::Translation,
                 CellFaultKind::UnheldChar, 6},
        CellCase{"StandInByteFromAFileIsNoWordChar", entryRow("a", "b\x98"), Column::Translation,
                 CellFaultKind::BadChar, 2},
        CellCase{"CommentMayHoldAnyPrintable", commentRow(";# {x} | 100%\tok"), Column::Phrase, std::nullopt,
                 0},
        CellCase{"CommentMustStartWithSemicolon", commentRow(" ;x"), Column::Phrase,
                 CellFaultKind::NotAComment, 0},
        CellCase{"CommentWithLineBreak", commentRow(";a\rb"), Column::Phrase, CellFaultKind::BadChar, 3},
        CellCase{"CommentWithUnheldChar", unheldComment(), Column::Phrase, CellFaultKind::UnheldChar, 7}),
    [](const auto& info) { return info.param.name; });

TEST(CellText, UnheldCharactersSurviveTheRoundTripToTheWindow) {
    const QString typed = QStringLiteral("ко✓фе 😀 ok");
    const Cell cell = cellFromUnicode(typed);
    EXPECT_EQ(cell.unheld, (std::u32string{U'✓', U'😀'}));
    EXPECT_EQ(cellToUnicode(cell), typed);
    const ListRow row = entryRow("a", std::string(cell.text));
    EXPECT_EQ(cellToUnicode(row.cell(Column::Translation)), QStringLiteral("ко\uFFFDфе \uFFFD ok"));
}

struct TypedCase {
    const char* name;
    const char* typed;
    RowKind kind;
    const char* kept;
    std::optional<char32_t> refused;
    bool unheld;
};

class TypedTextTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedTextTest, KeepsWhatACellMayHold) {
    const TypedCase& c = GetParam();
    const TypedText result = keepCellChars(QString::fromUtf8(c.typed), c.kind);
    EXPECT_EQ(result.kept, QString::fromUtf8(c.kept));
    EXPECT_EQ(result.refused, c.refused);
    EXPECT_EQ(result.refusedUnheld, c.unheld);
}

INSTANTIATE_TEST_SUITE_P(
    Typing, TypedTextTest,
    ::testing::Values(TypedCase{"WordCharacters", "Ёлка, ёж!", RowKind::Entry, "Ёлка, ёж!", std::nullopt,
                                false},
                      TypedCase{"NoWordCharacter", "a#b:c", RowKind::Entry, "abc", U'#', false},
                      TypedCase{"HeldButNoWordCharacter", "a€", RowKind::Entry, "a", U'€', false},
                      TypedCase{"CodePageCannotHold", "café#", RowKind::Entry, "caf", U'é', true},
                      TypedCase{"TabInAnEntry", "a	b", RowKind::Entry, "ab", U'	', false},
                      TypedCase{"CommentTakesAnyPrintable", ";# 100% {x}", RowKind::Comment, ";# 100% {x}",
                                std::nullopt, false},
                      TypedCase{"CommentRefusesUnheld", ";a✓", RowKind::Comment, ";a", U'✓', true}),
    [](const auto& info) { return info.param.name; });

TEST(ListDocumentTest, CountsEntriesAndRepeatedPhrasesThroughEveryChange) {
    ListDocument document;
    document.appendRow(entryRow("cat", "кошка"));
    document.appendRow(commentRow(";animals"));
    document.appendRow(entryRow("dog", "собака"));
    document.insertRows(1, {entryRow("cat", "кот"), entryRow("cow", "корова")});
    EXPECT_EQ(document.rowCount(), 5u);
    EXPECT_EQ(document.entryCount(), 4u);
    EXPECT_TRUE(document.isRepeatedPhrase(0));
    EXPECT_TRUE(document.isRepeatedPhrase(1));
    EXPECT_FALSE(document.isRepeatedPhrase(2));
    EXPECT_FALSE(document.isRepeatedPhrase(3));

    document.setCell(1, Column::Phrase, Cell{"kitten", {}});
    EXPECT_FALSE(document.isRepeatedPhrase(0));
    EXPECT_EQ(document.phraseCount("kitten"), 1u);
    document.setCell(4, Column::Phrase, Cell{"cow", {}});
    EXPECT_TRUE(document.isRepeatedPhrase(2));

    const std::vector<ListRow> taken = document.takeRows(2, 2);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].kind, RowKind::Comment);
    EXPECT_EQ(document.entryCount(), 3u);
    EXPECT_FALSE(document.isRepeatedPhrase(2));
    EXPECT_EQ(document.phraseCount("cow"), 1u);
}

TEST(ListDocumentTest, ListsTheFirstFaultsInReadingOrder) {
    ListDocument document;
    document.appendRow(entryRow("ok", "ok"));
    document.appendRow(entryRow("a#", ""));
    document.appendRow(commentRow("no mark"));
    document.appendRow(entryRow(";x", "y"));
    const std::vector<FaultPlace> all = document.faults(10);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].row, 1u);
    EXPECT_EQ(all[0].column, Column::Phrase);
    EXPECT_EQ(all[0].fault.kind, CellFaultKind::BadChar);
    EXPECT_EQ(all[1].column, Column::Translation);
    EXPECT_EQ(all[2].fault.kind, CellFaultKind::NotAComment);
    EXPECT_EQ(all[3].fault.kind, CellFaultKind::CommentMark);
    EXPECT_EQ(document.faults(2).size(), 2u);
}

TEST(ListWriter, WritesWindows1251WithCrLfAndNoEmptyTrailingColumns) {
    ListDocument document;
    document.appendRow(commentRow(cp(";Животные")));
    document.appendRow(entryRow("cat", cp("кошка")));
    document.appendRow(entryRow("dog", cp("пёс"), cp("разг.")));
    document.appendRow(entryRow(" a ", " b ", "c", "d"));
    EXPECT_EQ(writeList(document), cp(";Животные\r\ncat\tкошка\r\ndog\tпёс\tразг.\r\n a \t b \tc\td\r\n"));
    EXPECT_EQ(writeList(ListDocument()), "");
}

class ListFileTest : public ::testing::Test {
protected:
    QString path(const char* name = "list.txt") const { return m_dir.filePath(QLatin1String(name)); }
    QTemporaryDir m_dir;
};

TEST_F(ListFileTest, SaveReplacesAnExistingFile) {
    test::writeFile(path(), QByteArray("old\tcontent that is longer than the new one\n"));
    ListDocument document;
    document.appendRow(entryRow("a", "b"));
    saveList(path(), document);
    EXPECT_EQ(test::readFile(path()), QByteArray("a\tb\r\n"));
}

TEST_F(ListFileTest, SaveRefusesAFaultyTableAndLeavesTheFile) {
    test::writeFile(path(), QByteArray("keep\tme\r\n"));
    ListDocument document;
    document.appendRow(entryRow("a", ""));
    EXPECT_THROW(saveList(path(), document), std::invalid_argument);
    EXPECT_EQ(test::readFile(path()), QByteArray("keep\tme\r\n"));
}

TEST_F(ListFileTest, FailedSaveSaysWhyAndKeepsTheOldFile) {
    test::writeFile(path(), QByteArray("keep\tme\r\n"));
    ListDocument document;
    document.appendRow(entryRow("a", "b"));
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        test::Unprivileged user;
        try {
            saveList(path(), document);
            ADD_FAILURE() << "a save into a read-only folder succeeded";
        } catch (const IoError& error) {
            EXPECT_EQ(error.path(), path());
            EXPECT_FALSE(error.systemText().isEmpty());
        }
    }
    QFile::setPermissions(m_dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(test::readFile(path()), QByteArray("keep\tme\r\n"));
}

TEST_F(ListFileTest, FailedWriteHalfWayKeepsTheOldFile) {
    test::writeFile(path(), QByteArray("keep\tme\r\n"));
    ListDocument document;
    for (int i = 0; i < 2000; ++i) {
        document.appendRow(entryRow("word" + std::to_string(i), "translation"));
    }
    {
        test::FileSizeLimit limit(4096);
        EXPECT_THROW(saveList(path(), document), IoError);
        try {
            saveList(path(), document);
        } catch (const IoError& error) {
            EXPECT_EQ(error.systemText(), qt_error_string(EFBIG)) << "the system's reason, not a short count";
        }
    }
    EXPECT_EQ(test::readFile(path()), QByteArray("keep\tme\r\n"));
}

TEST_F(ListFileTest, OpeningAMissingFileThrows) {
    EXPECT_THROW(openList(path("missing.txt")), IoError);
}

// The builder opens what the trainer opens: a pipe or a device is refused before a byte is read, and the
// UTF-8 question does not wait on one either.
TEST_F(ListFileTest, OpeningWhatIsNotAFileIsRefusedAtOnce) {
    const QString pipe = test::makeFifo(path("pipe.txt"));
    for (const QString& notAFile : {pipe, QStringLiteral("/dev/zero"), m_dir.path()}) {
        bool refused = false;
        bool utf8 = true;
        const bool quick = test::returnsAtOnce(
            [&] {
                utf8 = isUtf8File(notAFile);
                try {
                    openList(notAFile);
                } catch (const IoError& error) {
                    refused =
                        error.systemText().contains(QStringLiteral("открыть можно только обычный файл"));
                }
            },
            notAFile == pipe ? pipe : QString());
        EXPECT_TRUE(quick) << notAFile.toStdString();
        EXPECT_TRUE(refused) << notAFile.toStdString();
        EXPECT_FALSE(utf8) << notAFile.toStdString();
    }
}

// The builder reports each faulty line exactly as the trainer does, and still opens the whole file.
class FaultyLineTest : public ::testing::TestWithParam<const char*> {};

TEST_P(FaultyLineTest, ReportsTheTrainersMessageAndKeepsEveryLine) {
    const std::string bytes = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.txt"));
    test::writeFile(file, QByteArray::fromStdString(bytes));
    const std::string trainer = trainerReport(file);
    ASSERT_FALSE(trainer.empty());

    const OpenedList opened = openList(file);
    ASSERT_FALSE(opened.faultyLines.empty());
    const LineReport& first = opened.faultyLines.front();
    EXPECT_EQ(lineFaultReport(first.lineNumber, first.fault), trainer);
    std::string withoutEnd = bytes.substr(0, bytes.find('\x1a'));
    const auto lines = std::count(withoutEnd.begin(), withoutEnd.end(), '\n') +
                       (withoutEnd.empty() || withoutEnd.back() == '\n' ? 0 : 1);
    EXPECT_EQ(opened.document.rowCount(), static_cast<std::size_t>(lines));
}

INSTANTIATE_TEST_SUITE_P(Lines, FaultyLineTest,
                         ::testing::Values("a\tb\t\t", "a\t\tc\nd\te", "\ta\tb", "a#\tb\nc\td", "a\t#b", "a",
                                           "a\t", "   ", "a\tb\n\nc\td", "a\tb\n\n", ";c\na\tb\nx\ny\tz",
                                           "a\tb\r\nc\td\r\ne#\tf\r\n", "a\rb#\tc", "a\tb\n\x98\tc\x1a\n#"),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Read1251, KeepsCommentsOrderAndColumnsAndWritesTheSameListBack) {
    const std::string bytes = cp(";Глаголы\nidi\tидти\r\n;конец\nbe\tбыть\tбыл\tбудет\n");
    const OpenedList opened = read1251List(bytes);
    EXPECT_EQ(opened.encoding, ListEncoding::Windows1251);
    EXPECT_TRUE(opened.faultyLines.empty());
    ASSERT_EQ(opened.document.rowCount(), 4u);
    EXPECT_EQ(opened.document.row(0), commentRow(cp(";Глаголы")));
    EXPECT_EQ(opened.document.row(1), entryRow("idi", cp("идти")));
    EXPECT_EQ(opened.document.row(2), commentRow(cp(";конец")));
    EXPECT_EQ(opened.document.row(3), entryRow("be", cp("быть"), cp("был"), cp("будет")));
    EXPECT_EQ(writeList(opened.document), cp(";Глаголы\r\nidi\tидти\r\n;конец\r\nbe\tбыть\tбыл\tбудет\r\n"));
}

TEST(Read1251, FaultyLinesBecomeRowsMarkedWhereTheyFail) {
    const OpenedList opened = read1251List("a\tb#\n\nc\t\td\ne\tf");
    ASSERT_EQ(opened.faultyLines.size(), 3u);
    EXPECT_EQ(opened.faultyLines[0].lineNumber, 1);
    EXPECT_EQ(opened.faultyLines[1].row, 1u);
    EXPECT_EQ(opened.faultyLines[2].fault.position, 3);
    ASSERT_EQ(opened.document.rowCount(), 4u);
    EXPECT_EQ(markedChars(opened.document.row(0), Column::Translation), std::vector<std::size_t>{1});
    EXPECT_EQ(cellFault(opened.document.row(1), Column::Phrase)->kind, CellFaultKind::MissingWord);
    EXPECT_EQ(cellFault(opened.document.row(2), Column::Translation)->kind, CellFaultKind::MissingWord);
    EXPECT_EQ(opened.document.row(2).cell(Column::Note1).text, "d");
    EXPECT_EQ(opened.document.row(3), entryRow("e", "f"));
}

struct DetectCase {
    const char* name;
    const char* bytes;
    bool utf8;
};

class LooksLikeUtf8Test : public ::testing::TestWithParam<DetectCase> {};

TEST_P(LooksLikeUtf8Test, Decides) {
    EXPECT_EQ(looksLikeUtf8(GetParam().bytes), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Files, LooksLikeUtf8Test,
                         ::testing::Values(DetectCase{"AsciiOnlyIsNot", "cat\tdog\r\n", false},
                                           DetectCase{"EmptyIsNot", "", false},
                                           DetectCase{"Windows1251CyrillicIsNot",
                                                      "cat\t\xea\xee\xf8\xea\xe0\n", false},
                                           DetectCase{"Utf8Cyrillic", "cat\t\xd0\xba\xd0\xbe\xd1\x82", true},
                                           DetectCase{"ByteOrderMarkAlone", "\xEF\xBB\xBF", true},
                                           DetectCase{"ByteOrderMarkThenAscii",
                                                      "\xEF\xBB\xBF"
                                                      "a\tb",
                                                      true},
                                           DetectCase{"TruncatedSequence", "\xd0\xba\xd0", false},
                                           DetectCase{"OverlongSlash", "a\xc0\xaf", false},
                                           DetectCase{"Surrogate", "\xed\xa0\x80", false},
                                           DetectCase{"BeyondUnicode", "\xf4\x90\x80\x80", false},
                                           DetectCase{"FourByteEmoji", "\xf0\x9f\x98\x80", true}),
                         [](const auto& info) { return info.param.name; });

struct Utf8Case {
    const char* name;
    const char* bytes;
    std::vector<ListRow> rows;
};

class ReadUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(ReadUtf8Test, ConvertsToTheCodePage) {
    const Utf8Case& c = GetParam();
    const ListDocument document = readUtf8List(c.bytes);
    ASSERT_EQ(document.rowCount(), c.rows.size());
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
        EXPECT_EQ(document.row(r), c.rows[r]) << "row " << r;
    }
}

TEST(ReadList, ChoosesTheReaderByTheText) {
    const OpenedList utf8 = readList("\xEF\xBB\xBF"
                                     "a\tb");
    EXPECT_EQ(utf8.encoding, ListEncoding::Utf8);
    EXPECT_EQ(utf8.document.row(0), entryRow("a", "b"));
    // Malformed UTF-8 is no UTF-8 file: it is read, and its faults reported, as the trainer reads it.
    const OpenedList malformed = readList("\xd0\xba\xd0\t\xe1");
    EXPECT_EQ(malformed.encoding, ListEncoding::Windows1251);
    EXPECT_EQ(malformed.document.row(0), entryRow("\xd0\xba\xd0", "\xe1"));
    ASSERT_EQ(malformed.faultyLines.size(), 1u);
    EXPECT_EQ(malformed.faultyLines[0].fault.position, 2);
    EXPECT_EQ(malformed.faultyLines[0].fault.message, badCharMessage());
}

ListRow withUnheld(ListRow row, Column column, std::u32string unheld) {
    row.cell(column).unheld = std::move(unheld);
    return row;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadUtf8Test,
    ::testing::Values(
        Utf8Case{"Plain",
                 "cat\tкошка\ndog\tсобака",
                 {entryRow("cat", cp("кошка")), entryRow("dog", cp("собака"))}},
        Utf8Case{"ByteOrderMarkAndCrLf", "\xEF\xBB\xBFЁж\tёж\r\n", {entryRow(cp("Ёж"), cp("ёж"))}},
        Utf8Case{"NotesAndComments",
                 "; Мои слова\nbe\tбыть\tбыл\tбудет\tлишнее\n",
                 {commentRow(cp("; Мои слова")), entryRow("be", cp("быть"), cp("был"), cp("будет"))}},
        Utf8Case{"CharactersOutsideTheCodePage",
                 "café\tкафе\n",
                 {withUnheld(entryRow("caf\x98", cp("кафе")), Column::Phrase, U"é")}},
        Utf8Case{"NonWordCharactersStay",
                 "a#\tb → c\n",
                 {withUnheld(entryRow("a#", "b \x98 c"), Column::Translation, U"→")}},
        Utf8Case{"MalformedBytesBecomeReplacementCharacters",
                 "\xd0\xba\xd0\tб\n",
                 {withUnheld(entryRow(cp("к") + "\x98", cp("б")), Column::Phrase, U"\uFFFD")}},
        Utf8Case{"EmptyLineStaysARow",
                 "a\tб\n\nc\tд",
                 {entryRow("a", cp("б")), entryRow("", ""), entryRow("c", cp("д"))}}),
    [](const auto& info) { return info.param.name; });

TEST(ReadUtf8, MarksEveryCharacterThatMustBeReplaced) {
    const ListDocument document = readUtf8List("ça va\tнорм✓#\n");
    const ListRow& row = document.row(0);
    EXPECT_EQ(markedChars(row, Column::Phrase), std::vector<std::size_t>{0});
    EXPECT_EQ(markedChars(row, Column::Translation), (std::vector<std::size_t>{4, 5}));
    EXPECT_EQ(cellFault(row, Column::Phrase)->kind, CellFaultKind::UnheldChar);
    EXPECT_EQ(cellFault(row, Column::Translation)->kind, CellFaultKind::UnheldChar);
    EXPECT_EQ(cellToUnicode(row.cell(Column::Translation)), QStringLiteral("норм✓#"));
}

// Random tables, sound and faulty alike: whatever the builder agrees to save, the trainer loads with
// exactly the same entries; whatever it refuses has a fault to show.
class RandomTable {
public:
    explicit RandomTable(std::uint32_t seed) : m_random(seed) {}

    ListDocument make() {
        ListDocument document;
        const int rows = pick(0, 12);
        for (int r = 0; r < rows; ++r) {
            if (chance(10)) {
                document.appendRow(commentRow(";" + text(0, 8, 30)));
                continue;
            }
            const bool noteGap = chance(3);
            document.appendRow(entryRow(text(1, 6, 1), text(1, 6, 1), noteGap ? std::string() : text(0, 4, 1),
                                        noteGap || chance(50) ? text(0, 4, 1) : std::string()));
        }
        return document;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    // Mostly word characters; now and then any byte at all, so that faults turn up.
    std::string text(int shortest, int longest, int anyBytePercent) {
        std::string result;
        const int length = chance(3) ? 0 : pick(shortest, longest);
        for (int i = 0; i < length; ++i) {
            unsigned char c = 0;
            do {
                c = static_cast<unsigned char>(pick(0, 255));
            } while (!isWordChar(c) && !chance(anyBytePercent));
            result.push_back(static_cast<char>(c));
        }
        return result;
    }

    std::mt19937 m_random;
};

TEST(RoundTripProperty, WhatTheBuilderSavesTheTrainerLoadsUnchanged) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.txt"));
    int saved = 0;
    int refused = 0;
    for (std::uint32_t seed = 1; seed <= 600; ++seed) {
        const ListDocument document = RandomTable(seed).make();
        if (!document.faults(1).empty()) {
            EXPECT_THROW(saveList(file, document), std::invalid_argument) << "seed " << seed;
            ++refused;
            continue;
        }
        saveList(file, document);
        ++saved;
        LoadedList loaded = loadWordList(file);
        const auto* list = std::get_if<WordList>(&loaded);
        ASSERT_NE(list, nullptr) << "seed " << seed << ": " << std::get<ListFault>(loaded).report();
        ASSERT_EQ(list->count(), static_cast<std::int32_t>(document.entryCount())) << "seed " << seed;
        std::int32_t newestFirst = list->count() - 1;
        for (std::size_t r = 0; r < document.rowCount(); ++r) {
            const ListRow& row = document.row(r);
            if (row.kind == RowKind::Comment) {
                continue;
            }
            const WordEntry& entry = list->entry(newestFirst--);
            EXPECT_EQ(entry.phrase(), row.cell(Column::Phrase).text) << "seed " << seed;
            EXPECT_EQ(entry.translation(), row.cell(Column::Translation).text) << "seed " << seed;
            EXPECT_EQ(entry.note1(), row.cell(Column::Note1).text) << "seed " << seed;
            EXPECT_EQ(entry.note2(), row.cell(Column::Note2).text) << "seed " << seed;
        }
        // Opened again in the builder, the saved list is the same table.
        const OpenedList reopened = openList(file);
        EXPECT_TRUE(reopened.faultyLines.empty()) << "seed " << seed;
        EXPECT_EQ(writeList(reopened.document), writeList(document)) << "seed " << seed;
    }
    // Both roads must be taken often for the property to mean anything.
    EXPECT_GT(saved, 100);
    EXPECT_GT(refused, 100);
}

} // namespace
} // namespace kelo
