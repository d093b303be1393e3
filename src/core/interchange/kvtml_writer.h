#pragma once

#include "interchange/export_row.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {

// The rows as kvtml 2.0, as KWordQuiz and Parley open it: two identifiers with the given names (the
// phrase's language first), an entry a row with the phrase as translation 0 and the translation as
// translation 1, note 1 as the comment of translation 0 and note 2 as that of translation 1, and one
// lesson that holds every entry. Characters that XML cannot hold (controls) are left out.
std::string writeKvtml(const std::vector<ExportRow>& rows, const std::array<std::string, 2>& identifierNames,
                       std::string_view title = {});

} // namespace kelo
