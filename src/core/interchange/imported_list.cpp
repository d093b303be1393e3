/*
 * Makes the list builder's document from an imported table. The source is mapped to rows, the rows
 * are appended as entries, and the languages of the two main columns are then added to the
 * document.
 */
#include "interchange/imported_list.h"

#include <algorithm>

namespace kelo {

ImportedList importedList(const std::vector<MappedRow>& rows) {
    ImportedList result;
    result.document.reserve(rows.size());
    for (const MappedRow& row : rows) {
        result.document.appendRow(entryRow(row.cell(Column::Phrase), row.cell(Column::Translation),
                                           row.cell(Column::Note1), row.cell(Column::Note2)));
    }
    // Counts rows that are already in the document; the fault itself is not carried over, only the
    // number.
    result.refusedRows = static_cast<std::size_t>(
        std::count_if(rows.begin(), rows.end(), [](const MappedRow& row) { return row.fault.has_value(); }));
    return result;
}

ListLanguageTags mappedLanguages(const ImportSource& source, const ColumnMapping& mapping) {
    const auto languageOf = [&source](std::size_t column) -> std::optional<std::string> {
        // Columns without a language are normal: a kvtml file with one identifier lists one
        // language but maps the translation to column 1, its comments, so the translation gets
        // none.
        if (column >= source.columnLanguages.size() || source.columnLanguages[column].empty()) {
            return std::nullopt;
        }
        return source.columnLanguages[column];
    };
    return {languageOf(mapping.phrase), languageOf(mapping.translation)};
}

ImportedList importedList(const ImportSource& source, const ColumnMapping& mapping) {
    ImportedList imported = importedList(applyMapping(source, mapping));
    addLanguageLine(imported.document, mappedLanguages(source, mapping));
    return imported;
}

} // namespace kelo
