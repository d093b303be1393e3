/*
 * Flattens a list document into rows of four texts and hands them to the CSV or kvtml writer.
 * Producing the bytes is separate from saving them, so the caller passes the result of exportBytes
 * to saveExport.
 */
#include "interchange/list_export.h"

#include "interchange/csv_writer.h"
#include "interchange/kvtml_writer.h"
#include "support/regular_file.h"
#include "support/whole_file.h"

namespace kelo {

const std::array<std::string, kColumnCount>& exportColumnNames() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::array<std::string, kColumnCount> names = [] {
        std::array<std::string, kColumnCount> captions;
        for (std::size_t c = 0; c < kColumnCount; ++c) {
            captions[c] = columnCaption(static_cast<Column>(c)).toStdString();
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
        // Skipped rows leave no gap: entry, comment, entry gives exported indices 0 and 1.
        if (row.kind != RowKind::Entry) {
            continue;
        }
        ExportRow& exported = rows.emplace_back();
        for (std::size_t c = 0; c < kColumnCount; ++c) {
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

void saveExport(const QString& path, const std::string& bytes) {
    // The check comes first, so a path it rejects by throwing never reaches replaceFile.
    requireWritableRegularFile(path);
    replaceFile(path, bytes);
}

} // namespace kelo
