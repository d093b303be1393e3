#pragma once

#include "builder/list_document.h"
#include "interchange/import_source.h"
#include "interchange/export_row.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {

// The list builder's table made from mapped rows, and how many of them the user has to mend before the
// table can be saved.
struct ImportedList {
    ListDocument document;
    std::size_t refusedRows = 0;
};

// Every mapped row becomes an entry row in its order, refused rows too, so that the builder marks them for
// repair instead of losing them. The table has no format yet: it is chosen when it is saved.
ImportedList importedList(const std::vector<MappedRow>& rows);
// The source's rows mapped by applyMapping, as above.
ImportedList importedList(const ImportSource& source, const ColumnMapping& mapping);

enum class ExportFormat { Csv, Kvtml };

// The names the exports give the four columns (CSV header) and the two languages (kvtml identifiers).
const std::array<std::string, kListColumnCount>& exportColumnNames();

// The entries of the table as exported; comment lines stay behind.
std::vector<ExportRow> exportRows(const ListDocument& document);

// The table in an export format; the title names a kvtml document.
std::string exportBytes(const ListDocument& document, ExportFormat format, std::string_view title);

} // namespace kelo
