#include "interchange/csv_reader.h"
#include "interchange/import_source.h"
#include "interchange/imported_list.h"
#include "interchange/kvtml_reader.h"
#include "interchange/list_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelo;

namespace {

struct VerdictCase {
    const char* name;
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
    ASSERT_EQ(imported.document.rowCount(), 1u);
    EXPECT_EQ(imported.document.row(0).kind, RowKind::Entry);
    const bool refused = rows[0].fault.has_value();
    EXPECT_EQ(imported.refusedRows, refused ? 1u : 0u);
    EXPECT_EQ(!imported.document.faults(1).empty(), refused);
}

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
    source.rows = {{"cat", "кошка"}, {"dog", ""}, {"", "x"}, {"sun", "солнце"}};
    const ImportedList imported = importedList(source, source.defaultMapping);
    EXPECT_EQ(imported.refusedRows, 2u);
    ASSERT_EQ(imported.document.rowCount(), 4u);
    EXPECT_EQ(imported.document.row(3), entryRow("sun", "солнце"));
    EXPECT_FALSE(imported.document.encoding().has_value()) << "an import is a new table";
}

namespace {

ListDocument sampleDocument() {
    ListDocument document;
    document.appendRow(commentRow("; животные"));
    document.appendRow(entryRow("cat", "кошка", "pet", "мяу"));
    document.appendRow(entryRow("say, \"hi\"", "привет; здравствуй"));
    document.appendRow(entryRow("two words", "два слова", "note"));
    return document;
}

ListDocument reimported(const ImportOutcome& outcome) {
    if (!outcome) {
        ADD_FAILURE() << outcome.fault().reason.toStdString();
        return {};
    }
    return importedList(applyMapping(*outcome, {0, 1, 2, 3})).document;
}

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
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (ExportRow{"cat", "кошка", "pet", "мяу"}));
}

TEST(ExportBytes, CsvWithItsHeaderComesBackAsTheSameEntries) {
    const std::string csv = exportBytes(sampleDocument(), ExportFormat::Csv, "sample");
    EXPECT_NE(csv.find("Слово"), std::string::npos);
    const ListDocument back = reimported(readCsv(csv, std::nullopt, FirstRow::Names));
    const std::vector<ListRow> all = rowsOf(sampleDocument());
    EXPECT_EQ(rowsOf(back), std::vector<ListRow>(all.begin() + 1, all.end()));
}

TEST(ExportBytes, KvtmlComesBackAsTheSameEntries) {
    const std::string kvtml = exportBytes(sampleDocument(), ExportFormat::Kvtml, "sample");
    const ListDocument back = reimported(readKvtml(kvtml));
    const std::vector<ListRow> all = rowsOf(sampleDocument());
    EXPECT_EQ(rowsOf(back), std::vector<ListRow>(all.begin() + 1, all.end()));
}
