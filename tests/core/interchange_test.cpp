/*
 * Checks the import side from single cells up to whole files: cleaning a cell, resolving clozes,
 * mapping source columns to list cells with a verdict per row, guessing encoding and format, then
 * importFile and saveExport on disk. The larger tables are value-parameterized suites: a case
 * struct holds input and expected value, one TEST_P body compares them, and the instantiation
 * names the cases. The early tests work on strings in memory, while fixture detection and the file
 * tests at the end read the test data folders or a temporary directory. The table kFixtures has
 * two uses: it feeds the detection suite, and it is itself compared with the folder listings.
 */
#include "interchange/cell_cleaning.h"
#include "interchange/format_detect.h"
#include "interchange/import_file.h"
#include "interchange/import_source.h"
#include "interchange/list_export.h"
#include "support/io_error.h"
#include "text/encoding_detect.h"

#include "import_fixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {
namespace {

using test::Cells;
using test::faultOf;
using test::kImportData;
using test::mappedCells;
using test::sourceOf;

// ---- cleaning ----

struct CleaningCase {
    const char* name;
    const char* input;
    // Passed straight to cleanCell. With true, tags and entities are interpreted; with false,
    // "<b>x</b>" comes out as it went in, though line breaks, sound marks, spaces and broken UTF-8
    // are still dealt with.
    bool html;
    const char* expected;
};

class CellCleaning : public ::testing::TestWithParam<CleaningCase> {};

TEST_P(CellCleaning, GivesTheCellItsListForm) {
    EXPECT_EQ(cleanCell(GetParam().input, GetParam().html), GetParam().expected);
}

// Some cases fix an order of steps. "&lt;b&gt;" must end as "<b>", so text decoded from entities
// must not be taken for a tag afterwards. In "<br><br>one<br><br>two<br>" the breaks leave empty
// pieces around "one" and "two"; these add no separator, which gives "one; two". The quoted ">" in
// the image's src must not end the tag early, or "b.jpg" would leak into the cell. The byte FF
// cannot occur in UTF-8 and becomes U+FFFD, written here as its three bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellCleaning,
    ::testing::Values(CleaningCase{"TagsRemoved", "<b>cat</b> <i>кот</i>", true, "cat кот"},
                      CleaningCase{"NbspIsAPlainSpace", "a&nbsp;&nbsp;b", true, "a b"},
                      CleaningCase{"EntitiesDecoded", "&laquo;Tom &amp; Jerry&raquo; &#1105;&#x451;", true,
                                   "«Tom & Jerry» ёё"},
                      CleaningCase{"EscapedTagStaysText", "&lt;b&gt;", true, "<b>"},
                      CleaningCase{"UnknownEntityStays", "a &bogus; b", true, "a &bogus; b"},
                      CleaningCase{"BreakBecomesSemicolon", "one<br>two<br/>three", true, "one; two; three"},
                      CleaningCase{"DivsBreakLines", "<div>one</div><div>two</div>", true, "one; two"},
                      CleaningCase{"EmptyLinesLeaveNothing", "<br><br>one<br><br>two<br>", true, "one; two"},
                      CleaningCase{"LineBreaksInPlainText", "one\r\ntwo\nthree", false, "one; two; three"},
                      CleaningCase{"SoundDropped", "cat [sound:cat.mp3]", false, "cat"},
                      CleaningCase{"ImageDropped", "<img src=\"a>b.jpg\">dog", true, "dog"},
                      CleaningCase{"ScriptTextDropped", "a<script>alert(1)</script>b<style>p{}</style>", true,
                                   "ab"},
                      CleaningCase{"CommentDropped", "a<!-- note -->b", true, "ab"},
                      CleaningCase{"SpacesSqueezedAndCut", "  a \t  b  ", false, "a b"},
                      CleaningCase{"LoneLessThanStays", "a < b", true, "a < b"},
                      CleaningCase{"PlainTextKeepsTags", "<b>x</b>", false, "<b>x</b>"},
                      CleaningCase{"MalformedUtf8Replaced", "a\xff", false, "a\xEF\xBF\xBD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cloze, DeletionsResolveToTheirAnswers) {
    // The number is dropped, the text up to the next "::" is the answer and what follows is a
    // hint, so "city" disappears. In the nested case below, the inner deletion gives "b" and its
    // "::hint" must not cut the outer answer short, so the whole is "a b c". An unclosed deletion
    // and braces without a cloze number pass through unchanged.
    EXPECT_EQ(resolveClozes("{{c1::Paris::city}} is in {{c2::France}}"), "Paris is in France");
    EXPECT_EQ(resolveClozes("{{c1::a {{c2::b::hint}} c}}"), "a b c");
    EXPECT_EQ(resolveClozes("open {{c1::end"), "open {{c1::end");
    EXPECT_EQ(resolveClozes("no cloze {{here}}"), "no cloze {{here}}");
}

// ---- mapping and verdicts ----

TEST(Mapping, CellsAreCleanedAndRowsJudged) {
    ImportSource source;
    // Needed for the last row, where "<b>note</b>" has to come out as "note".
    source.html = true;
    source.columnNames = {"a", "b", "c", "d"};
    source.rows = {{"cat", "кошка"},
                   {"dog", ""},
                   {"", "x"},
                   {";rem", "комм"},
                   {"a#b", "x"},
                   {"sun", "солнце", "", "second note"},
                   {"ok", "да", "<b>note</b>", "two"}};
    // The places in the mapping stand for phrase, translation, first note and second note; the
    // numbers are indexes of source columns.
    const std::vector<MappedRow> rows = applyMapping(source, {0, 1, 2, 3});
    // Faulty rows stay in the result with their verdict, so result and source share their indexes.
    // The checks below index without bounds, hence the assertion that stops the test.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_FALSE(rows[0].fault);
    EXPECT_EQ(rows[1].fault, (RowFault{Column::Translation, {CellFaultKind::MissingWord, 0}}));
    EXPECT_EQ(rows[2].fault, (RowFault{Column::Phrase, {CellFaultKind::MissingWord, 0}}));
    // Positions count from 1: the semicolon opening ";rem" is at 1, the "#" in "a#b" at 2. The
    // semicolon has a kind of its own because of where it stands, at the start of the phrase. A
    // missing word has no position and gives 0.
    EXPECT_EQ(rows[3].fault, (RowFault{Column::Phrase, {CellFaultKind::CommentMark, 1, U';'}}));
    EXPECT_EQ(rows[4].fault, (RowFault{Column::Phrase, {CellFaultKind::BadChar, 2, U'#'}}));
    EXPECT_EQ(rows[5].cells, (Cells{"sun", "солнце", "second note", ""})) << "a lone second note moves up";
    EXPECT_EQ(rows[6].cells, (Cells{"ok", "да", "note", "two"}));
}

TEST(Mapping, ColumnsPastARowsEndAreEmpty) {
    ImportSource source;
    source.rows = {{"only"}};
    // The row has one cell, so indexes 5 and 7 point past its end and nullopt maps nothing at all.
    // Both come out as empty cells, and the empty translation is then judged like one that was
    // empty in the source.
    const std::vector<MappedRow> rows = applyMapping(source, {0, 5, 7, std::nullopt});
    EXPECT_EQ(rows[0].cells, (Cells{"only", "", "", ""}));
    EXPECT_EQ(rows[0].fault, (RowFault{Column::Translation, {CellFaultKind::MissingWord, 0}}));
}

TEST(Mapping, WordCharactersFollowTheUnicodeRule) {
    // Here rowFault gets the four cells directly, without cleaning or mapping. Accented letters,
    // guillemets and the dash pass, while the arrow in "b → c" is refused at position 3, after the
    // letter and the space.
    EXPECT_FALSE(rowFault({"café", "кофе «чёрный» — да", "", ""}));
    EXPECT_EQ(rowFault({"a", "b → c", "", ""}),
              (RowFault{Column::Translation, {CellFaultKind::BadChar, 3, U'→'}}));
}

// ---- encoding ----

struct EncodingCase {
    const char* name;
    std::string bytes;
    ListEncoding expected;
};

class EncodingDetection : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingDetection, FollowsTheSharedRule) {
    EXPECT_EQ(detectListEncoding(GetParam().bytes), GetParam().expected);
}

// The order of the rule shows in the cases: a byte order mark settles it, then valid multi-byte
// sequences mean UTF-8, and the rest is Windows-1251. Plain ASCII reads the same both ways. EA
// would open a three-byte sequence, but EE is no continuation byte, so the last case is not UTF-8.
// The first literal is split because a hex escape swallows following hex digits and "\xBFabc"
// would be one escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncodingDetection,
    ::testing::Values(EncodingCase{"ByteOrderMarkIsUtf8",
                                   "\xEF\xBB\xBF"
                                   "abc",
                                   ListEncoding::Utf8},
                      EncodingCase{"MultiByteUtf8", "cat,\xD0\xBA\xD0\xBE\xD1\x82", ListEncoding::Utf8},
                      EncodingCase{"AsciiIs1251", "cat,dog", ListEncoding::Windows1251},
                      EncodingCase{"InvalidUtf8Is1251", "\xEA\xEE\xF2", ListEncoding::Windows1251}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- detection ----

struct DetectionCase {
    const char* name;
    const char* fileName;
    std::string bytes;
    ImportFormat expected;
};

class FormatDetection : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(FormatDetection, DecidesByContentThenName) {
    EXPECT_EQ(detectImportFormat(QString::fromUtf8(GetParam().fileName), GetParam().bytes),
              GetParam().expected);
}

// Content outranks the name: a zip signature wins over ".txt", and XML with a foreign root is
// unknown even when named ".kvtml". The name counts where content leaves a choice, as with ".tsv"
// for a plain tab list. A quote opening a cell may span lines and means CSV, but the one in "5\"
// disk" stands inside the cell and changes nothing. "just words" and "more, words; here" do not
// split alike by comma or semicolon, so ".txt" or ".doc" decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatDetection,
    ::testing::Values(
        DetectionCase{"ZipIsAnki", "deck.txt", std::string("PK\x03\x04rest", 8), ImportFormat::Anki},
        DetectionCase{"KvtmlByContent", "words.txt",
                      "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\">", ImportFormat::Kvtml},
        DetectionCase{"OtherXmlUnknown", "words.kvtml", "<?xml version=\"1.0\"?><html/>",
                      ImportFormat::Unknown},
        DetectionCase{"AnkiHeadersInTxt", "deck.txt", "#separator:tab\n#html:true\na\tb\n",
                      ImportFormat::Csv},
        DetectionCase{"TabListIsWordList", "list.txt", "cat\tкошка\ndog\tсобака\tпёс\n",
                      ImportFormat::WordList},
        DetectionCase{"TabListWithCommentIsWordListEvenAsCsv", "list.csv", "; note\ncat\tкошка\n",
                      ImportFormat::WordList},
        DetectionCase{"TabListNamedTsvIsCsv", "list.tsv", "cat\tкошка\ndog\tсобака\n", ImportFormat::Csv},
        DetectionCase{"QuotedLineBreakIsCsv", "list.txt", "a\t\"two\nlines\"\nb\tc\n", ImportFormat::Csv},
        DetectionCase{"LoneInchMarkStaysWordList", "list.txt", "5\" disk\tдискета\nb\tc\n",
                      ImportFormat::WordList},
        DetectionCase{"CommaCsvInTxt", "export.txt", "cat,кошка\ndog,собака\n", ImportFormat::Csv},
        DetectionCase{"SemicolonCsvWithoutName", "export", "cat;кошка\ndog;собака\n", ImportFormat::Csv},
        DetectionCase{"InconsistentTextByName", "notes.txt", "just words\nmore, words; here\n",
                      ImportFormat::WordList},
        DetectionCase{"InconsistentTextUnknownName", "notes.doc", "just words\nmore, words; here\n",
                      ImportFormat::Unknown},
        DetectionCase{"EmptyApkgByName", "deck.apkg", "", ImportFormat::Anki}),
    [](const auto& info) { return std::string(info.param.name); });

struct FixtureCase {
    const char* folder;
    const char* fileName;
    ImportFormat expected;
};

// The format is expected for damaged files too: the truncated XML is still kvtml and the unclosed
// quote still CSV, since finding the damage is the reader's task. A new file in one of the three
// folders needs a row here.
const FixtureCase kFixtures[] = {
    {"import", "anki_text_export_headers.txt", ImportFormat::Csv},
    {"import", "comma_delimited.csv", ImportFormat::Csv},
    {"import", "external_entity.kvtml", ImportFormat::Kvtml},
    {"import", "kvtml1_original_translation.kvtml", ImportFormat::Kvtml},
    {"import", "kvtml2_one_identifier_hint.kvtml", ImportFormat::Kvtml},
    {"import", "kvtml2_two_identifiers.kvtml", ImportFormat::Kvtml},
    {"import", "kvtml_declared_utf8_but_latin1.kvtml", ImportFormat::Kvtml},
    {"import", "pipe_delimited.csv", ImportFormat::Csv},
    {"import", "quoted_line_breaks_doubled_quotes.csv", ImportFormat::Csv},
    {"import", "semicolon_delimited.csv", ImportFormat::Csv},
    {"import", "tab_delimited_quoted.tsv", ImportFormat::Csv},
    {"import", "truncated_xml.kvtml", ImportFormat::Kvtml},
    {"import", "unclosed_quote.csv", ImportFormat::Csv},
    {"import", "utf8_bom.csv", ImportFormat::Csv},
    {"import", "windows1251_semicolon.csv", ImportFormat::Csv},
    {"import", "word_list_with_comment.txt", ImportFormat::WordList},
    {"wordlists", "bom.txt", ImportFormat::WordList},
    {"wordlists", "comments_only.txt", ImportFormat::Csv},
    {"wordlists", "crlf.txt", ImportFormat::WordList},
    {"wordlists", "lf.txt", ImportFormat::WordList},
    {"wordlists", "missing_translation.txt", ImportFormat::WordList},
    {"wordlists", "one_word.txt", ImportFormat::WordList},
    {"wordlists", "three_words.txt", ImportFormat::WordList},
    {"wordlists_utf8", "bom_crlf.txt", ImportFormat::WordList},
    {"wordlists_utf8", "greek_capitals_decomposed.txt", ImportFormat::WordList},
    {"wordlists_utf8", "mixed_scripts.txt", ImportFormat::WordList},
    {"wordlists_utf8", "rtl_phrase.txt", ImportFormat::WordList},
    {"wordlists_utf8", "stray_byte_after_bom.txt", ImportFormat::WordList},
    {"wordlists_utf8", "unassigned_char.txt", ImportFormat::WordList},
};

class FixtureDetection : public ::testing::TestWithParam<FixtureCase> {};

QString fixturePath(const char* folder, const QString& fileName) {
    // KELO_TEST_DATA must be a string literal, as it is joined to the next one at compile time. An
    // empty file name gives the folder itself, which the listing below uses. Both values go into
    // one arg call, so a "%1" inside a folder name would not be replaced again.
    return QStringLiteral(KELO_TEST_DATA "/%1/%2").arg(QString::fromUtf8(folder), fileName);
}

// Every fixture that the readers are tested on, as the list of readers sees it.
TEST_P(FixtureDetection, FindsTheFixturesFormat) {
    EXPECT_EQ(detectFileFormat(fixturePath(GetParam().folder, QString::fromUtf8(GetParam().fileName))),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureDetection, ::testing::ValuesIn(kFixtures), [](const auto& info) {
    // Test names may hold only letters, digits and underscores, so "import" and "utf8_bom.csv"
    // become "import_utf8_bom_csv". The folder is part of the name so that equal file names in two
    // folders do not clash. The cast matters because isalnum is undefined for negative char
    // values.
    std::string name = std::string(info.param.folder) + "_" + info.param.fileName;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

// A fixture added without a row above would escape the detection's table.
TEST(FixtureDetection, EveryFixtureHasARow) {
    for (const char* folder : {"import", "wordlists", "wordlists_utf8"}) {
        for (const QString& name : QDir(fixturePath(folder, {})).entryList(QDir::Files)) {
            const auto isRow = [&](const FixtureCase& row) {
                // The string_view makes this compare characters; two plain char pointers would be
                // compared by address.
                return std::string_view(row.folder) == folder && QString::fromUtf8(row.fileName) == name;
            };
            EXPECT_TRUE(std::ranges::any_of(kFixtures, isRow)) << folder << "/" << name.toStdString();
        }
    }
}

// ---- files ----

TEST(ImportFile, FaultsNameTheFile) {
    const QString path = kImportData + QStringLiteral("unclosed_quote.csv");
    const ImportOutcome outcome = importFile(path);
    ASSERT_TRUE(!outcome.hasValue());
    EXPECT_TRUE(outcome.fault().text().contains(path));
    // This file is recognised as a word list, which importFile does not read: its fault sends the
    // user to the menu command for opening a list instead.
    const ImportOutcome wordList = importFile(kImportData + QStringLiteral("word_list_with_comment.txt"));
    EXPECT_TRUE(faultOf(wordList).contains(QStringLiteral("Файл → Открыть")));
}

TEST(ImportFile, FailedFileStepsThrowIoError) {
    QTemporaryDir dir;
    // Trouble with the file itself is thrown as IoError, unlike trouble with its content, which
    // comes back as a fault in the outcome. A missing file and a folder are the first two cases.
    EXPECT_THROW(importFile(dir.filePath(QStringLiteral("missing.csv"))), IoError);
    EXPECT_THROW(importFile(dir.path()), IoError);
    // An ordinary open of a fifo for reading waits until someone writes to it, so an import that
    // simply opened the path would hang. It is therefore run under returnsAtOnce.
    const QString fifo = test::makeFifo(dir.filePath(QStringLiteral("pipe.csv")));
    EXPECT_TRUE(test::returnsAtOnce([&] { EXPECT_THROW(importFile(fifo), IoError); }, fifo));
}

TEST(Export, SaveReplacesTheFileOrThrows) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    saveExport(path, "abc");
    EXPECT_EQ(test::readFile(path), QByteArray("abc"));
    // The parent folder "missing" does not exist, and saveExport has to report that by throwing
    // rather than return as if the file were saved.
    EXPECT_THROW(saveExport(dir.filePath(QStringLiteral("missing/out.csv")), "abc"), IoError);
}

} // namespace
} // namespace kelo
