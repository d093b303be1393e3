#pragma once

#include "interchange/import_source.h"

#include <optional>
#include <string>
#include <string_view>

namespace kelo {

// Whether the first record of a table holds data or the names of its columns. It is never guessed: the
// file says so (Anki's #columns:) or the caller does.
enum class FirstRow { Data, Names };

// The delimiters a table may use, in the order that breaks a tie.
inline constexpr std::string_view kCsvDelimiters = "\t;,|";

// The delimiter of a table's text (UTF-8, without Anki's header lines): among TAB, semicolon, comma and
// "|", the one that splits the first records (up to 20, quotes honoured) into the same number of fields,
// at least two; where several do, the one giving the most fields, then the first in that order. When none
// is consistent, the one that yields the most fields overall; a table of one column gets a comma.
char guessDelimiter(std::string_view text);
// Whether `delimiter` splits the first records of the text consistently into at least two fields.
bool isConsistentDelimiter(std::string_view text, char delimiter);

// The header lines that an Anki text export starts with, as far as they matter here.
struct AnkiTextHeader {
    std::optional<char> separator;
    std::optional<bool> html;
    std::vector<std::string> columns;
    // Columns (from 0) that hold the note's tags, note type, deck or GUID rather than a field.
    std::vector<std::pair<std::size_t, std::string>> metadataColumns;
    std::size_t lineCount = 0;
    std::size_t byteCount = 0; // of the header lines with their line ends
};
// Reads the lines of the form "#key:value" at the start of the text; unknown keys are skipped.
AnkiTextHeader readAnkiTextHeader(std::string_view text);
// True when the text's first line is an Anki header line with a key that Anki writes.
bool startsWithAnkiHeader(std::string_view text);

// A CSV or TSV table (RFC 4180: fields in double quotes may hold delimiters, doubled quotes and line
// breaks), in UTF-8 with or without a byte order mark or in Windows-1251 (detectListEncoding). The
// delimiter is the caller's, else Anki's #separator:, else guessed. Lines with nothing on them are skipped.
// A quote left open at the end of the file is a fault.
ImportOutcome readCsv(std::string_view bytes, std::optional<char> delimiter = std::nullopt,
                      FirstRow firstRow = FirstRow::Data);

} // namespace kelo
