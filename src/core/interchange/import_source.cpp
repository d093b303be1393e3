/*
 * Turns a source table into list rows by a column mapping and words the fault of a file that
 * cannot be imported. Each row goes through the same steps: its mapped cells are picked and
 * cleaned, a lone second note is moved up, and the result is checked. A faulty row stays in the
 * result with its fault beside it, so the output has as many rows as the source.
 */
#include "interchange/import_source.h"

#include "interchange/cell_cleaning.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

#include <QCoreApplication>

namespace kelo {
namespace {

// An unmapped note and a column past the end of a short row both give an empty cell, so rows of
// uneven length need no padding.
std::string mappedCell(const SourceRow& row, std::optional<std::size_t> column, bool html) {
    if (!column || *column >= row.size()) {
        return {};
    }
    return cleanCell(row[*column], html);
}

} // namespace

// A note gap never reaches here: the mapping moves a lone second note up.
std::optional<RowFault> rowFault(const std::array<std::string, kColumnCount>& cells) {
    const RowTexts texts{cells[0], cells[1], cells[2], cells[3]};
    // Empty required cells are looked for first: a row with a bad character in the phrase and an
    // empty translation is reported for the translation.
    for (const Column column : {Column::Phrase, Column::Translation}) {
        if (texts[static_cast<std::size_t>(column)].empty()) {
            // Dereferenced without a test: this relies on cellFault giving a fault for an empty
            // phrase or translation.
            return RowFault{column, *cellFault(texts, RowKind::Entry, column, ListEncoding::Utf8)};
        }
    }
    for (std::size_t c = 0; c < kColumnCount; ++c) {
        const auto column = static_cast<Column>(c);
        const std::optional<CellFault> fault = cellFault(texts, RowKind::Entry, column, ListEncoding::Utf8);
        if (fault && fault->kind != CellFaultKind::NoteGap) {
            return RowFault{column, *fault};
        }
    }
    return std::nullopt;
}

std::vector<MappedRow> applyMapping(const ImportSource& source, const ColumnMapping& mapping) {
    std::vector<MappedRow> mapped;
    mapped.reserve(source.rows.size());
    for (const SourceRow& row : source.rows) {
        MappedRow out;
        out.cells[0] = mappedCell(row, mapping.phrase, source.html);
        out.cells[1] = mappedCell(row, mapping.translation, source.html);
        out.cells[2] = mappedCell(row, mapping.note1, source.html);
        out.cells[3] = mappedCell(row, mapping.note2, source.html);
        // A list cannot hold a second note without a first one.
        if (out.cells[2].empty()) {
            // The cells are cleaned by now, so a first note that cleaning emptied counts as
            // missing too. Notes "" and "b" become "b" and "".
            out.cells[2].swap(out.cells[3]);
        }
        out.fault = rowFault(out.cells);
        mapped.push_back(std::move(out));
    }
    return mapped;
}

QString ImportFault::text() const {
    const QString name = path.isEmpty() ? QCoreApplication::translate("kelo::ImportSource", "файл")
                                        : QStringLiteral("«%1»").arg(path);
    // Both values go into one arg call, so a "%2" within the path is not taken for the place of
    // the reason.
    return QCoreApplication::translate("kelo::ImportSource", "Не удалось импортировать %1: %2")
        .arg(name, reason);
}

} // namespace kelo
