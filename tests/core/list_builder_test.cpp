/*
 * Checks that the list builder and the trainer agree on list files: a fault is found at the same
 * place with the same message, and a saved list loads as the same entries. The tests climb from
 * single characters and cells through document edits, writing and file handling to random round
 * trips, and end with the languages line. Bytes enter through readList or openList, become rows of
 * a ListDocument and leave through decideSaveEncoding, writeList and saveList. ListReader and
 * loadWordList give the trainer's reading to compare with.
 */
#include "builder/language_line.h"
#include "builder/list_document.h"
#include "builder/list_file.h"
#include "format/language_tag.h"
#include "format/list_format.h"
#include "text/word_chars.h"
#include "lesson/word_list.h"
#include "support/io_error.h"
#include "text/text_1251.h"
#include "text/unicode_text.h"
#include "text/utf8.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace kelo {
namespace {

// These values serve in two roles: as the encoding of a file and as the character rules that a
// cell is checked by.
constexpr ListEncoding kCp1251 = ListEncoding::Windows1251;
constexpr ListEncoding kUtf8 = ListEncoding::Utf8;

// Literals in these tests are UTF-8; this turns them into the bytes of a Windows-1251 list.
std::string cp(const char* utf8) {
    return utf8To1251(utf8);
}

std::string utf8Of(char32_t code) {
    std::string text;
    appendUtf8(text, code);
    return text;
}

// The trainer's report for a faulty list, or an empty string when the list loads.
std::string trainerReport(const QString& path) {
    const LoadedList loaded = loadWordList(path);
    return loaded ? std::string() : loaded.fault().report().toStdString();
}

// The one line's verdict by the trainer's reader: the fault, or none for an entry.
std::optional<LineFault> readerVerdict(std::string_view line) {
    ListReader reader(line);
    const ListLine* read = reader.next();
    // An ASSERT may stand only in a function returning void, so the check does not stop here, and
    // the null test below keeps the result from being read through a null pointer.
    EXPECT_NE(read, nullptr);
    return read != nullptr && read->kind == LineKind::Faulty ? std::optional<LineFault>(read->fault)
                                                             : std::nullopt;
}

} // namespace

// The unnamed namespace is closed around the two printers because GoogleTest finds PrintTo by
// argument-dependent lookup, which searches the namespace of Cell and ListRow but not an unnamed
// one nested in it. Moved inside, they would be passed over and failures would no longer show the
// rows this way.
void PrintTo(const Cell& cell, std::ostream* os) {
    *os << '"' << cell.text << '"';
}

void PrintTo(const ListRow& row, std::ostream* os) {
    *os << (row.kind == RowKind::Comment ? "comment{" : "entry{");
    // Cells are quoted, so an empty one shows as "" and a gap between filled columns can be seen.
    for (const Cell& cell : row.cells) {
        PrintTo(cell, os);
        *os << ' ';
    }
    *os << '}';
}

namespace {

// Every code page byte is judged alike by the trainer's reader and the builder's cell check of a
// Windows-1251 list.
TEST(SharedCharacterRules, CodePageCellCheckAgreesWithTheTrainersReader) {
    for (int c = 0; c < 256; ++c) {
        const char byte = static_cast<char>(c);
        // These bytes shape the list instead of standing in a cell: tab parts the columns, CR and
        // LF belong to line ends and 0x1A ends the list. The reader and the cell check would not
        // be judging the same text.
        if (byte == '\t' || byte == '\n' || byte == '\r' || byte == '\x1a') {
            continue;
        }
        // The byte stands between two letters, so it is neither first nor last in its column and
        // its place is the same in each round.
        const std::string line = std::string("a\tx") + byte + "y";
        const std::optional<LineFault> verdict = readerVerdict(line);

        // Cells hold UTF-8 even in a document of a Windows-1251 list, so the byte is converted
        // before the cell is built.
        const ListRow row = entryRow("a", utf8From1251(std::string("x") + byte + "y"));
        const std::optional<CellFault> fault = cellFault(row, Column::Translation, kCp1251);
        EXPECT_EQ(!verdict, !fault) << "code " << c;
        if (fault) {
            EXPECT_EQ(fault->kind, CellFaultKind::BadChar) << "code " << c;
            // The same character is counted in three ways. In the cell "x?y" it is character 2,
            // counted from 1; in the line "a, tab, x, ?" it is character 4, as the tab counts too;
            // and markedChars gives the index 1, counted from 0.
            EXPECT_EQ(fault->position, 2u) << "code " << c;
            EXPECT_EQ(verdict->position, 4) << "code " << c;
            EXPECT_EQ(markedChars(row, Column::Translation, kCp1251), std::vector<std::size_t>{1});
        }
    }
}

// The same for a UTF-8 list, over the scripts and symbols of the basic plane and a few beyond it.
TEST(SharedCharacterRules, UnicodeCellCheckAgreesWithTheTrainersReader) {
    std::vector<char32_t> codes;
    for (char32_t code = 32; code < 0x3100; ++code) {
        codes.push_back(code);
    }
    // A Hangul syllable, a private use character, the byte order mark within a text, the
    // replacement character, an emoji and an ideograph beyond the basic plane. The last two take
    // four bytes in UTF-8.
    for (const char32_t code : {U'\uAC00', U'\uE000', U'\uFEFF', U'\uFFFD', U'\U0001F600', U'\U00020000'}) {
        codes.push_back(code);
    }
    int refused = 0;
    for (const char32_t code : codes) {
        // The byte order mark tells the reader that the line is UTF-8. It takes up no position, so
        // the fault is still expected at character 4.
        const std::string line = std::string(kUtf8ByteOrderMark) + "a\tx" + utf8Of(code) + "y";
        const std::optional<LineFault> verdict = readerVerdict(line);
        const ListRow row = entryRow("a", "x" + utf8Of(code) + "y");
        const std::optional<CellFault> fault = cellFault(row, Column::Translation, kUtf8);
        // Stops at the first disagreement, since the checks below read the verdict whenever the
        // cell has a fault and rely on both being set together.
        ASSERT_EQ(!verdict, !fault) << "code " << static_cast<unsigned>(code);
        // Ties the third judge to the other two: for an entry of a UTF-8 list the rule for typing
        // is the Unicode word character rule itself.
        EXPECT_EQ(isCellChar(code, RowKind::Entry, kUtf8), isUnicodeWordChar(code));
        if (fault) {
            ++refused;
            EXPECT_EQ(fault->kind, CellFaultKind::BadChar);
            EXPECT_EQ(fault->position, 2u);
            EXPECT_EQ(verdict->position, 4) << "code " << static_cast<unsigned>(code);
        }
    }
    // Without this floor the loop would also pass if both sides accepted the whole sample.
    EXPECT_GT(refused, 100) << "the sample holds symbols as well as letters";
}

struct CellCase {
    const char* name;
    ListRow row;
    Column column;
    ListEncoding rules;
    std::optional<CellFaultKind> kind;
    // Counted in characters from 1. It is 0 for a fault of the cell as a whole, such as a missing
    // word or a note gap, and is not compared when no fault is expected.
    std::size_t position;
};

class CellFaultTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellFaultTest, FindsTheFirstFaultOfTheCell) {
    const CellCase& c = GetParam();
    const std::optional<CellFault> fault = cellFault(c.row, c.column, c.rules);
    // Both sides must agree on whether there is a fault before either optional is read.
    ASSERT_EQ(fault.has_value(), c.kind.has_value());
    if (fault) {
        EXPECT_EQ(fault->kind, *c.kind);
        EXPECT_EQ(fault->position, c.position);
    }
}

// The gap is a fault of the empty first note, the cell that has to be filled, and not of the
// second note that holds text.
ListRow withNote2Only() {
    return entryRow("a", "b", "", "d");
}

// BadChar and OutsideCodePage differ in whether Windows-1251 has a code: « has one but is no word
// character there, while α has none. Places count characters, so in "кафе α да" α is the 6th
// although 9 bytes precede it, and in "ёжик✓" the mark is the 5th after 8 bytes. A comment keeps
// its whole text in the Phrase column, where tab is allowed but a line break is not: in ";a", CR,
// "b" the fault is character 3.
INSTANTIATE_TEST_SUITE_P(
    Rules, CellFaultTest,
    ::testing::Values(
        CellCase{"SoundPhrase", entryRow("a b", "c"), Column::Phrase, kUtf8, std::nullopt, 0},
        CellCase{"EmptyPhrase", entryRow("", "c"), Column::Phrase, kUtf8, CellFaultKind::MissingWord, 0},
        CellCase{"EmptyTranslation", entryRow("a", ""), Column::Translation, kCp1251,
                 CellFaultKind::MissingWord, 0},
        CellCase{"NotesMayBeEmpty", entryRow("a", "b"), Column::Note1, kUtf8, std::nullopt, 0},
        CellCase{"SecondNoteWithoutFirst", withNote2Only(), Column::Note1, kUtf8, CellFaultKind::NoteGap, 0},
        CellCase{"SecondNoteItselfIsSound", withNote2Only(), Column::Note2, kUtf8, std::nullopt, 0},
        CellCase{"PhraseMayNotStartAComment", entryRow(";a", "b"), Column::Phrase, kUtf8,
                 CellFaultKind::CommentMark, 1},
        CellCase{"SemicolonAfterSpace", entryRow(" ;a", "b"), Column::Phrase, kCp1251, std::nullopt, 0},
        CellCase{"TranslationMayStartWithSemicolon", entryRow("a", ";b"), Column::Translation, kUtf8,
                 std::nullopt, 0},
        CellCase{"SpacesOnlyAreAWord", entryRow("   ", "b"), Column::Phrase, kUtf8, std::nullopt, 0},
        CellCase{"CyrillicInTheCodePage", entryRow("Ёжик", "ёж"), Column::Phrase, kCp1251, std::nullopt, 0},
        CellCase{"HashInNote", entryRow("a", "b", "c#"), Column::Note1, kUtf8, CellFaultKind::BadChar, 2},
        CellCase{"TabInCell", entryRow("a\tb", "c"), Column::Phrase, kUtf8, CellFaultKind::BadChar, 2},
        CellCase{"GreekInACodePageList", entryRow("a", "кафе α да"), Column::Translation, kCp1251,
                 CellFaultKind::OutsideCodePage, 6},
        CellCase{"GreekInAUtf8List", entryRow("a", "кафе α да"), Column::Translation, kUtf8, std::nullopt, 0},
        CellCase{"PositionCountsCharactersNotBytes", entryRow("a", "ёжик✓"), Column::Translation, kUtf8,
                 CellFaultKind::BadChar, 5},
        CellCase{"GuillemetIsHeldButNoCodePageWordChar", entryRow("a", "«b»"), Column::Translation, kCp1251,
                 CellFaultKind::BadChar, 1},
        CellCase{"GuillemetIsAUnicodeWordChar", entryRow("a", "«b»"), Column::Translation, kUtf8,
                 std::nullopt, 0},
        CellCase{"UnassignedCodePageByteIsNoWordChar", entryRow("a", "b\uFFFD"), Column::Translation, kCp1251,
                 CellFaultKind::BadChar, 2},
        CellCase{"CommentMayHoldAnyPrintable", commentRow(";# {x} | 100%\tok"), Column::Phrase, kCp1251,
                 std::nullopt, 0},
        CellCase{"CommentKeepsTheUnassignedCodePageByte", commentRow(";a\uFFFD"), Column::Phrase, kCp1251,
                 std::nullopt, 0},
        CellCase{"CommentMustStartWithSemicolon", commentRow(" ;x"), Column::Phrase, kUtf8,
                 CellFaultKind::NotAComment, 0},
        CellCase{"CommentWithLineBreak", commentRow(";a\rb"), Column::Phrase, kUtf8, CellFaultKind::BadChar,
                 3},
        CellCase{"CommentWithCheckMarkInACodePageList", commentRow(";note ✓"), Column::Phrase, kCp1251,
                 CellFaultKind::OutsideCodePage, 7},
        CellCase{"CommentWithCheckMarkInAUtf8List", commentRow(";note ✓"), Column::Phrase, kUtf8,
                 std::nullopt, 0}),
    [](const auto& info) { return info.param.name; });

TEST(CellText, TypedTextIsKeptInNfcAndShownAsTyped) {
    // The emoji is a surrogate pair in a QString and four bytes in UTF-8, so the way there and
    // back must keep the pair together.
    const QString typed = QStringLiteral("ко✓фе 😀 ok");
    EXPECT_EQ(cellToUnicode(cellFromUnicode(typed)), typed);
    EXPECT_EQ(cellFromUnicode(QStringLiteral("cafe\u0301")).text, "café");
    // Marks count whole characters: the emoji is index 0 and # is index 1, where UTF-16 units
    // would give 2 and bytes 4.
    EXPECT_EQ(markedChars(entryRow("a", "😀#b"), Column::Translation, kUtf8),
              (std::vector<std::size_t>{0, 1}));
}

struct TypedCase {
    const char* name;
    const char* typed;
    RowKind kind;
    ListEncoding rules;
    const char* kept;
    // The first character dropped, even when several are: "a#b:c" loses both # and : but names
    // only #.
    std::optional<char32_t> refused;
    // Speaks of the refused character alone: true when Windows-1251 has no code for it, false when
    // it has one but the row may not hold it.
    bool outsideCodePage;
};

class TypedTextTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedTextTest, KeepsWhatACellOfTheFormatMayHold) {
    const TypedCase& c = GetParam();
    const TypedText result = keepCellChars(QString::fromUtf8(c.typed), c.kind, c.rules);
    EXPECT_EQ(result.kept, QString::fromUtf8(c.kept));
    EXPECT_EQ(result.refused, c.refused);
    EXPECT_EQ(result.refusedOutsideCodePage, c.outsideCodePage);
}

// In "café#" the first refusal is é, which has no code, so the flag is true; the # after it is
// dropped as well but does not change the answer. For "a€" the flag is false, as € has a code and
// is merely no word character. The row kind matters too: # is refused in an entry and kept in a
// comment.
INSTANTIATE_TEST_SUITE_P(
    Typing, TypedTextTest,
    ::testing::Values(
        TypedCase{"CodePageWordCharacters", "Ёлка, ёж!", RowKind::Entry, kCp1251, "Ёлка, ёж!", std::nullopt,
                  false},
        TypedCase{"NoWordCharacterInEither", "a#b:c", RowKind::Entry, kUtf8, "abc", U'#', false},
        TypedCase{"HeldButNoCodePageWordCharacter", "a€", RowKind::Entry, kCp1251, "a", U'€', false},
        TypedCase{"CodePageCannotHold", "café#", RowKind::Entry, kCp1251, "caf", U'é', true},
        TypedCase{"Utf8TakesAccentsAndGreek", "café λόγος", RowKind::Entry, kUtf8, "café λόγος", std::nullopt,
                  false},
        TypedCase{"Utf8TakesTypographicCharacters", "«да» — it’s", RowKind::Entry, kUtf8, "«да» — it’s",
                  std::nullopt, false},
        TypedCase{"CodePageRefusesTypographicCharacters", "«да»", RowKind::Entry, kCp1251, "да", U'«', false},
        TypedCase{"Utf8RefusesSymbols", "ok✓", RowKind::Entry, kUtf8, "ok", U'✓', false},
        TypedCase{"TabInAnEntry", "a\tb", RowKind::Entry, kUtf8, "ab", U'\t', false},
        TypedCase{"CommentTakesAnyPrintable", ";# 100% {x}", RowKind::Comment, kCp1251, ";# 100% {x}",
                  std::nullopt, false},
        TypedCase{"CodePageCommentRefusesWhatItCannotHold", ";a✓", RowKind::Comment, kCp1251, ";a", U'✓',
                  true},
        TypedCase{"Utf8CommentTakesSymbols", ";a✓", RowKind::Comment, kUtf8, ";a✓", std::nullopt, false}),
    [](const auto& info) { return info.param.name; });

TEST(ListDocumentTest, CountsEntriesAndRepeatedPhrasesThroughEveryChange) {
    ListDocument document;
    document.appendRow(entryRow("cat", "кошка"));
    document.appendRow(commentRow(";animals"));
    document.appendRow(entryRow("dog", "собака"));
    // The new rows go in before the comment, which gives cat, cat, cow, ;animals, dog. The comment
    // adds to the row count but not to the entry count, hence 5 and 4.
    document.insertRows(1, {entryRow("cat", "кот"), entryRow("cow", "корова")});
    EXPECT_EQ(document.rowCount(), 5u);
    EXPECT_EQ(document.entryCount(), 4u);
    EXPECT_TRUE(document.isRepeatedPhrase(0));
    EXPECT_TRUE(document.isRepeatedPhrase(1));
    EXPECT_FALSE(document.isRepeatedPhrase(2));
    EXPECT_FALSE(document.isRepeatedPhrase(3));

    // Renaming one of two equal phrases must clear the mark of the other as well, so row 0 changes
    // its answer without being touched.
    document.setCell(1, Column::Phrase, Cell{"kitten"});
    EXPECT_FALSE(document.isRepeatedPhrase(0));
    EXPECT_EQ(document.phraseCount("kitten"), 1u);
    document.setCell(4, Column::Phrase, Cell{"cow"});
    EXPECT_TRUE(document.isRepeatedPhrase(2));

    // Takes cow and the comment out of cat, kitten, cow, ;animals, cow. The last row moves up to
    // index 2 and is now the only cow, so both the counts and the row numbers must follow the
    // removal.
    const std::vector<ListRow> taken = document.takeRows(2, 2);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].kind, RowKind::Comment);
    EXPECT_EQ(document.entryCount(), 3u);
    EXPECT_FALSE(document.isRepeatedPhrase(2));
    EXPECT_EQ(document.phraseCount("cow"), 1u);
}

// A new table is checked by Unicode's rules; once it belongs to a Windows-1251 file, by the code page's.
TEST(ListDocumentTest, ListsTheFirstFaultsInReadingOrderByTheFormatsRules) {
    ListDocument document;
    document.appendRow(entryRow("ok", "λόγος"));
    // One row with two faults: the # in the phrase is listed before the missing translation, as
    // columns are read from left to right.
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
    // The argument is an upper limit: four faults exist and two are returned.
    EXPECT_EQ(document.faults(2).size(), 2u);

    // Changing the encoding changes the rules for rows already in the document. The Greek word in
    // row 0, sound until now, becomes the first fault.
    document.setEncoding(kCp1251);
    const std::vector<FaultPlace> codePage = document.faults(1);
    ASSERT_EQ(codePage.size(), 1u);
    EXPECT_EQ(codePage[0].row, 0u);
    EXPECT_EQ(codePage[0].fault.kind, CellFaultKind::OutsideCodePage);
}

TEST(ListWriter, WritesEitherEncodingWithCrLfAndNoEmptyTrailingColumns) {
    ListDocument document;
    document.appendRow(commentRow(";Животные"));
    document.appendRow(entryRow("cat", "кошка"));
    document.appendRow(entryRow("dog", "пёс", "разг."));
    document.appendRow(entryRow(" a ", " b ", "c", "d"));
    // One literal serves both encodings, which also shows that a UTF-8 list is written without a
    // byte order mark. Spaces around a text are kept, unused note columns leave no tabs behind,
    // and the last line ends in CR LF like the others.
    const char* const text = ";Животные\r\ncat\tкошка\r\ndog\tпёс\tразг.\r\n a \t b \tc\td\r\n";
    EXPECT_EQ(writeList(document, kCp1251), cp(text));
    EXPECT_EQ(writeList(document, kUtf8), text);
    // A document without rows gives no bytes at all, not even a line end.
    EXPECT_EQ(writeList(ListDocument(), kUtf8), "");
}

class ListFileTest : public ::testing::Test {
protected:
    QString path(const char* name = "list.txt") const { return m_dir.filePath(QLatin1String(name)); }
    // Each test gets its own folder, which is deleted with its contents when the fixture is
    // destroyed.
    QTemporaryDir m_dir;
};

TEST_F(ListFileTest, SaveReplacesAnExistingFile) {
    // The old content is the longer one, so a save that wrote over it without cutting the file
    // would leave its tail behind.
    test::writeFile(path(), QByteArray("old\tcontent that is longer than the new one\n"));
    ListDocument document;
    document.appendRow(entryRow("a", "b"));
    saveList(path(), document, kUtf8);
    EXPECT_EQ(test::readFile(path()), QByteArray("a\tb\r\n"));
}

TEST_F(ListFileTest, SaveRefusesWhatTheEncodingCannotHoldAndLeavesTheFile) {
    test::writeFile(path(), QByteArray("keep\tme\r\n"));
    ListDocument faulty;
    faulty.appendRow(entryRow("a", ""));
    // A table that cannot be saved is reported as the returned place; IoError is kept for failures
    // of the file system.
    const std::optional<FaultPlace> empty = saveList(path(), faulty, kUtf8);
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->row, 0u);
    EXPECT_EQ(empty->column, Column::Translation);
    ListDocument greek;
    greek.appendRow(entryRow("a", "λόγος"));
    // The encoding passed in sets the rules here: the Greek word would be sound in a UTF-8 list
    // but has no place in the code page.
    const std::optional<FaultPlace> outside = saveList(path(), greek, kCp1251);
    ASSERT_TRUE(outside.has_value());
    EXPECT_EQ(outside->column, Column::Translation);
    // Both refusals must come before the file is touched.
    EXPECT_EQ(test::readFile(path()), QByteArray("keep\tme\r\n"));
}

TEST_F(ListFileTest, FailedSaveSaysWhyAndKeepsTheOldFile) {
    test::writeFile(path(), QByteArray("keep\tme\r\n"));
    ListDocument document;
    document.appendRow(entryRow("a", "b"));
    // Only the folder loses its write permission; the file keeps its own. A save that wrote
    // straight into the file would still succeed, so the expected failure depends on the save
    // needing to create something in the folder.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        // The superuser is not stopped by folder permissions, so the save runs under this guard.
        // Its block closes before the permissions are put back.
        test::Unprivileged user;
        try {
            saveList(path(), document, kCp1251);
            ADD_FAILURE() << "a save into a read-only folder succeeded";
        } catch (const IoError& error) {
            EXPECT_EQ(error.path(), path());
            EXPECT_FALSE(error.systemText().isEmpty());
        }
    }
    // Deleting a file needs write permission on its folder, so without this the temporary folder
    // could not be cleaned up.
    QFile::setPermissions(m_dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(test::readFile(path()), QByteArray("keep\tme\r\n"));
}

TEST_F(ListFileTest, FailedWriteHalfWayKeepsTheOldFile) {
    test::writeFile(path(), QByteArray("keep\tme\r\n"));
    ListDocument document;
    // Each line takes 19 to 22 bytes, for example "word0", tab, "translation", CR LF with 19. That
    // makes about 42,900 bytes, some ten times the limit set below.
    for (int i = 0; i < 2000; ++i) {
        document.appendRow(entryRow("word" + std::to_string(i), "translation"));
    }
    {
        // The write begins and then breaks off, unlike in a read-only folder. The old file
        // survives only if the new content is completed somewhere else before it takes the old
        // one's place.
        test::FileSizeLimit limit(4096);
        EXPECT_THROW(saveList(path(), document, kUtf8), IoError);
        // The line above proves that the save throws; this second attempt fails in the same way
        // and lets the error's text be read. EFBIG is what the system gives for growing a file
        // past the limit.
        try {
            saveList(path(), document, kUtf8);
        } catch (const IoError& error) {
            EXPECT_EQ(error.systemText(), qt_error_string(EFBIG)) << "the system's reason, not a short count";
        }
    }
    EXPECT_EQ(test::readFile(path()), QByteArray("keep\tme\r\n"));
}

TEST_F(ListFileTest, OpeningAMissingFileThrows) {
    // A missing file is an error and not an empty list.
    EXPECT_THROW(openList(path("missing.txt")), IoError);
}

// The builder opens what the trainer opens: a pipe or a device is refused before a byte is read.
TEST_F(ListFileTest, OpeningWhatIsNotAFileIsRefusedAtOnce) {
    const QString pipe = test::makeFifo(path("pipe.txt"));
    // Opening a pipe for reading normally waits for a writer, and /dev/zero never comes to an end,
    // so a plain read of either could hang. A folder is the third thing that is no regular file.
    for (const QString& notAFile : {pipe, QStringLiteral("/dev/zero"), m_dir.path()}) {
        bool refused = false;
        const bool quick = test::returnsAtOnce(
            [&] {
                try {
                    openList(notAFile);
                } catch (const IoError& error) {
                    // Looks for the wording of the check itself, since another system error would
                    // also throw IoError without showing that the kind of file was tested. If
                    // nothing is thrown, refused stays false.
                    refused =
                        error.systemText().contains(QStringLiteral("открыть можно только обычный файл"));
                }
            },
            notAFile == pipe ? pipe : QString());
        EXPECT_TRUE(quick) << notAFile.toStdString();
        EXPECT_TRUE(refused) << notAFile.toStdString();
    }
}

// The builder reports each faulty line exactly as the trainer does, in either encoding, and still opens
// the whole file.
struct FaultyListCase {
    const char* name;
    // A C string, so the bytes of a case cannot contain a zero byte.
    const char* bytes;
};

class FaultyLineTest : public ::testing::TestWithParam<FaultyListCase> {};

TEST_P(FaultyLineTest, ReportsTheTrainersMessageAndKeepsEveryLine) {
    const std::string bytes = GetParam().bytes;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.txt"));
    test::writeFile(file, QByteArray::fromStdString(bytes));
    const std::string trainer = trainerReport(file);
    // A case whose list the trainer accepts would compare nothing, so it fails here.
    ASSERT_FALSE(trainer.empty());

    const OpenedList opened = openList(file);
    ASSERT_FALSE(opened.faultyLines.empty());
    // The trainer reports a single fault while the builder collects the faulty lines, so only the
    // first of them has a counterpart.
    const LineReport& first = opened.faultyLines.front();
    EXPECT_EQ(lineFaultReport(first.lineNumber, first.fault).toStdString(), trainer);
    // Lines after the 0x1A end mark do not count. Without a mark, find returns npos and substr
    // keeps the whole text.
    std::string withoutEnd = bytes.substr(0, bytes.find('\x1a'));
    // A last line without a line feed still counts as a line, but nothing follows a final line
    // feed. "a, tab, b" with two line feeds after it is 2 rows, the second empty; "a, tab, b", a
    // line feed and one more unended line is 2 rows as well.
    const auto lines = std::count(withoutEnd.begin(), withoutEnd.end(), '\n') +
                       (withoutEnd.empty() || withoutEnd.back() == '\n' ? 0 : 1);
    EXPECT_EQ(opened.document.rowCount(), static_cast<std::size_t>(lines));
}

// LoneCr is a single line, since only a line feed ends one. Where a byte order mark is followed by
// the letter a, the literal is split in two: a hex escape takes in the hex digits that follow it,
// so the a would become part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Lines, FaultyLineTest,
    ::testing::Values(
        FaultyListCase{"EmptyLastColumns", "a\tb\t\t"}, FaultyListCase{"EmptyMiddleColumn", "a\t\tc\nd\te"},
        FaultyListCase{"LeadingTab", "\ta\tb"}, FaultyListCase{"BadCharInPhrase", "a#\tb\nc\td"},
        FaultyListCase{"BadCharStartsColumn", "a\t#b"}, FaultyListCase{"NoTranslation", "a"},
        FaultyListCase{"EmptyTranslation", "a\t"}, FaultyListCase{"SpacesOnly", "   "},
        FaultyListCase{"EmptyLine", "a\tb\n\nc\td"}, FaultyListCase{"EmptyLastLine", "a\tb\n\n"},
        FaultyListCase{"AfterAComment", ";c\na\tb\nx\ny\tz"},
        FaultyListCase{"CrLfLines", "a\tb\r\nc\td\r\ne#\tf\r\n"}, FaultyListCase{"LoneCr", "a\rb#\tc"},
        FaultyListCase{"UnassignedByteBeforeEndMark", "a\tb\n\x98\tc\x1a\n#"},
        FaultyListCase{"Utf8CountsCharacters", "ёж\thedge✓hog"},
        FaultyListCase{"Utf8WithMarkAndEmptyColumn", "\xEF\xBB\xBFλόγος\t\tслово"},
        FaultyListCase{"Utf8NoTranslation", "кот\n"},
        FaultyListCase{"Utf8MalformedAfterMark", "\xEF\xBB\xBF"
                                                 "a\tb\xd0\n"}),
    [](const auto& info) { return info.param.name; });

TEST(ReadList, CodePageListKeepsCommentsOrderAndColumnsAndWritesTheSameBytesBack) {
    const std::string bytes = cp(";Глаголы\r\nidi\tидти\r\n;конец \x98\r\nbe\tбыть\tбыл\tбудет\r\n");
    const OpenedList opened = readList(bytes);
    EXPECT_EQ(opened.document.encoding(), kCp1251);
    EXPECT_TRUE(opened.faultyLines.empty());
    ASSERT_EQ(opened.document.rowCount(), 4u);
    EXPECT_EQ(opened.document.row(0), commentRow(";Глаголы"));
    EXPECT_EQ(opened.document.row(1), entryRow("idi", "идти"));
    EXPECT_EQ(opened.document.row(3), entryRow("be", "быть", "был", "будет"));
    // With no encoding picked by the user, the one the document was read in decides.
    const Result<ListEncoding, OutsideCodePage> encoding =
        decideSaveEncoding(opened.document, std::nullopt, 5);
    ASSERT_TRUE(encoding);
    EXPECT_EQ(*encoding, kCp1251);
    // The same bytes can come back because the source already has the writer's form: CR LF line
    // ends and no empty columns at the end.
    EXPECT_EQ(writeList(opened.document, *encoding), bytes);
}

TEST(ReadList, FaultyLinesBecomeRowsMarkedWhereTheyFail) {
    const OpenedList opened = readList("a\tb#\n\nc\t\td\ne\tf");
    ASSERT_EQ(opened.faultyLines.size(), 3u);
    // Line numbers count from 1 and rows from 0, so the empty second line is lineNumber 2 and row
    // 1.
    EXPECT_EQ(opened.faultyLines[0].lineNumber, 1);
    EXPECT_EQ(opened.faultyLines[1].row, 1u);
    // In "c, tab, tab, d" the translation should begin at character 3, where the second tab
    // stands.
    EXPECT_EQ(opened.faultyLines[2].fault.position, 3);
    ASSERT_EQ(opened.document.rowCount(), 4u);
    // The checks use the document's own rules, so they do not depend on which encoding readList
    // settled on.
    const ListEncoding rules = opened.document.charRules();
    EXPECT_EQ(markedChars(opened.document.row(0), Column::Translation, rules), std::vector<std::size_t>{1});
    // An empty line becomes an entry with empty cells, whose first fault is the missing phrase.
    EXPECT_EQ(cellFault(opened.document.row(1), Column::Phrase, rules)->kind, CellFaultKind::MissingWord);
    EXPECT_EQ(cellFault(opened.document.row(2), Column::Translation, rules)->kind,
              CellFaultKind::MissingWord);
    // The empty translation keeps its column; otherwise d would slide from the first note into the
    // translation.
    EXPECT_EQ(opened.document.row(2).cell(Column::Note1).text, "d");
    EXPECT_EQ(opened.document.row(3), entryRow("e", "f"));
}

struct Utf8Case {
    const char* name;
    const char* bytes;
    std::vector<ListRow> rows;
};

class ReadUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(ReadUtf8Test, OpensTheLettersAsTheyAre) {
    const Utf8Case& c = GetParam();
    const OpenedList opened = readList(c.bytes);
    EXPECT_EQ(opened.document.encoding(), kUtf8);
    // The loop below reads both sides by the same index, so the counts have to match first.
    ASSERT_EQ(opened.document.rowCount(), c.rows.size());
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
        EXPECT_EQ(opened.document.row(r), c.rows[r]) << "row " << r;
    }
}

// The byte order mark settles the encoding even when the text is plain ASCII or malformed: after
// it, D0 BA reads as к and the lone D0 as U+FFFD. A fifth column is dropped, so "лишнее" appears
// in no cell. Entries are brought to NFC, so e followed by CC 81 arrives as é.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadUtf8Test,
    ::testing::Values(
        Utf8Case{"Plain", "cat\tкошка\ndog\tсобака", {entryRow("cat", "кошка"), entryRow("dog", "собака")}},
        Utf8Case{"ByteOrderMarkAndCrLf", "\xEF\xBB\xBFЁж\tёж\r\n", {entryRow("Ёж", "ёж")}},
        Utf8Case{"ByteOrderMarkBeforeAscii",
                 "\xEF\xBB\xBF"
                 "a\tb",
                 {entryRow("a", "b")}},
        Utf8Case{"NotesAndComments",
                 "; Мои слова ✓\nbe\tбыть\tбыл\tбудет\tлишнее\n",
                 {commentRow("; Мои слова ✓"), entryRow("be", "быть", "был", "будет")}},
        Utf8Case{"LettersOfEveryScript",
                 "café\tλόγος\tслово\t単語\n",
                 {entryRow("café", "λόγος", "слово", "単語")}},
        Utf8Case{"EntriesComeInNfc", "cafe\xCC\x81\tx\n", {entryRow("café", "x")}},
        Utf8Case{"FaultyLineKeepsItsCharacters", "a#\tb → c\n", {entryRow("a#", "b → c")}},
        Utf8Case{"MalformedBytesBecomeReplacementCharacters",
                 "\xEF\xBB\xBF\xd0\xba\xd0\tб\n",
                 {entryRow("к\uFFFD", "б")}},
        Utf8Case{"EmptyLineStaysARow",
                 "a\tб\n\nc\tд",
                 {entryRow("a", "б"), entryRow("", ""), entryRow("c", "д")}}),
    [](const auto& info) { return info.param.name; });

// Malformed UTF-8 is no UTF-8 file: it is read, and its faults reported, as the trainer reads it.
TEST(ReadList, MalformedUtf8IsACodePageList) {
    // Nearly the bytes that open as UTF-8 behind a byte order mark; without one, the lone D0 rules
    // UTF-8 out. In Windows-1251 D0, BA, D0 are Р, є, Р, and the fault lies at the є, character 2.
    const OpenedList malformed = readList("\xd0\xba\xd0\t\xe1");
    EXPECT_EQ(malformed.document.encoding(), kCp1251);
    EXPECT_EQ(malformed.document.row(0), entryRow("РєР", "б"));
    ASSERT_EQ(malformed.faultyLines.size(), 1u);
    EXPECT_EQ(malformed.faultyLines[0].fault.position, 2);
}

// "Сё" is D1 B8 in the code page, which is also valid UTF-8; the byte that is no UTF-8 comes after the
// place where its line fails, and still makes the file a code page list.
TEST(ReadList, NonUtf8ByteBeyondAFaultMakesACodePageList) {
    const OpenedList opened = readList("\xd1\xb8\tx\n#\xea\n");
    EXPECT_EQ(opened.document.encoding(), kCp1251);
    EXPECT_EQ(opened.document.row(0), entryRow("Сё", "x"));
    ASSERT_EQ(opened.faultyLines.size(), 1u);
    EXPECT_EQ(opened.faultyLines[0].lineNumber, 2);
}

TEST(ReadList, Utf8ListMarksOnlyWhatNoListMayHold) {
    const OpenedList opened = readList("ça va\tнорм✓#\n");
    const ListRow& row = opened.document.row(0);
    const ListEncoding rules = opened.document.charRules();
    EXPECT_TRUE(markedChars(row, Column::Phrase, rules).empty());
    // Indices count from 0 in characters: н, о, р, м are 0 to 3, so ✓ is 4 and # is 5.
    EXPECT_EQ(markedChars(row, Column::Translation, rules), (std::vector<std::size_t>{4, 5}));
    EXPECT_EQ(cellFault(row, Column::Translation, rules)->kind, CellFaultKind::BadChar);
    EXPECT_EQ(cellToUnicode(row.cell(Column::Translation)), QStringLiteral("норм✓#"));
}

// Which encoding a save writes: the source file's, or for a new table the code page while it holds the
// table; an encoding the user picks wins, and Windows-1251 picked for a table it cannot hold names the
// places instead.
struct SaveCase {
    const char* name;
    std::string source; // read as a file; a new table keeps its rows but has no format yet
    bool newTable;
    std::optional<ListEncoding> chosen;
    // The encoding expected from the decision. A case that expects places in outside holds kCp1251
    // here, the only encoding that can refuse.
    ListEncoding encoding;
    std::string written;                                   // empty when nothing may be written
    std::vector<std::pair<std::size_t, char32_t>> outside; // rows and characters
};

ListDocument sourceDocument(const SaveCase& c) {
    ListDocument document = readList(c.source).document;
    if (c.newTable) {
        // readList gives the document an encoding; clearing it makes the rows those of a table
        // that has never been a file.
        document.setEncoding(std::nullopt);
    }
    return document;
}

class SaveFormatTest : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveFormatTest, ChoosesTheEncodingOrNamesThePlaces) {
    const SaveCase& c = GetParam();
    const ListDocument document = sourceDocument(c);
    // The decision is tested on sound tables only, so a place it names comes from the encoding and
    // not from a faulty cell.
    ASSERT_TRUE(document.faults(1).empty());
    const Result<ListEncoding, OutsideCodePage> encoding = decideSaveEncoding(document, c.chosen, 10);
    std::vector<std::pair<std::size_t, char32_t>> outside;
    if (encoding) {
        EXPECT_EQ(*encoding, c.encoding);
        EXPECT_EQ(writeList(document, *encoding), c.written);
    } else {
        EXPECT_EQ(c.encoding, kCp1251) << "only the code page refuses a character";
        for (const CharPlace& place : encoding.fault().places) {
            outside.emplace_back(place.row, place.character);
        }
    }
    // Compared on both roads: after a decision the list is still empty, so a case that expected
    // places fails if an encoding was chosen instead.
    EXPECT_EQ(outside, c.outside);
}

// Having a code in Windows-1251 is not enough: « and — have one but are no word characters there,
// so a new table with « becomes UTF-8 and a picked code page names the dash. "Сё" fits the code
// page, but its bytes D1 B8 would be read back as the single UTF-8 character U+0478, so UTF-8 is
// written. Places go by row and then by character: α in row 1, λ and ό in row 2.
INSTANTIATE_TEST_SUITE_P(
    Decisions, SaveFormatTest,
    ::testing::Values(
        SaveCase{"Utf8SourceStaysUtf8", "cat\tкошка\n", false, std::nullopt, kUtf8, "cat\tкошка\r\n", {}},
        SaveCase{"Utf8SourceWithGreekStaysUtf8",
                 "\xEF\xBB\xBFλόγος\tслово\n",
                 false,
                 std::nullopt,
                 kUtf8,
                 "λόγος\tслово\r\n",
                 {}},
        SaveCase{"CodePageSourceUnchangedIsTheSameBytes",
                 cp(";Звери\r\ncat\tкошка\r\n"),
                 false,
                 std::nullopt,
                 kCp1251,
                 cp(";Звери\r\ncat\tкошка\r\n"),
                 {}},
        SaveCase{"NewTableThatFitsIsCodePage",
                 "cat\tкошка\n",
                 true,
                 std::nullopt,
                 kCp1251,
                 cp("cat\tкошка\r\n"),
                 {}},
        SaveCase{"EmptyNewTableIsCodePage", "", true, std::nullopt, kCp1251, "", {}},
        SaveCase{"NewTableWithGreekIsUtf8",
                 "cat\tкошка\nword\tλόγος\n",
                 true,
                 std::nullopt,
                 kUtf8,
                 "cat\tкошка\r\nword\tλόγος\r\n",
                 {}},
        SaveCase{"NewTableWithGuillemetsIsUtf8", "a\t«б»\n", true, std::nullopt, kUtf8, "a\t«б»\r\n", {}},
        SaveCase{"NewTableWhoseCodePageBytesReadAsUtf8IsUtf8",
                 "Сё\tСё\n",
                 true,
                 std::nullopt,
                 kUtf8,
                 "Сё\tСё\r\n",
                 {}},
        SaveCase{"Utf8ChosenForACodePageList", cp("cat\tкошка\n"), false, kUtf8, kUtf8, "cat\tкошка\r\n", {}},
        SaveCase{"CodePageChosenForAFittingUtf8List",
                 "cat\tкошка\n",
                 false,
                 kCp1251,
                 kCp1251,
                 cp("cat\tкошка\r\n"),
                 {}},
        SaveCase{"CodePageChosenForGreekNamesThePlaces",
                 "ok\tда\n;α\nword\tλό\n",
                 true,
                 kCp1251,
                 kCp1251,
                 "",
                 {{1, U'α'}, {2, U'λ'}, {2, U'ό'}}},
        SaveCase{
            "CodePageChosenForAUtf8ListWithDashes", "a\tb — c\n", false, kCp1251, kCp1251, "", {{0, U'—'}}}),
    [](const auto& info) { return info.param.name; });

// Random tables, sound and faulty alike, of code page bytes and of Unicode text: whatever the builder
// agrees to save, the trainer loads with exactly the same entries (in NFC); whatever it refuses has a
// fault to show.
class RandomTable {
public:
    // The seed fixes the random numbers, so a seed named in a failure builds the same table again
    // in the same build. Another standard library or compiler may give a different one, as neither
    // the distribution's method nor the order of evaluating call arguments is fixed.
    explicit RandomTable(std::uint32_t seed) : m_random(seed) {}

    ListDocument make(bool unicode) {
        ListDocument document;
        const int rows = pick(0, 12);
        for (int r = 0; r < rows; ++r) {
            if (chance(10)) {
                // Comments may hold nearly any printable character, so they get odd ones far more
                // often than entries do: 30 percent against 1.
                document.appendRow(commentRow(";" + text(unicode, 0, 8, 30)));
                continue;
            }
            // About 3 entries in 100 leave the first note empty and then fill the second, which is
            // the NoteGap fault. Other entries reach the same state only when the first note
            // happens to come out empty.
            const bool noteGap = chance(3);
            document.appendRow(entryRow(text(unicode, 1, 6, 1), text(unicode, 1, 6, 1),
                                        noteGap ? std::string() : text(unicode, 0, 4, 1),
                                        noteGap || chance(50) ? text(unicode, 0, 4, 1) : std::string()));
        }
        return document;
    }

private:
    // Both bounds can be drawn, so chance(10) is true for 1 to 10 out of 1 to 100.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    // Letters of several scripts, combining marks, the typographic characters and now and then any
    // character, so that faults turn up.
    char32_t unicodeChar() {
        static constexpr std::array<std::pair<char32_t, char32_t>, 10> kRanges{{
            {U'a', U'z'},
            {U'\u0410', U'\u044F'},         // Cyrillic
            {U'\u03B1', U'\u03C9'},         // Greek
            {U'\u00C0', U'\u00FF'},         // Latin-1 letters
            {U'\u0300', U'\u0314'},         // combining marks
            {U'\u05D0', U'\u05EA'},         // Hebrew
            {U'\u3041', U'\u3093'},         // Hiragana
            {U'\u1100', U'\u1175'},         // conjoining jamo
            {U'\U0001D400', U'\U0001D433'}, // mathematical letters beyond the basic plane
            {U' ', U' '},
        }};
        static constexpr std::array<char32_t, 8> kTypographic{U'«', U'»', U'—', U'–',
                                                              U'’', U'“', U'„', U'\u00A0'};
        if (chance(10)) {
            return kTypographic[static_cast<std::size_t>(pick(0, kTypographic.size() - 1))];
        }
        // The range is drawn first and the character second, so a space is as likely as a letter
        // from a whole script. Combining marks after letters, and jamo in a row, give texts that
        // NFC changes, which the comparison after loading needs.
        const auto& range = kRanges[static_cast<std::size_t>(pick(0, kRanges.size() - 1))];
        return static_cast<char32_t>(pick(static_cast<int>(range.first), static_cast<int>(range.second)));
    }

    std::string text(bool unicode, int shortest, int longest, int anyCharPercent) {
        std::string result;
        // Now and then the text is empty whatever the shortest length, which yields phrases and
        // translations with a missing word.
        const int length = chance(3) ? 0 : pick(shortest, longest);
        for (int i = 0; i < length; ++i) {
            if (unicode) {
                // The odd character comes from U+0001 to U+2FFF, so it can be a tab or a line
                // break, which no entry may hold.
                const char32_t code =
                    chance(anyCharPercent) ? static_cast<char32_t>(pick(1, 0x2FFF)) : unicodeChar();
                appendUtf8(result, code >= 0xD800 && code <= 0xDFFF ? U'?' : code);
                continue;
            }
            unsigned char c = 0;
            // Draws until the byte is a word character, but keeps one that is not with the given
            // chance. At 1 percent, a rejected byte slips through about once in a hundred.
            do {
                c = static_cast<unsigned char>(pick(0, 255));
            } while (!isWordChar(c) && !chance(anyCharPercent));
            result += utf8From1251(std::string_view(reinterpret_cast<const char*>(&c), 1));
        }
        return result;
    }

    std::mt19937 m_random;
};

// Counts how often a run saved, refused and chose UTF-8, so that the tests can tell a real pass
// from one where a road was hardly used.
struct RoadTaken {
    int saved = 0;
    int refused = 0;
    int utf8 = 0;
};

void expectSameEntries(const ListDocument& document, const WordList& list, std::uint32_t seed) {
    // Also guards the index below, which falls by one for each entry and would drop under 0 if the
    // list held fewer. It leaves this function only; the caller goes on with the next seed.
    ASSERT_EQ(list.count(), static_cast<std::int32_t>(document.entryCount())) << "seed " << seed;
    // The trainer's list puts the last line first. With three entries, the document's first entry
    // is list entry 2 and its last is entry 0.
    std::int32_t newestFirst = list.count() - 1;
    for (std::size_t r = 0; r < document.rowCount(); ++r) {
        const ListRow& row = document.row(r);
        if (row.kind == RowKind::Comment) {
            continue;
        }
        const WordEntry& entry = list.entry(newestFirst--);
        // The trainer gives its texts in NFC while the document still holds them as they were
        // made, so the expected side is normalized.
        EXPECT_EQ(entry.phrase(), normalizedUtf8(row.cell(Column::Phrase).text)) << "seed " << seed;
        EXPECT_EQ(entry.translation(), normalizedUtf8(row.cell(Column::Translation).text)) << "seed " << seed;
        EXPECT_EQ(entry.note1(), normalizedUtf8(row.cell(Column::Note1).text)) << "seed " << seed;
        EXPECT_EQ(entry.note2(), normalizedUtf8(row.cell(Column::Note2).text)) << "seed " << seed;
    }
}

// Comments are copied unchanged, since reading normalizes entries only. The encoding is not
// carried over, so the caller has to name it when writing.
ListDocument entriesInNfc(const ListDocument& document) {
    ListDocument normalized;
    for (std::size_t r = 0; r < document.rowCount(); ++r) {
        ListRow row = document.row(r);
        if (row.kind == RowKind::Entry) {
            for (Cell& cell : row.cells) {
                cell.text = normalizedUtf8(cell.text);
            }
        }
        normalized.appendRow(std::move(row));
    }
    return normalized;
}

RoadTaken saveAndLoadRandomTables(bool unicode, std::optional<ListEncoding> source) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.txt"));
    RoadTaken taken;
    // The same file is written over for each seed, so a save that wrongly did nothing would leave
    // an older table to be loaded and compared.
    for (std::uint32_t seed = 1; seed <= 600; ++seed) {
        ListDocument document = RandomTable(seed).make(unicode);
        document.setEncoding(source);
        const Result<ListEncoding, OutsideCodePage> decided = decideSaveEncoding(document, std::nullopt, 1);
        // Only the code page refuses, and only characters it has no code for.
        const ListEncoding encoding = decided ? *decided : kCp1251;
        if (!document.faults(1).empty()) {
            // The fault seen in the document must also stop the save, so the two checks cannot
            // drift apart.
            EXPECT_TRUE(saveList(file, document, encoding).has_value()) << "seed " << seed;
            ++taken.refused;
            continue;
        }
        // A sound table must get an encoding when the user picks none: one from a Windows-1251
        // file already obeys the code page's rules, and a new one can fall back on UTF-8.
        EXPECT_TRUE(decided) << "seed " << seed;
        saveList(file, document, encoding);
        ++taken.saved;
        taken.utf8 += encoding == kUtf8 ? 1 : 0;
        LoadedList loaded = loadWordList(file);
        const WordList* list = loaded ? &loaded.value() : nullptr;
        // The function returns a value, so an ASSERT is not possible here; the null test below
        // skips the rest of this seed instead.
        EXPECT_NE(list, nullptr) << "seed " << seed << ": "
                                 << (loaded ? QString() : loaded.fault().report()).toStdString();
        if (list == nullptr) {
            continue;
        }
        // The trainer is not told the encoding and has to work it out from the bytes alone.
        EXPECT_EQ(list->encoding(), encoding) << "seed " << seed;
        expectSameEntries(document, *list, seed);
        // Opened again in the builder, the saved list is the same table in the same format, its entries in
        // NFC as the reader gives them.
        const OpenedList reopened = openList(file);
        EXPECT_TRUE(reopened.faultyLines.empty()) << "seed " << seed;
        // Writing both sides in the same encoding compares rows, comments, order and columns in
        // one step.
        EXPECT_EQ(writeList(reopened.document, encoding), writeList(entriesInNfc(document), encoding))
            << "seed " << seed;
    }
    return taken;
}

TEST(RoundTripProperty, CodePageTablesTheBuilderSavesTheTrainerLoadsUnchanged) {
    const RoadTaken taken = saveAndLoadRandomTables(false, kCp1251);
    // Both roads must be taken often for the property to mean anything.
    EXPECT_GT(taken.saved, 100);
    EXPECT_GT(taken.refused, 100);
}

TEST(RoundTripProperty, UnicodeTablesTheBuilderSavesTheTrainerLoadsInNfc) {
    // Without a source encoding the document counts as a new table, so the decision between the
    // code page and UTF-8 is tested too.
    const RoadTaken taken = saveAndLoadRandomTables(true, std::nullopt);
    EXPECT_GT(taken.saved, 100);
    EXPECT_GT(taken.refused, 100);
    EXPECT_GT(taken.utf8, 100) << "most random Unicode tables do not fit the code page";
}

// ---- the languages line ----

struct TagCase {
    const char* name;
    std::string_view text;
    // The tag in its normal form, or nullopt where the text is no tag.
    std::optional<std::string> tag;
};

class LanguageTagTest : public testing::TestWithParam<TagCase> {};

TEST_P(LanguageTagTest, WritesTheTagAsBcp47OrRefusesIt) {
    EXPECT_EQ(normalizedLanguageTag(GetParam().text), GetParam().tag);
}

// The parts are recased by their place and an underscore becomes a dash: ZH_hant_tw gives zh in
// small letters, Hant with one capital and TW in capitals. A language has two or three letters, so
// "e" and "engl" are refused, and so is the subtag "abcdefghi" with its nine letters.
INSTANTIATE_TEST_SUITE_P(
    Tags, LanguageTagTest,
    testing::Values(TagCase{"Language", "de", "de"}, TagCase{"CapitalLanguage", "DE", "de"},
                    TagCase{"AnkiRegion", "en_US", "en-US"}, TagCase{"SmallRegion", "pt-br", "pt-BR"},
                    TagCase{"Script", "ZH_hant_tw", "zh-Hant-TW"},
                    TagCase{"NumericRegion", "es-419", "es-419"}, TagCase{"ThreeLetters", "Yue", "yue"},
                    TagCase{"Empty", "", std::nullopt}, TagCase{"OneLetter", "e", std::nullopt},
                    TagCase{"FourLetters", "engl", std::nullopt},
                    TagCase{"Name", "English (UK)", std::nullopt},
                    TagCase{"TrailingDash", "de-", std::nullopt}, TagCase{"Digits", "12", std::nullopt},
                    TagCase{"LongSubtag", "de-abcdefghi", std::nullopt}, TagCase{"Dash", "-", std::nullopt}),
    [](const testing::TestParamInfo<TagCase>& info) { return std::string(info.param.name); });

struct LineCase {
    const char* name;
    ListLanguageTags languages;
    std::optional<std::string> line;
};

class LanguageLineTest : public testing::TestWithParam<LineCase> {};

// The line is what the trainer reads back, so writing it and reading it must agree.
TEST_P(LanguageLineTest, NamesEachColumnOrHoldsItsPlace) {
    const std::optional<std::string> line = languageLine(GetParam().languages);
    EXPECT_EQ(line, GetParam().line);
    if (line) {
        EXPECT_TRUE(isLanguagesDirective(*line));
        const ListLanguageTags back = languagesOfLine(*line);
        // The line holds the normalized tag, so "en_us" comes back as "en-US", and "Deutsch!"
        // comes back as unknown because a dash was written for it. The condition is needed because
        // a missing tag may not be read through the optional.
        EXPECT_EQ(back.phrase, GetParam().languages.phrase
                                   ? normalizedLanguageTag(*GetParam().languages.phrase)
                                   : std::nullopt);
    }
}

// The dash keeps the second word the translation's: without it, an unknown phrase language would
// turn ";languages: - ru" into a line that names ru for the phrase. If neither column has a usable
// tag, there is no line at all.
INSTANTIATE_TEST_SUITE_P(
    Lines, LanguageLineTest,
    testing::Values(LineCase{"Both", {"de", "ru"}, ";languages: de ru"},
                    LineCase{"TidiedOnTheWay", {"en_us", "PT_br"}, ";languages: en-US pt-BR"},
                    LineCase{"UnknownPhrase", {std::nullopt, "ru"}, ";languages: - ru"},
                    LineCase{"UnknownTranslation", {"de", std::nullopt}, ";languages: de -"},
                    LineCase{"NoTagCountsAsUnknown", {"Deutsch!", "ru"}, ";languages: - ru"},
                    LineCase{"NeitherKnown", {std::nullopt, std::nullopt}, std::nullopt},
                    LineCase{"NeitherATag", {"", "?"}, std::nullopt}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

struct ReadLineCase {
    const char* name;
    std::string_view line;
    ListLanguageTags languages;
};

class ReadLanguageLineTest : public testing::TestWithParam<ReadLineCase> {};

TEST_P(ReadLanguageLineTest, ReadsWhatTheLineNames) {
    EXPECT_EQ(languagesOfLine(GetParam().line), GetParam().languages);
}

// The mark is found in any letter case, may be followed by a tab, several spaces or nothing, and a
// CR at the end is not part of the last tag. A space between the semicolon and the word makes it
// an ordinary comment. A single word names the phrase's language and leaves the translation's
// unknown.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadLanguageLineTest,
    testing::Values(ReadLineCase{"Plain", ";languages: de ru", {"de", "ru"}},
                    ReadLineCase{"CaseAndUnderscores", ";LANGUAGES:\ten_gb  RU\r", {"en-GB", "ru"}},
                    ReadLineCase{"NoSpaceAfterTheMark", ";languages:de ru", {"de", "ru"}},
                    ReadLineCase{"DashHoldsAPlace", ";languages: - ru", {std::nullopt, "ru"}},
                    ReadLineCase{"OneWord", ";languages: de", {"de", std::nullopt}},
                    ReadLineCase{"NoTag", ";languages: Deutsch! ru", {std::nullopt, "ru"}},
                    ReadLineCase{"Empty", ";languages:", {}},
                    ReadLineCase{"OtherComment", "; languages: de ru", {}}),
    [](const testing::TestParamInfo<ReadLineCase>& info) { return std::string(info.param.name); });

TEST(LanguageLineInList, GoesOnTopAsAComment) {
    ListDocument document;
    document.appendRow(commentRow("; животные"));
    document.appendRow(entryRow("Katze", "кошка"));
    // The line becomes row 0 and the older comment moves down. As it is a comment, the document
    // still has one entry.
    addLanguageLine(document, {"de", std::nullopt});
    EXPECT_EQ(writeList(document, kUtf8), ";languages: de -\r\n; животные\r\nKatze\tкошка\r\n");
    EXPECT_EQ(languageLineRow(document), 0u);
    EXPECT_EQ(document.entryCount(), 1u);
}

TEST(LanguageLineInList, NothingKnownAddsNothing) {
    ListDocument document;
    document.appendRow(entryRow("Katze", "кошка"));
    // With both languages unknown there is no line to write, so the document keeps its single row.
    addLanguageLine(document, {});
    EXPECT_EQ(document.rowCount(), 1u);
    EXPECT_FALSE(languageLineRow(document));
}

// A list's own line may be written in any case and stand anywhere; it is kept byte for byte and no second
// line is written, whatever languages are offered.
TEST(LanguageLineInList, ALineTheListHasIsKeptAsItStands) {
    const struct {
        const char* name;
        // Already in the form writeList gives, with CR LF after each line; otherwise the
        // comparison would fail on line ends and not on the languages line.
        std::string bytes;
    } lists[] = {
        {"OnTop", ";Languages:  de_de\t-\r\nKatze\tкошка\r\n"},
        {"BelowAComment", "; Tiere\r\n;languages: de ru\r\nKatze\tкошка\r\n"},
        {"AmongEntries", "Katze\tкошка\r\n;LANGUAGES: xx-unknown-tag ru\r\nHund\tсобака\r\n"},
    };
    for (const auto& list : lists) {
        // The three lists run in one test, so the trace is what tells which of them failed.
        SCOPED_TRACE(list.name);
        OpenedList opened = readList(list.bytes);
        ASSERT_TRUE(opened.faultyLines.empty());
        // The offered languages must not fill the dash in the first list, tidy its "de_de" or
        // replace the tag in the third.
        addLanguageLine(opened.document, {"fr", "en"});
        EXPECT_EQ(writeList(opened.document, kUtf8), list.bytes);
    }
}

TEST(LanguageLineInList, TheFirstLineCounts) {
    const OpenedList opened =
        readList("; words\r\n;languages: de ru\r\n;languages: fr en\r\nKatze\tкошка\r\n");
    // The search passes over the ordinary comment in row 0 and stops at row 1, so the second
    // languages line with fr and en has no effect.
    EXPECT_EQ(languageLineRow(opened.document), 1u);
    EXPECT_EQ(documentLanguages(opened.document), (ListLanguageTags{"de", "ru"}));
    // A list without the line gives both languages as unknown, which equals a default
    // ListLanguageTags.
    EXPECT_EQ(documentLanguages(readList("Katze\tкошка\r\n").document), ListLanguageTags{});
}

} // namespace
} // namespace kelo
