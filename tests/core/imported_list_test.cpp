/*
 * Checks the table that an import builds, and the trip from a table to CSV or kvtml and back.
 * Source rows pass through applyMapping into importedList, which returns a ListDocument along with
 * the number of refused rows; those rows stay in the document. Given the source as well, it can
 * also put a ";languages:" comment on top, taken from the mapped columns. The export tests write
 * sampleDocument, read the bytes again through reimported, and compare without the first row, a
 * comment that exports drop.
 */
#include "interchange/csv_reader.h"
#include "interchange/import_source.h"
#include "interchange/imported_list.h"
#include "interchange/kvtml_reader.h"
#include "interchange/list_export.h"
#include "import_fixtures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace kelo;

namespace {

struct VerdictCase {
    const char* name;
    // May hold fewer than the four mapped columns; the missing ones read as empty.
    SourceRow cells;
};

class ImportedRowMarks : public testing::TestWithParam<VerdictCase> {};

} // namespace

// The builder marks faulty cells by its own rules; a row that the import refuses must be one it marks, or
// the note's count would point at rows the user cannot find.
TEST_P(ImportedRowMarks, RefusedRowsAreTheRowsTheBuilderMarks) {
    ImportSource source;
    source.columnNames = {"a", "b", "c", "d"};
    source.rows = {GetParam().cells};
    const std::vector<MappedRow> rows = applyMapping(source, {0, 1, 2, 3});
    const ImportedList imported = importedList(rows);
    // The source names no column languages, so no language comment is put on top and the entry is
    // row 0.
    ASSERT_EQ(imported.document.rowCount(), 1u);
    EXPECT_EQ(imported.document.row(0).kind, RowKind::Entry);
    const bool refused = rows[0].fault.has_value();
    EXPECT_EQ(imported.refusedRows, refused ? 1u : 0u);
    // Both sides are reduced to yes or no: the document must have marks exactly when the mapping
    // refused the row.
    EXPECT_EQ(!imported.document.faults(1).empty(), refused);
}

// The table states no expected verdicts, since the test compares two sets of rules with each
// other. A rule changed on one side needs a case here that would show the difference.
INSTANTIATE_TEST_SUITE_P(Verdicts, ImportedRowMarks,
                         testing::Values(VerdictCase{"Ok", {"cat", "кошка"}},
                                         VerdictCase{"OkWithNotes", {"cat", "кошка", "a", "b"}},
                                         VerdictCase{"EmptyPhrase", {"", "кошка"}},
                                         VerdictCase{"EmptyTranslation", {"cat", ""}},
                                         VerdictCase{"CommentMark", {";cat", "кошка"}},
                                         VerdictCase{"BadCharInPhrase", {"a#b", "x"}},
                                         VerdictCase{"BadCharInNote", {"cat", "кошка", "x → y"}},
                                         VerdictCase{"LoneSecondNoteMovesUp", {"cat", "кошка", "", "note"}}),
                         [](const testing::TestParamInfo<VerdictCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ImportedList, KeepsTheOrderAndCountsEveryRefusedRow) {
    ImportSource source;
    source.columnNames = {"a", "b"};
    // The second and third rows are refused, one for its translation and one for its phrase, so
    // the count is 2 while the document still has 4 rows.
    source.rows = {{"cat", "кошка"}, {"dog", ""}, {"", "x"}, {"sun", "солнце"}};
    const ImportedList imported = importedList(source, source.defaultMapping);
    EXPECT_EQ(imported.refusedRows, 2u);
    ASSERT_EQ(imported.document.rowCount(), 4u);
    // The last row is still at index 3, so the refused rows before it were kept in their places.
    EXPECT_EQ(imported.document.row(3), entryRow("sun", "солнце"));
    EXPECT_FALSE(imported.document.encoding().has_value()) << "an import is a new table";
}

namespace {

// The comment must stay the first row, and the only one, because the round-trip tests skip exactly
// one row. The entries carry two, no and one notes, and the commas, quotes and semicolon need care
// in CSV.
ListDocument sampleDocument() {
    ListDocument document;
    document.appendRow(commentRow("; животные"));
    document.appendRow(entryRow("cat", "кошка", "pet", "мяу"));
    document.appendRow(entryRow("say, \"hi\"", "привет; здравствуй"));
    document.appendRow(entryRow("two words", "два слова", "note"));
    return document;
}

// A fault gives an empty document, so the caller's comparison fails as well instead of reading an
// outcome without a value.
ListDocument reimported(const ImportOutcome& outcome) {
    if (!outcome) {
        ADD_FAILURE() << outcome.fault().reason.toStdString();
        return {};
    }
    // Only the mapped rows are passed on, not the source, so no language comment can appear in
    // front of the entries. The fixed mapping suits both formats, as they keep the order phrase,
    // translation, notes.
    return importedList(applyMapping(*outcome, {0, 1, 2, 3})).document;
}

// Copies the rows into a vector so that a comparison covers them alone, leaving out properties of
// the document such as its encoding.
std::vector<ListRow> rowsOf(const ListDocument& document) {
    std::vector<ListRow> rows;
    for (std::size_t r = 0; r < document.rowCount(); ++r) {
        rows.push_back(document.row(r));
    }
    return rows;
}

} // namespace

TEST(ExportRows, LeaveCommentsBehind) {
    const std::vector<ExportRow> rows = exportRows(sampleDocument());
    // Four rows in the sample less the comment.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (ExportRow{"cat", "кошка", "pet", "мяу"}));
}

TEST(ExportBytes, CsvWithItsHeaderComesBackAsTheSameEntries) {
    const std::string csv = exportBytes(sampleDocument(), ExportFormat::Csv, "sample");
    EXPECT_NE(csv.find("Слово"), std::string::npos);
    // The export starts with a header, which would come back as an extra entry if the first row
    // were not declared to be names.
    const ListDocument back = reimported(readCsv(csv, std::nullopt, FirstRow::Names));
    // Kept in a local because both iterators below must come from the same vector; two calls of
    // rowsOf would give two.
    const std::vector<ListRow> all = rowsOf(sampleDocument());
    EXPECT_EQ(rowsOf(back), std::vector<ListRow>(all.begin() + 1, all.end()));
}

TEST(ExportBytes, KvtmlComesBackAsTheSameEntries) {
    const std::string kvtml = exportBytes(sampleDocument(), ExportFormat::Kvtml, "sample");
    // The kvtml reader takes the column names from the file's own structure, so no header choice
    // is needed here.
    const ListDocument back = reimported(readKvtml(kvtml));
    const std::vector<ListRow> all = rowsOf(sampleDocument());
    EXPECT_EQ(rowsOf(back), std::vector<ListRow>(all.begin() + 1, all.end()));
}

namespace {

// A kvtml file whose identifiers name the locales given, one entry long.
std::string kvtmlWithLocales(const std::string& first, const std::string& second) {
    const auto identifier = [](int id, const std::string& locale) {
        // An empty locale leaves the element out altogether, so the case stands for a file without
        // locales and not for one with blank ones.
        return "<identifier id=\"" + std::to_string(id) + "\"><name>L" + std::to_string(id) + "</name>" +
               (locale.empty() ? std::string() : "<locale>" + locale + "</locale>") + "</identifier>";
    };
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kvtml version=\"2.0\"><identifiers>" +
           identifier(0, first) + identifier(1, second) +
           "</identifiers><entries><entry id=\"0\"><translation id=\"0\"><text>Katze</text></translation>"
           "<translation id=\"1\"><text>кошка</text></translation></entry></entries></kvtml>";
}

struct KvtmlLanguagesCase {
    const char* name;
    std::string kvtml;
    std::optional<ColumnMapping> mapping; // the one offered first when none
    std::optional<std::string> firstLine; // none when the first row is an entry
};

class KvtmlLanguagesTest : public testing::TestWithParam<KvtmlLanguagesCase> {};

} // namespace

// The languages follow the columns the learner maps, not the identifiers' order.
TEST_P(KvtmlLanguagesTest, TheMappedColumnsNameTheListsLanguages) {
    const KvtmlLanguagesCase& c = GetParam();
    const ImportOutcome outcome = readKvtml(c.kvtml);
    const ImportSource& source = test::sourceOf(outcome);
    // Without a mapping of its own, a case takes the one that the reader proposes.
    const ImportedList imported = importedList(source, c.mapping.value_or(source.defaultMapping));
    // Stops here if the document is empty, since row(0) is read next.
    ASSERT_GT(imported.document.rowCount(), 0u);
    const ListRow& first = imported.document.row(0);
    if (c.firstLine) {
        EXPECT_EQ(first, commentRow(*c.firstLine));
    } else {
        EXPECT_EQ(first.kind, RowKind::Entry);
    }
    // The language comment is not an entry, so the count equals the source rows with or without
    // it. Refused rows count too, such as the hint file's entry without a translation.
    EXPECT_EQ(imported.document.entryCount(), source.rows.size());
}

// Fixtures are read when gtest registers the cases, before any test runs. Swapping columns 0 and 1
// turns "en ru" into "ru en". Column 2 is a comment and has no language, so a dash holds its
// place. "pt_br" is tidied to "pt-BR", while "Deutsch (Schweiz)" is no language tag and becomes a
// dash. When neither column has a language, the line is left out instead of showing two dashes.
INSTANTIATE_TEST_SUITE_P(
    Files, KvtmlLanguagesTest,
    testing::Values(KvtmlLanguagesCase{"TwoIdentifiers", test::fixture("kvtml2_two_identifiers.kvtml"),
                                       std::nullopt, ";languages: en ru"},
                    KvtmlLanguagesCase{"SwappedColumns", test::fixture("kvtml2_two_identifiers.kvtml"),
                                       ColumnMapping{1, 0, std::nullopt, std::nullopt}, ";languages: ru en"},
                    KvtmlLanguagesCase{"CommentAsPhraseHasNoLanguage",
                                       test::fixture("kvtml2_two_identifiers.kvtml"),
                                       ColumnMapping{2, 1, std::nullopt, std::nullopt}, ";languages: - ru"},
                    KvtmlLanguagesCase{"Version1Languages",
                                       test::fixture("kvtml1_original_translation.kvtml"), std::nullopt,
                                       ";languages: de ru"},
                    KvtmlLanguagesCase{"HintHasNoLanguage", test::fixture("kvtml2_one_identifier_hint.kvtml"),
                                       std::nullopt, ";languages: en -"},
                    KvtmlLanguagesCase{"LocalesTidied", kvtmlWithLocales("pt_br", "EN-gb"), std::nullopt,
                                       ";languages: pt-BR en-GB"},
                    KvtmlLanguagesCase{"LocaleThatIsNoTag", kvtmlWithLocales("Deutsch (Schweiz)", "ru"),
                                       std::nullopt, ";languages: - ru"},
                    KvtmlLanguagesCase{"NoLocales", kvtmlWithLocales("", ""), std::nullopt, std::nullopt}),
    [](const testing::TestParamInfo<KvtmlLanguagesCase>& info) { return std::string(info.param.name); });

TEST(MappedLanguages, AColumnPastTheNamedOnesHasNone) {
    ImportSource source;
    source.columnNames = {"a", "b", "c"};
    // Shorter than columnNames on purpose: columns 1 and 2 have no entry here, and looking them up
    // must give no language instead of reading past the end.
    source.columnLanguages = {"de"};
    EXPECT_EQ(mappedLanguages(source, {0, 2, std::nullopt, std::nullopt}),
              (ListLanguageTags{"de", std::nullopt}));
    EXPECT_EQ(mappedLanguages(source, {1, 2, std::nullopt, std::nullopt}), ListLanguageTags{});
}
