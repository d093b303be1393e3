/*
 * Checks reading delimited text into rows and named columns, guessing the delimiter, and writing
 * rows back out. Fixture files or inline strings go through readCsv, and the outcome is opened
 * with sourceOf for a result or faultOf for a reason. Some tests compare cells after column
 * mapping, others the raw rows, names and default mapping, because mapping leaves columns out and
 * changes line breaks. The export tests close the loop by feeding writeCsv's output back to the
 * reader.
 */
#include "interchange/csv_reader.h"
#include "interchange/csv_writer.h"
#include "interchange/format_detect.h"
#include "import_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelo {
namespace {

using test::Cells;
using test::faultOf;
using test::fixture;
using test::kExportRows;
using test::mappedCells;
using test::sourceOf;

// ---- CSV ----

struct CsvCase {
    // Becomes the test name suffix, so it must be unique in the suite and made of letters, digits
    // or underscores.
    const char* name;
    const char* file;
    std::vector<Cells> expected;
};

class CsvFixtures : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvFixtures, ReadAsTheirRows) {
    const ImportOutcome outcome = readCsv(fixture(GetParam().file));
    EXPECT_EQ(mappedCells(sourceOf(outcome)), GetParam().expected);
}

// The semicolon file keeps "птица; летает" in one cell although it holds the delimiter. The Anki
// table has five columns, yet just its front and back reach the expected cells.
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
    // Fatal on a mismatch, because rows[3] is indexed below.
    ASSERT_EQ(source.rows.size(), 4u) << "the first row is data and the empty line is skipped";
    EXPECT_EQ(source.rows[0], (SourceRow{"phrase", "translation", "note"}));
    // A doubled quote inside a quoted field stands for one quote, and the CRLF inside the note
    // stays in the row as read.
    EXPECT_EQ(source.rows[1], (SourceRow{"say \"hello\"", "сказать \"привет\"", "two\r\nlines"}));
    EXPECT_EQ(source.rows[3], (SourceRow{"comma, inside", "запятая", "x"}));
    EXPECT_EQ(source.columnNames, (std::vector<std::string>{"Столбец 1", "Столбец 2", "Столбец 3"}));
    const std::vector<MappedRow> rows = applyMapping(source, {0, 1, 2, std::nullopt});
    // Mapping turns the line break into "; ", while the source row checked above still holds it.
    EXPECT_EQ(rows[1].cells[2], "two; lines");
}

TEST(Csv, TheCallerMayNameTheFirstRowAHeaderAndChooseTheDelimiter) {
    const ImportOutcome named =
        readCsv(fixture("quoted_line_breaks_doubled_quotes.csv"), ',', FirstRow::Names);
    EXPECT_EQ(sourceOf(named).columnNames, (std::vector<std::string>{"phrase", "translation", "note"}));
    // The same fixture gives four rows when its first row is data; naming the columns uses one up.
    EXPECT_EQ(sourceOf(named).rows.size(), 3u);

    // Each line holds one semicolon and one comma, so the text alone does not settle the delimiter
    // and the caller's choice must.
    const ImportOutcome semicolon = readCsv("a;b,c\nd;e,f\n", ',');
    EXPECT_EQ(sourceOf(semicolon).rows[0], (SourceRow{"a;b", "c"}));
}

TEST(Csv, AnkiHeadersNameColumnsAndKeepMetadataOutOfTheMapping) {
    const ImportOutcome sourceOutcome = readCsv(fixture("anki_text_export_headers.txt"));
    const ImportSource& source = sourceOf(sourceOutcome);
    EXPECT_TRUE(source.html);
    EXPECT_EQ(source.columnNames, (std::vector<std::string>{"Note type", "Deck", "Front", "Back", "Tags"}));
    // Mapping indexes count from 0, so 2 and 3 are Front and Back.
    EXPECT_EQ(source.defaultMapping, (ColumnMapping{2, 3, std::nullopt, std::nullopt}));
    EXPECT_EQ(source.rows.size(), 2u);

    const ImportOutcome unnamedOutcome = readCsv("#separator:Pipe\n#tags column:1\n#foo:bar\ntag|a|b\n");
    const ImportSource& unnamed = sourceOf(unnamedOutcome);
    // Header column numbers count from 1: "tags column:1" is index 0, which gets the tags name,
    // and the mapping starts at index 1. Unnamed columns are numbered by their place in the table,
    // so the next one is 2.
    EXPECT_EQ(unnamed.columnNames, (std::vector<std::string>{"Метки", "Столбец 2", "Столбец 3"}));
    EXPECT_EQ(unnamed.defaultMapping, (ColumnMapping{1, 2, std::nullopt, std::nullopt}));
    EXPECT_EQ(unnamed.rows.size(), 1u) << "an unknown header key is skipped";

    // Found by the fuzzer: every column of the table holds metadata.
    const ImportOutcome metadataOnly = readCsv("#separator:tab\n#tags column:1\n#deck column:2\na\tb\n");
    // The table has indexes 0 and 1 alone, both metadata, so the mapping points past its end
    // instead of at them.
    EXPECT_EQ(sourceOf(metadataOnly).defaultMapping, (ColumnMapping{2, 3, std::nullopt, std::nullopt}));
}

TEST(Csv, AnUnclosedQuoteIsAFaultNamingItsLine) {
    const QString reason = faultOf(readCsv(fixture("unclosed_quote.csv")));
    // The line named is where the quote opens, not the end of the file where its closing quote was
    // missed.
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

// In the semicolon case the comma occurs in one line of two, so it is not consistent. In the comma
// case the semicolons all stand inside quotes and do not count.
INSTANTIATE_TEST_SUITE_P(Cases, DelimiterGuess,
                         ::testing::Values(DelimiterCase{"Tab", "a\tb, c\nd\te, f\n", '\t'},
                                           DelimiterCase{"SemicolonOverCommaInText", "a;b, c\nd;e\n", ';'},
                                           DelimiterCase{"CommaOutsideQuotes", "\"a;b\",c\n\"d;e;f\",g\n",
                                                         ','},
                                           DelimiterCase{"PipeWithMostFields", "a|b|c\nd|e|f\n", '|'},
                                           DelimiterCase{"OneColumnGetsComma", "abc\ndef\n", ','}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- export ----

TEST(Export, CsvIsRfc4180WithAHeader) {
    const std::string csv = writeCsv({{"a,b", "в"}}, {"Слово", "Перевод", "Примечание 1", "Примечание 2"});
    // The field with a comma is the one quoted, and the two unused cells still leave their commas,
    // so the row keeps four fields.
    EXPECT_EQ(csv, "\xEF\xBB\xBFСлово,Перевод,Примечание 1,Примечание 2\r\n\"a,b\",в,,\r\n");
}

TEST(Export, CsvReadsBackAsTheSameRows) {
    const std::string csv = writeCsv(kExportRows, {"Слово", "Перевод", "Примечание 1", "Примечание 2"});
    // The first row has to be declared as names here, or the written header would be compared as
    // data.
    const ImportOutcome sourceOutcome = readCsv(csv, std::nullopt, FirstRow::Names);
    const ImportSource& source = sourceOf(sourceOutcome);
    EXPECT_EQ(source.columnNames,
              (std::vector<std::string>{"Слово", "Перевод", "Примечание 1", "Примечание 2"}));
    ASSERT_EQ(source.rows.size(), kExportRows.size());
    for (std::size_t i = 0; i < kExportRows.size(); ++i) {
        EXPECT_EQ(source.rows[i], SourceRow(kExportRows[i].begin(), kExportRows[i].end()));
    }
    EXPECT_EQ(detectImportFormat(QStringLiteral("out.csv"), csv), ImportFormat::Csv);
}

} // namespace
} // namespace kelo
