#pragma once

#include "interchange/import_source.h"

#include <QString>

#include <cstddef>
#include <string_view>

namespace kelo {

// How much of a file's start detectImportFormat needs.
inline constexpr std::size_t kFormatProbeBytes = 64 * 1024;

// The format of a file by its first bytes (up to kFormatProbeBytes), its name's ending breaking ties:
// 1. a zip archive is an Anki package;
// 2. text that starts with "<" (after a byte order mark and spaces) is kvtml when "<kvtml" is in it, and
//    of no known format otherwise;
// 3. a first line of Anki's "#key:value" form with a key that Anki writes makes a CSV;
// 4. a tab list is a word list: every line with text among the first 50 (the last one cut off by the
//    probe's end left out) is either a comment (";" first) or splits at TABs into at least two fields, the
//    first two not empty, and holds no quoted line break. When the list has no comment line, a name ending
//    in .csv or .tsv makes it a CSV instead;
// 5. a delimiter (TAB, semicolon, comma or "|") that splits the first records into the same number of
//    fields, at least two, makes a CSV;
// 6. else the name decides: .kvtml and .xml kvtml, .apkg and .colpkg Anki, .csv and .tsv CSV, .txt a word
//    list (whose reader then tells what is wrong); any other name is of no known format.
ImportFormat detectImportFormat(const QString& path, std::string_view firstBytes);

} // namespace kelo
