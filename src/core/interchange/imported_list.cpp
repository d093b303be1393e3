#include "interchange/imported_list.h"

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

} // namespace kelo
