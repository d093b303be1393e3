#pragma once

#include "builder/list_document.h"
#include "format/list_reader.h"
#include "text/encoding_detect.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {

// A faulty line of a Windows-1251 list with the trainer's own message and position for it.
struct LineReport {
    std::int64_t lineNumber;
    LineFault fault;
    std::size_t row; // the table row the line became
};

struct OpenedList {
    ListDocument document;
    ListEncoding encoding = ListEncoding::Windows1251;
    std::vector<LineReport> faultyLines;
};

// True for text that is valid UTF-8 and holds at least one character outside ASCII, a byte order mark
// included. Such a file is almost never a Windows-1251 list: Cyrillic in that code page seldom forms
// valid UTF-8 sequences.
bool looksLikeUtf8(std::string_view bytes);
// looksLikeUtf8 for a file's text; false when the file cannot be read.
bool isUtf8File(const QString& path);

// A Windows-1251 list, comment lines and order kept. Every line becomes a row, a faulty one too, so that
// it can be repaired; faulty lines are reported as the trainer reports them.
OpenedList read1251List(std::string_view bytes);
// A UTF-8 list, with or without a byte order mark, converted to the code page. Malformed bytes become
// U+FFFD; characters the code page cannot hold stay in their cells, marked.
ListDocument readUtf8List(std::string_view bytes);
// Chooses the reader by looksLikeUtf8.
OpenedList readList(std::string_view bytes);
// Throws IoError when the file cannot be read.
OpenedList openList(const QString& path);

// The list as the trainer reads it: Windows-1251, CR LF line ends, TABs between columns. The document
// must have no faults.
std::string writeList(const ListDocument& document);
// Replaces the file in one step. Throws IoError when it cannot be written, and std::invalid_argument for
// a document with faults, which must be shown to the user before.
void saveList(const QString& path, const ListDocument& document);

} // namespace kelo
