#pragma once

#include "interchange/import_reader.h"
#include "interchange/import_source.h"

#include <QString>

namespace kelo {

// The format of the file by detectImportFormat over its first bytes. Throws IoError when the file cannot
// be read (a pipe or a folder is refused at once).
ImportFormat detectFileFormat(const QString& path);

// The file's table for the mapping, read by the reader of its format (import_readers.h): kvtml, CSV and TSV
// by their readers, an Anki package as the group of notes that options.table names, the largest by default
// (the others counted in otherRows and listed in tables). A Kelomira word list is opened by the list
// builder, not here, and is reported as a fault saying so; so is a file of no known format. Every fault
// carries the file's path. Throws IoError when a file step fails.
ImportOutcome importFile(const QString& path, const ImportOptions& options = {});

} // namespace kelo
