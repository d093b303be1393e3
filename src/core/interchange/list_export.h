#pragma once

#include "builder/list_document.h"
#include "interchange/export_row.h"
#include "interchange/import_source.h"

#include <QString>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {

enum class ExportFormat { Csv, Kvtml };

// The names the exports give the four columns (CSV header) and the two languages (kvtml identifiers).
const std::array<std::string, kColumnCount>& exportColumnNames();

// The entries of the table as exported; comment lines stay behind.
std::vector<ExportRow> exportRows(const ListDocument& document);

// The table in an export format; the title names a kvtml document.
std::string exportBytes(const ListDocument& document, ExportFormat format, std::string_view title);

// Writes an export in place of the file in one step. Throws IoError when it fails.
void saveExport(const QString& path, const std::string& bytes);

} // namespace kelo
