#pragma once

#include "interchange/export_row.h"

#include <array>
#include <string>
#include <vector>

namespace kelo {

// The rows as CSV: UTF-8 with a byte order mark (so that spreadsheet programs take it for UTF-8), RFC 4180
// quoting, CR LF line ends, a header row with the four names first, and four fields on every line. A
// field is quoted when it holds a comma, a quote, a line break or a TAB, begins or ends with a space or
// begins with "#" (which could read as an Anki header line).
std::string writeCsv(const std::vector<ExportRow>& rows,
                     const std::array<std::string, kColumnCount>& headerNames);

} // namespace kelo
