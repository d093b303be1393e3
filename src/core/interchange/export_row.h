#pragma once

#include "interchange/import_source.h"

#include <array>
#include <string>

namespace kelo {

// An entry of the list as it is exported: phrase, translation, note 1, note 2, in UTF-8; notes may be empty.
using ExportRow = std::array<std::string, kColumnCount>;

} // namespace kelo
