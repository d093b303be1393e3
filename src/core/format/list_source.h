#pragma once

#include "format/list_reader.h"
#include "support/whole_file.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <string_view>

namespace kelo {

// The whole of a list file as it lies on disk.
using ListBytes = FileBytes;

// Reads a list file whole. Throws IoError when it cannot be opened or read, or is too large to load.
ListBytes readListFile(const QString& path);

// Reads every line of a list, in the encoding its bytes show (detectListEncoding). A list whose first
// letter beyond ASCII is UTF-8 is read as UTF-8 at once, since the reader checks every byte as it goes;
// only a text that proves not to be UTF-8 on the way is read again, as Windows-1251. That spares a UTF-8
// list a whole pass of its own to decide the encoding.
//
// `sink` is told `start(encoding)` before the first line of each reading, `take(line, reader)` for each
// line (false stops the reading there) and `finish(reader)` once, with the reader whose lines count.
template <typename Sink> void readListLines(std::string_view bytes, Sink& sink) {
    {
        ListReader reader(bytes, ListReader::DecideOnTheWay{});
        sink.start(reader.encoding());
        bool stopped = false;
        while (const ListLine* line = reader.next()) {
            if (!sink.take(*line, reader)) {
                stopped = true;
                break;
            }
        }
        if (!reader.provedNotUtf8(stopped)) {
            sink.finish(reader);
            return;
        }
    }
    ListReader codePage(bytes, ListEncoding::Windows1251);
    sink.start(ListEncoding::Windows1251);
    while (const ListLine* line = codePage.next()) {
        if (!sink.take(*line, codePage)) {
            break;
        }
    }
    sink.finish(codePage);
}

} // namespace kelo
