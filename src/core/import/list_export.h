#pragma once

#include "import/import_source.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {

// An entry of the list as it is exported: phrase, translation, note 1, note 2, in UTF-8; notes may be empty.
using ExportRow = std::array<std::string, kListColumnCount>;

// The rows as CSV: UTF-8 with a byte order mark (so that spreadsheet programs take it for UTF-8), RFC 4180
// quoting, CR LF line ends, a header row with the four names first, and four fields on every line. A
// field is quoted when it holds a comma, a quote, a line break or a TAB, begins or ends with a space or
// begins with "#" (which could read as an Anki header line).
std::string writeCsv(const std::vector<ExportRow>& rows,
                     const std::array<std::string, kListColumnCount>& headerNames);

// The rows as kvtml 2.0, as KWordQuiz and Parley open it: two identifiers with the given names (the
// phrase's language first), an entry a row with the phrase as translation 0 and the translation as
// translation 1, note 1 as the comment of translation 0 and note 2 as that of translation 1, and one
// lesson that holds every entry. Characters that XML cannot hold (controls) are left out.
std::string writeKvtml(const std::vector<ExportRow>& rows, const std::array<std::string, 2>& identifierNames,
                       std::string_view title = {});

} // namespace kelo
