#pragma once

#include "builder/list_document.h"
#include "format/list_reader.h"
#include "support/result.h"
#include "text/encoding_detect.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {

// A faulty line of a list with the trainer's own message and position for it.
struct LineReport {
    std::int64_t lineNumber;
    LineFault fault;
    std::size_t row; // the table row the line became
};

// The table remembers the encoding of the file in its document.
struct OpenedList {
    ListDocument document;
    std::vector<LineReport> faultyLines;
};

// A list in either encoding, read by the trainer's own reader: comment lines and order are kept, and
// every line becomes a row, a faulty one too, so that it can be repaired; faulty lines are reported as
// the trainer reports them.
OpenedList readList(std::string_view bytes);
// Throws IoError when the file cannot be read.
OpenedList openList(const QString& path);

// A character of the table that Windows-1251 cannot hold where it stands.
struct CharPlace {
    std::size_t row; // from 0
    Column column;
    std::size_t position; // in code points, from 1
    char32_t character;
};

// The first `limit` characters that keep the table from being written as a Windows-1251 list.
std::vector<CharPlace> placesOutside1251(const ListDocument& document, std::size_t limit);

// The encoding a save writes when the user names none: the one of the file the table came from, and for
// a new table Windows-1251 while every cell fits the code page, since every version of the trainer reads
// it, and UTF-8 otherwise. Code page bytes that would read back as UTF-8 go out as UTF-8 instead.
ListEncoding encodingInUse(const ListDocument& document);

// What keeps Windows-1251 from holding a table: the first places it has no code for.
struct OutsideCodePage {
    std::vector<CharPlace> places;
};
// The encoding a save writes, or, where that is Windows-1251 and cannot hold the table, the first `limit`
// places it has no code for. `chosen` is the encoding the user picked in the save dialog; none keeps the
// one in use.
Result<ListEncoding, OutsideCodePage>
decideSaveEncoding(const ListDocument& document, std::optional<ListEncoding> chosen, std::size_t limit);

// The list as the trainer reads it: CR LF line ends, TABs between columns, no byte order mark. The
// document must have no faults and, for Windows-1251, no place outside the code page.
std::string writeList(const ListDocument& document, ListEncoding encoding);
// Replaces the file in one step; throws IoError when it cannot be written. A document that the encoding
// cannot hold as a list is not saved: its first fault comes back, the file untouched. The window shows the
// faults before it saves, so the user never meets this refusal.
std::optional<FaultPlace> saveList(const QString& path, const ListDocument& document, ListEncoding encoding);

} // namespace kelo
