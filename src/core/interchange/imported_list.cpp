#include "interchange/imported_list.h"

#include "interchange/csv_writer.h"
#include "interchange/kvtml_writer.h"

#include <algorithm>

namespace kelo {

ImportedList importedList(const std::vector<MappedRow>& rows) {
    ImportedList result;
    result.document.reserve(rows.size());
    for (const MappedRow& row : rows) {
        result.document.appendRow(entryRow(row.cell(ListColumn::Phrase), row.cell(ListColumn::Translation),
                                           row.cell(ListColumn::Note1), row.cell(ListColumn::Note2)));
    }
    result.refusedRows = static_cast<std::size_t>(
        std::count_if(rows.begin(), rows.end(), [](const MappedRow& row) { return !row.verdict.ok(); }));
    return result;
}

ImportedList importedList(const ImportSource& source, const ColumnMapping& mapping) {
    return importedList(applyMapping(source, mapping));
}

const std::array<std::string, kListColumnCount>& exportColumnNames() {
    static const std::array<std::string, kListColumnCount> names = [] {
        std::array<std::string, kListColumnCount> captions;
        for (std::size_t c = 0; c < kListColumnCount; ++c) {
            captions[c] = columnCaption(static_cast<ListColumn>(c)).toStdString();
        }
        return captions;
    }();
    return names;
}

std::vector<ExportRow> exportRows(const ListDocument& document) {
    std::vector<ExportRow> rows;
    rows.reserve(document.entryCount());
    for (std::size_t r = 0; r < document.rowCount(); ++r) {
        const ListRow& row = document.row(r);
        if (row.kind != RowKind::Entry) {
            continue;
        }
        ExportRow& exported = rows.emplace_back();
        for (std::size_t c = 0; c < kListColumnCount; ++c) {
            exported[c] = row.cells[c].text;
        }
    }
    return rows;
}

std::string exportBytes(const ListDocument& document, ExportFormat format, std::string_view title) {
    const std::vector<ExportRow> rows = exportRows(document);
    const auto& names = exportColumnNames();
    if (format == ExportFormat::Csv) {
        return writeCsv(rows, names);
    }
    return writeKvtml(rows, {names[0], names[1]}, title);
}

} // namespace kelo
