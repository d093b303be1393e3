/*
 * Checks the path from foreign vocabulary bytes to list rows, and from rows back out to CSV and
 * kvtml. A reader returns an ImportOutcome that holds either an ImportSource or an ImportFault;
 * sourceOf and faultOf unpack it, and mappedCells sends the source through applyMapping, so that
 * those expectations show cleaned cells while checks on source.rows show raw ones. Faults in the
 * content come back as values, while failed file steps throw IoError. The export tests feed the
 * writers' output to the readers again.
 */
#include "import/cell_cleaning.h"
#include "import/csv_reader.h"
#include "import/format_detect.h"
#include "import/import_file.h"
#include "import/import_source.h"
#include "import/kvtml_reader.h"
#include "import/list_export.h"
#include "support/io_error.h"
#include "text/encoding_detect.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace kelo {
namespace {

// KELO_TEST_DATA must be a string literal macro, as it is joined to the next literal at compile
// time. The closing slash lets tests append a bare file name.
const QString kImportData = QStringLiteral(KELO_TEST_DATA "/import/");

// The bytes reach the readers undecoded, so a byte order mark or Windows-1251 text in a fixture is
// still there to be detected.
std::string fixture(const char* name) {
    return test::readFile(kImportData + QString::fromUtf8(name)).toStdString();
}

// The result refers into the outcome, so the outcome must outlive it; that is why tests keep it in
// a named local instead of passing a temporary. A fault is recorded as a test failure and an empty
// source is returned, which lets the test go on without std::get throwing.
const ImportSource& sourceOf(const ImportOutcome& outcome) {
    if (const auto* fault = std::get_if<ImportFault>(&outcome)) {
        ADD_FAILURE() << "fault: " << fault->text().toStdString();
        // Static, because the reference is still used after the function has returned.
        static const ImportSource empty;
        return empty;
    }
    return std::get<ImportSource>(outcome);
}

// An empty string stands for success, so tests that expect some fault without fixing its wording
// check that the result is not empty.
QString faultOf(const ImportOutcome& outcome) {
    const auto* fault = std::get_if<ImportFault>(&outcome);
    return fault == nullptr ? QString() : fault->reason;
}

using Cells = std::array<std::string, kListColumnCount>;

// Uses the mapping that the reader itself proposed, so a comparison covers the choice of columns
// as well as the text. Refused rows are included too, since the verdict is not looked at.
std::vector<Cells> mappedCells(const ImportSource& source) {
    std::vector<Cells> cells;
    for (const MappedRow& row : applyMapping(source, source.defaultMapping)) {
        cells.push_back(row.cells);
    }
    return cells;
}

// ---- cleaning ----

struct CleaningCase {
    // Becomes the last part of the gtest name, so it must be unique within its suite and hold no
    // spaces or punctuation.
    const char* name;
    const char* input;
    // Says whether the input is markup: "<b>x</b>" stays as it is when false, while tags go and
    // entities are decoded when true.
    bool html;
    const char* expected;
};

class CellCleaning : public ::testing::TestWithParam<CleaningCase> {};

TEST_P(CellCleaning, GivesTheCellItsListForm) {
    EXPECT_EQ(cleanCell(GetParam().input, GetParam().html), GetParam().expected);
}

// Several cases fix an order of steps. "&lt;b&gt;" must end as "<b>", so tags have to go before
// entities are decoded, or the decoded tag would vanish too. "<br><br>one<br><br>two<br>" breaks
// into lines of which two hold text; the blank ones are dropped and the rest joined as "one; two".
// In the image case the ">" inside the quoted attribute must not end the tag. The byte FF cannot
// occur in UTF-8 and becomes U+FFFD, written EF BF BD.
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

// The answer is the part after the first "::", and a second "::" starts a hint that is dropped. In
// the nested case the inner deletion gives "b", so the outer one gives "a b c". Text without a
// closing "}}" or without the numbered "c" prefix is left untouched.
TEST(Cloze, DeletionsResolveToTheirAnswers) {
    EXPECT_EQ(resolveClozes("{{c1::Paris::city}} is in {{c2::France}}"), "Paris is in France");
    EXPECT_EQ(resolveClozes("{{c1::a {{c2::b::hint}} c}}"), "a b c");
    EXPECT_EQ(resolveClozes("open {{c1::end"), "open {{c1::end");
    EXPECT_EQ(resolveClozes("no cloze {{here}}"), "no cloze {{here}}");
}

// ---- mapping and verdicts ----

TEST(Mapping, CellsAreCleanedAndRowsJudged) {
    ImportSource source;
    // Needed for the last row, where "<b>note</b>" must lose its tags.
    source.html = true;
    source.columnNames = {"a", "b", "c", "d"};
    // Rows may be shorter than the mapping: the first has two cells although four columns are
    // mapped, and it is still accepted.
    source.rows = {{"cat", "кошка"},
                   {"dog", ""},
                   {"", "x"},
                   {";rem", "комм"},
                   {"a#b", "x"},
                   {"sun", "солнце", "", "second note"},
                   {"ok", "да", "<b>note</b>", "two"}};
    // The place in the mapping is the list column (phrase, translation, first note, second note)
    // and the number is the source column, counted from 0.
    const std::vector<MappedRow> rows = applyMapping(source, {0, 1, 2, 3});
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_TRUE(rows[0].verdict.ok());
    EXPECT_EQ(rows[1].verdict.refusal, RowRefusal::EmptyTranslation);
    EXPECT_EQ(rows[2].verdict.refusal, RowRefusal::EmptyPhrase);
    // A semicolon at the start of a phrase would make the row a comment in a list file, so it has
    // a refusal of its own, apart from BadChar.
    EXPECT_EQ(rows[3].verdict.refusal, RowRefusal::CommentMark);
    // The position counts from 1: in "a#b" the "#" is character 2. The verdict also names the
    // column and the character, from which refusalText can build its message.
    EXPECT_EQ(rows[4].verdict, (RowVerdict{RowRefusal::BadChar, ListColumn::Phrase, 2, U'#'}));
    EXPECT_EQ(rows[5].cells, (Cells{"sun", "солнце", "second note", ""})) << "a lone second note moves up";
    EXPECT_EQ(rows[6].cells, (Cells{"ok", "да", "note", "two"}));
    EXPECT_FALSE(refusalText(rows[4].verdict).isEmpty());
}

TEST(Mapping, ColumnsPastARowsEndAreEmpty) {
    ImportSource source;
    source.rows = {{"only"}};
    // The row has one cell, so source columns 5 and 7 lie past its end. They read as empty, just
    // like the unmapped fourth column, and the row is then refused for its empty translation.
    const std::vector<MappedRow> rows = applyMapping(source, {0, 5, 7, std::nullopt});
    EXPECT_EQ(rows[0].cells, (Cells{"only", "", "", ""}));
    EXPECT_EQ(rows[0].verdict.refusal, RowRefusal::EmptyTranslation);
}

// Accented letters, Cyrillic, guillemets and the em dash are accepted, but the arrow is not. It is
// reported at position 3, after "b" and the space.
TEST(Mapping, WordCharactersFollowTheUnicodeRule) {
    EXPECT_TRUE(judgeRow({"café", "кофе «чёрный» — да", "", ""}).ok());
    const RowVerdict arrow = judgeRow({"a", "b → c", "", ""});
    EXPECT_EQ(arrow, (RowVerdict{RowRefusal::BadChar, ListColumn::Translation, 3, U'→'}));
}

// ---- encoding ----

struct EncodingCase {
    const char* name;
    // Raw bytes, not text: one case is deliberately invalid as UTF-8.
    std::string bytes;
    ListEncoding expected;
};

class EncodingDetection : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingDetection, FollowsTheSharedRule) {
    EXPECT_EQ(detectListEncoding(GetParam().bytes), GetParam().expected);
}

// UTF-8 is chosen for a byte order mark or for valid multi-byte sequences. Pure ASCII reads the
// same in both encodings and counts as Windows-1251. EA EE F2 is not UTF-8, because EA must be
// followed by continuation bytes and EE is not one. The first case's literal is split after the
// mark, since "a", "b" and "c" are hex digits and would be taken into the escape before them.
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

// ---- CSV ----

struct CsvCase {
    const char* name;
    const char* file;
    // Cells after mapping and cleaning, with unused note columns as empty strings, because Cells
    // has a fixed size.
    std::vector<Cells> expected;
};

class CsvFixtures : public ::testing::TestWithParam<CsvCase> {};

// Only the bytes are passed, so the reader has to settle the encoding and the delimiter by itself.
TEST_P(CsvFixtures, ReadAsTheirRows) {
    const ImportOutcome outcome = readCsv(fixture(GetParam().file));
    EXPECT_EQ(mappedCells(sourceOf(outcome)), GetParam().expected);
}

// The Anki case shows the default mapping at work: its file has five columns, yet the expected
// rows hold just the front and back sides.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvFixtures,
    ::testing::Values(
        CsvCase{"Comma",
                "comma_delimited.csv",
                {{"cat", "кошка", "", ""}, {"dog", "собака", "", ""}, {"bird", "птица", "", ""}}},
        CsvCase{"Semicolon",
                "semicolon_delimited.csv",
                {{"cat", "кошка", "", ""}, {"dog", "собака", "", ""}, {"bird", "птица; летает", "", ""}}},
        CsvCase{"TabWithQuotes",
                "tab_delimited_quoted.tsv",
                {{"cat", "кошка", "", ""}, {"dog", "собака", "", ""}, {"bird", "птица", "", ""}}},
        CsvCase{"Pipe", "pipe_delimited.csv", {{"cat", "кошка", "", ""}, {"dog", "собака", "", ""}}},
        CsvCase{"ByteOrderMark", "utf8_bom.csv", {{"cat", "кошка", "", ""}, {"dog", "собака", "", ""}}},
        CsvCase{
            "Windows1251", "windows1251_semicolon.csv", {{"кот", "cat", "", ""}, {"собака", "dog", "", ""}}},
        CsvCase{"AnkiHeaders",
                "anki_text_export_headers.txt",
                {{"the cat", "кошка; кот", "", ""}, {"dog", "собака", "", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Csv, QuotedFieldsHoldDelimitersQuotesAndLineBreaks) {
    const ImportOutcome outcome = readCsv(fixture("quoted_line_breaks_doubled_quotes.csv"));
    const ImportSource& source = sourceOf(outcome);
    ASSERT_EQ(source.rows.size(), 4u) << "the first row is data and the empty line is skipped";
    EXPECT_EQ(source.rows[0], (SourceRow{"phrase", "translation", "note"}));
    // Source rows are unquoted but not cleaned: doubled quotes are already single, while the line
    // break inside the field is kept as CR LF. It turns into "; " later, in applyMapping, as the
    // last check shows.
    EXPECT_EQ(source.rows[1], (SourceRow{"say \"hello\"", "сказать \"привет\"", "two\r\nlines"}));
    EXPECT_EQ(source.rows[3], (SourceRow{"comma, inside", "запятая", "x"}));
    // Without a header the columns get made-up names, numbered from 1.
    EXPECT_EQ(source.columnNames, (std::vector<std::string>{"Столбец 1", "Столбец 2", "Столбец 3"}));
    const std::vector<MappedRow> rows = applyMapping(source, {0, 1, 2, std::nullopt});
    EXPECT_EQ(rows[1].cells[2], "two; lines");
}

// FirstRow::Names moves the first row out of the data and into the column names, so the four rows
// of the test above become three here.
TEST(Csv, TheCallerMayNameTheFirstRowAHeaderAndChooseTheDelimiter) {
    const ImportOutcome named =
        readCsv(fixture("quoted_line_breaks_doubled_quotes.csv"), ',', FirstRow::Names);
    EXPECT_EQ(sourceOf(named).columnNames, (std::vector<std::string>{"phrase", "translation", "note"}));
    EXPECT_EQ(sourceOf(named).rows.size(), 3u);

    // Both delimiters would split each of these lines into two fields, so the text alone does not
    // settle the matter; the comma passed in does.
    const ImportOutcome semicolon = readCsv("a;b,c\nd;e,f\n", ',');
    EXPECT_EQ(sourceOf(semicolon).rows[0], (SourceRow{"a;b", "c"}));
}

TEST(Csv, AnkiHeadersNameColumnsAndKeepMetadataOutOfTheMapping) {
    const ImportOutcome sourceOutcome = readCsv(fixture("anki_text_export_headers.txt"));
    const ImportSource& source = sourceOf(sourceOutcome);
    EXPECT_TRUE(source.html);
    EXPECT_EQ(source.columnNames, (std::vector<std::string>{"Note type", "Deck", "Front", "Back", "Tags"}));
    // Columns 2 and 3 are Front and Back. Note type, Deck and Tags stay in the source for the user
    // to choose, but the default leaves them out.
    EXPECT_EQ(source.defaultMapping, (ColumnMapping{2, 3, std::nullopt, std::nullopt}));
    EXPECT_EQ(source.rows.size(), 2u);

    // Column numbers in Anki headers count from 1 and mappings from 0. "tags column:1" is
    // therefore source column 0, and the default mapping starts at column 1. Unnamed columns keep
    // the number of their own place, hence "Столбец 2" comes first among them.
    const ImportOutcome unnamedOutcome = readCsv("#separator:Pipe\n#tags column:1\n#foo:bar\ntag|a|b\n");
    const ImportSource& unnamed = sourceOf(unnamedOutcome);
    EXPECT_EQ(unnamed.columnNames, (std::vector<std::string>{"Метки", "Столбец 2", "Столбец 3"}));
    EXPECT_EQ(unnamed.defaultMapping, (ColumnMapping{1, 2, std::nullopt, std::nullopt}));
    EXPECT_EQ(unnamed.rows.size(), 1u) << "an unknown header key is skipped";

    // Found by the fuzzer: every column of the table holds metadata.
    const ImportOutcome metadataOnly = readCsv("#separator:tab\n#tags column:1\n#deck column:2\na\tb\n");
    // Columns 0 and 1 are both metadata, so the mapping points at 2 and 3, past the table's end.
    // Such columns read as empty cells, which makes this a valid mapping whose rows are refused.
    EXPECT_EQ(sourceOf(metadataOnly).defaultMapping, (ColumnMapping{2, 3, std::nullopt, std::nullopt}));
}

// The message names the line where the quote was opened, as the reader notices the fault only at
// the end of the file, far from the place to mend.
TEST(Csv, AnUnclosedQuoteIsAFaultNamingItsLine) {
    const QString reason = faultOf(readCsv(fixture("unclosed_quote.csv")));
    EXPECT_EQ(reason, QStringLiteral("кавычка, открытая в строке 2, не закрыта до конца файла"));
}

struct DelimiterCase {
    const char* name;
    const char* text;
    char expected;
};

class DelimiterGuess : public ::testing::TestWithParam<DelimiterCase> {};

TEST_P(DelimiterGuess, PicksTheConsistentDelimiter) {
    EXPECT_EQ(guessDelimiter(GetParam().text), GetParam().expected);
}

// A delimiter must split the lines evenly. In "a;b, c" and "d;e" the semicolon gives two fields
// both times, the comma two and then one. Where tab and comma are equally even, tab wins.
// Semicolons inside quotes do not count, which leaves the comma for the third case. When nothing
// splits the text, the answer falls back to the comma.
INSTANTIATE_TEST_SUITE_P(Cases, DelimiterGuess,
                         ::testing::Values(DelimiterCase{"Tab", "a\tb, c\nd\te, f\n", '\t'},
                                           DelimiterCase{"SemicolonOverCommaInText", "a;b, c\nd;e\n", ';'},
                                           DelimiterCase{"CommaOutsideQuotes", "\"a;b\",c\n\"d;e;f\",g\n",
                                                         ','},
                                           DelimiterCase{"PipeWithMostFields", "a|b|c\nd|e|f\n", '|'},
                                           DelimiterCase{"OneColumnGetsComma", "abc\ndef\n", ','}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- kvtml ----

TEST(Kvtml, TwoIdentifiersGiveLanguagesAndComments) {
    const ImportOutcome sourceOutcome = readKvtml(fixture("kvtml2_two_identifiers.kvtml"));
    const ImportSource& source = sourceOf(sourceOutcome);
    EXPECT_EQ(source.format, ImportFormat::Kvtml);
    // The texts of both identifiers come first and their comments after them, so the mapping 0, 1,
    // 2, 3 lands on phrase, translation and the two notes without reordering.
    EXPECT_EQ(source.columnNames, (std::vector<std::string>{"English", "Русский", "English: комментарий",
                                                            "Русский: комментарий"}));
    EXPECT_EQ(source.defaultMapping, (ColumnMapping{0, 1, 2, 3}));
    EXPECT_EQ(mappedCells(source), (std::vector<Cells>{{"cat", "кошка", "a pet", ""},
                                                       {"bear cub", "медвежонок", "детёныш медведя", ""},
                                                       {"hedgehog", "ёж & ежиха", "", ""}}));
}

// With a single identifier there is no second language, so its comment column takes the place of
// the translation. An entry without a comment is still read, and is refused later for its empty
// translation.
TEST(Kvtml, OneIdentifierReadsAsWordAndHint) {
    const ImportOutcome sourceOutcome = readKvtml(fixture("kvtml2_one_identifier_hint.kvtml"));
    const ImportSource& source = sourceOf(sourceOutcome);
    EXPECT_EQ(source.columnNames, (std::vector<std::string>{"en", "en: комментарий"}));
    const std::vector<MappedRow> rows = applyMapping(source, source.defaultMapping);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells, (Cells{"apple", "keeps the doctor away", "", ""}));
    EXPECT_EQ(rows[1].verdict.refusal, RowRefusal::EmptyTranslation);
}

// The older layout must give the same column order as version 2, so that the code after the reader
// need not tell them apart.
TEST(Kvtml, Version1ReadsOriginalAndTranslations) {
    const ImportOutcome sourceOutcome = readKvtml(fixture("kvtml1_original_translation.kvtml"));
    const ImportSource& source = sourceOf(sourceOutcome);
    EXPECT_EQ(source.columnNames,
              (std::vector<std::string>{"de", "ru", "de: комментарий", "ru: комментарий"}));
    EXPECT_EQ(mappedCells(source), (std::vector<Cells>{{"gehen", "идти", "regelmäßig", ""},
                                                       {"sehen", "видеть", "", ""},
                                                       {"schreiben", "писать", "писать письмо", ""}}));
}

// One of Debian's KDE files declares UTF-8 and holds Latin-1.
TEST(Kvtml, MislabelledLatin1IsReadAsLatin1) {
    const ImportOutcome outcome = readKvtml(fixture("kvtml_declared_utf8_but_latin1.kvtml"));
    EXPECT_EQ(mappedCells(sourceOf(outcome)), (std::vector<Cells>{{"älg", "stort djur i skogen", "", ""}}));
    // No encoding is declared, which for XML means UTF-8, but EA EE F2 is not valid there. The
    // bytes must come out as Windows-1251 "кот", not as Latin-1 "êîò". There is no identifiers
    // block either: the translation ids 0 and 1 are enough to form the columns.
    const std::string cyrillic =
        "<kvtml version=\"2.0\"><entries><entry><translation id=\"0\"><text>\xEA\xEE\xF2"
        "</text></translation><translation id=\"1\"><text>cat</text></translation></entry>"
        "</entries></kvtml>";
    const ImportOutcome cyrillicOutcome = readKvtml(cyrillic);
    EXPECT_EQ(mappedCells(sourceOf(cyrillicOutcome)), (std::vector<Cells>{{"кот", "cat", "", ""}}));
}

TEST(Kvtml, DamagedOrForeignFilesAreFaults) {
    EXPECT_TRUE(faultOf(readKvtml(fixture("truncated_xml.kvtml")))
                    .startsWith(QStringLiteral("это не правильный файл XML")));
    // Well-formed XML with another root element gets its own message, distinct from the one for
    // broken XML.
    EXPECT_EQ(faultOf(readKvtml("<html><body/></html>")),
              QStringLiteral("это файл XML, но не словарь kvtml"));
    EXPECT_FALSE(faultOf(readKvtml("")).isEmpty());
}

// A fault passes as well; the test demands just that no cell holds "root:", the usual start of a
// Unix passwd file. The fixture may be refused or read without the entity's text.
TEST(Kvtml, ExternalEntitiesAreNeverFetched) {
    const ImportOutcome outcome = readKvtml(fixture("external_entity.kvtml"));
    if (const auto* source = std::get_if<ImportSource>(&outcome)) {
        for (const SourceRow& row : source->rows) {
            for (const std::string& cell : row) {
                EXPECT_EQ(cell.find("root:"), std::string::npos);
            }
        }
    }
}

// The ids are introduced by the translation elements alone, so the limit has to hold even where no
// identifiers block announces them. The test shows that 40 is too many, not where the limit lies.
TEST(Kvtml, TooManyIdentifiersAreRefused) {
    std::string text = "<kvtml version=\"2.0\"><entries><entry>";
    for (int id = 0; id < 40; ++id) {
        text += "<translation id=\"" + std::to_string(id) + "\"><text>x</text></translation>";
    }
    text += "</entry></entries></kvtml>";
    EXPECT_FALSE(faultOf(readKvtml(text)).isEmpty());
}

// Debian's kdeedu-kvtml-data: real files of one identifier each, as KDE ships them.
TEST(Kvtml, DebianKdeeduFilesAllRead) {
    // A system folder that many machines lack, so the test skips itself instead of failing there.
    const QString folder = QStringLiteral("/usr/share/apps/kvtml");
    if (!QDir(folder).exists()) {
        GTEST_SKIP() << "kdeedu-kvtml-data is not installed";
    }
    int files = 0;
    for (QDirIterator it(folder, {QStringLiteral("*.kvtml")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const ImportOutcome outcome = importFile(path);
        // Reading the fault in the message is valid, since gtest evaluates the streamed part only
        // when the assertion fails, and then the outcome does hold a fault.
        ASSERT_TRUE(std::holds_alternative<ImportSource>(outcome))
            << std::get<ImportFault>(outcome).text().toStdString();
        const ImportSource& source = std::get<ImportSource>(outcome);
        EXPECT_FALSE(source.rows.empty()) << path.toStdString();
        // One identifier still gives two columns, its text and its comment.
        EXPECT_GE(source.columnNames.size(), 2u) << path.toStdString();
        ++files;
    }
    // Without this, a folder with no matching files would pass, because the loop would check
    // nothing.
    EXPECT_GT(files, 100);
}

// ---- detection ----

struct DetectionCase {
    const char* name;
    // Used as a name only; the bytes come from the next field and no such file is opened.
    const char* fileName;
    std::string bytes;
    ImportFormat expected;
};

class FormatDetection : public ::testing::TestWithParam<DetectionCase> {};

// The name matters when the content leaves the question open: the same uneven text is a word list
// as "notes.txt" and unknown as "notes.doc".
TEST_P(FormatDetection, DecidesByContentThenName) {
    EXPECT_EQ(detectImportFormat(QString::fromUtf8(GetParam().fileName), GetParam().bytes),
              GetParam().expected);
}

// Tab-separated text is the doubtful case. It is a word list by default, even as "list.csv" when
// it has a ";" comment line, but CSV when named .tsv or when a quoted field runs over a line
// break. The lone quote in 5" disk opens no field and so changes nothing. Strong content beats the
// name: a ZIP signature in "deck.txt" is Anki, and foreign XML in "words.kvtml" is unknown.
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

TEST(FormatDetection, FixturesAreRecognised) {
    const std::vector<std::pair<const char*, ImportFormat>> cases = {
        {"kvtml2_two_identifiers.kvtml", ImportFormat::Kvtml},
        {"kvtml1_original_translation.kvtml", ImportFormat::Kvtml},
        {"comma_delimited.csv", ImportFormat::Csv},
        {"semicolon_delimited.csv", ImportFormat::Csv},
        {"pipe_delimited.csv", ImportFormat::Csv},
        {"quoted_line_breaks_doubled_quotes.csv", ImportFormat::Csv},
        {"anki_text_export_headers.txt", ImportFormat::Csv},
        {"word_list_with_comment.txt", ImportFormat::WordList},
        {"windows1251_semicolon.csv", ImportFormat::Csv},
        {"tab_delimited_quoted.tsv", ImportFormat::Csv},
    };
    for (const auto& [name, format] : cases) {
        // This call takes a path and gets the content from the file itself, whereas
        // detectImportFormat above is handed both name and bytes.
        EXPECT_EQ(detectFileFormat(kImportData + QString::fromUtf8(name)), format) << name;
    }
}

// ---- files ----

TEST(ImportFile, FaultsNameTheFile) {
    const QString path = kImportData + QStringLiteral("unclosed_quote.csv");
    const ImportOutcome outcome = importFile(path);
    ASSERT_TRUE(std::holds_alternative<ImportFault>(outcome));
    // The CSV reader sees bytes and knows no path, so importFile has to add it to the fault.
    EXPECT_TRUE(std::get<ImportFault>(outcome).text().contains(path));
    // A word list is the program's own format: importing it is refused with a message that points
    // to the menu command for opening it.
    const ImportOutcome wordList = importFile(kImportData + QStringLiteral("word_list_with_comment.txt"));
    EXPECT_TRUE(faultOf(wordList).contains(QStringLiteral("Файл → Открыть")));
}

TEST(ImportFile, FailedFileStepsThrowIoError) {
    QTemporaryDir dir;
    EXPECT_THROW(importFile(dir.filePath(QStringLiteral("missing.csv"))), IoError);
    EXPECT_THROW(importFile(dir.path()), IoError);
    // Opening a FIFO for reading normally blocks until a writer appears. The import must refuse it
    // without waiting, or a wrong choice of file would hang the program.
    const QString fifo = test::makeFifo(dir.filePath(QStringLiteral("pipe.csv")));
    EXPECT_TRUE(test::returnsAtOnce([&] { EXPECT_THROW(importFile(fifo), IoError); }, fifo));
}

// ---- export and round trip ----

const std::vector<ExportRow> kExportRows = {
    {"cat", "кошка", "a pet", "домашнее животное"},
    {"say \"hi\", please", "скажи «привет»; ну", "", ""},
    {"#tag", "ёж", "note", ""},
    {"space ", " lead", "", ""},
};

// The comma forces quotes around "a,b" while the other cells stay bare. The two empty notes still
// leave their commas, so the row has four fields like the header. Lines end in CR LF, the last one
// too, and the byte order mark marks the file as UTF-8.
TEST(Export, CsvIsRfc4180WithAHeader) {
    const std::string csv = writeCsv({{"a,b", "в"}}, {"Слово", "Перевод", "Примечание 1", "Примечание 2"});
    EXPECT_EQ(csv, "\xEF\xBB\xBFСлово,Перевод,Примечание 1,Примечание 2\r\n\"a,b\",в,,\r\n");
}

TEST(Export, CsvReadsBackAsTheSameRows) {
    const std::string csv = writeCsv(kExportRows, {"Слово", "Перевод", "Примечание 1", "Примечание 2"});
    // The delimiter is left to the guess, so the quoted commas and semicolons in the rows put that
    // to the test too. FirstRow::Names is needed, or the header would come back as a data row.
    const ImportOutcome sourceOutcome = readCsv(csv, std::nullopt, FirstRow::Names);
    const ImportSource& source = sourceOf(sourceOutcome);
    EXPECT_EQ(source.columnNames,
              (std::vector<std::string>{"Слово", "Перевод", "Примечание 1", "Примечание 2"}));
    ASSERT_EQ(source.rows.size(), kExportRows.size());
    for (std::size_t i = 0; i < kExportRows.size(); ++i) {
        // Compares raw source rows, as cleaning would trim "space " and " lead" and hide whether
        // the CSV kept their spaces.
        EXPECT_EQ(source.rows[i], SourceRow(kExportRows[i].begin(), kExportRows[i].end()));
    }
    EXPECT_EQ(detectImportFormat(QStringLiteral("out.csv"), csv), ImportFormat::Csv);
}

TEST(Export, KvtmlReadsBackAsTheSameRows) {
    // The row with outer spaces is left out because this test compares cleaned cells, where those
    // spaces are gone. In its place comes a row whose "&" and "<" must be escaped in XML.
    const std::vector<ExportRow> clean = {
        kExportRows[0], kExportRows[1], kExportRows[2], {"a & b < c", "и", "x", ""}};
    const std::string kvtml = writeKvtml(clean, {"English", "Русский"}, "Урок");
    const ImportOutcome sourceOutcome = readKvtml(kvtml);
    const ImportSource& source = sourceOf(sourceOutcome);
    EXPECT_EQ(source.columnNames[0], "English");
    EXPECT_EQ(source.columnNames[1], "Русский");
    std::vector<Cells> expected(clean.begin(), clean.end());
    EXPECT_EQ(mappedCells(source), expected);
    EXPECT_EQ(detectImportFormat(QStringLiteral("out.kvtml"), kvtml), ImportFormat::Kvtml);
    // The comparison of rows says nothing about lessons, so the written text is searched directly.
    EXPECT_NE(kvtml.find("<lessons>"), std::string::npos);
}

TEST(Export, SaveReplacesTheFileOrThrows) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    saveExport(path, "abc");
    EXPECT_EQ(test::readFile(path), QByteArray("abc"));
    // A missing parent folder is not created; the save fails with IoError.
    EXPECT_THROW(saveExport(dir.filePath(QStringLiteral("missing/out.csv")), "abc"), IoError);
}

} // namespace
} // namespace kelo
