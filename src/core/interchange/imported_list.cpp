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
    result.refusedRows = static_cast<std::size_t>(
        std::count_if(rows.begin(), rows.end(), [](const MappedRow& row) { return row.fault.has_value(); }));
    return result;
}

ImportedList importedList(const ImportSource& source, const ColumnMapping& mapping) {
    return importedList(applyMapping(source, mapping));
}

} // namespace kelo
