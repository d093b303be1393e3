#pragma once

#include "interchange/csv_reader.h"
#include "interchange/import_source.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace kelo {

// A text file to import (kvtml, CSV) larger than this is refused; a list of a million entries stays far
// below it.
inline constexpr std::int64_t kMostImportTextBytes = 64 << 20;

// What the caller chooses for a file; nothing chosen means the file decides.
struct ImportOptions {
    std::optional<ImportFormat> format;
    std::optional<char> delimiter;
    FirstRow firstRow = FirstRow::Data;
    // Which table of a file that holds several (ImportSource::tables); past the last means the last.
    std::size_t table = 0;
};

// The format of the file by detectImportFormat over its first bytes. Throws IoError when the file cannot
// be read (a pipe or a folder is refused at once).
ImportFormat detectFileFormat(const QString& path);

// The file's table for the mapping: kvtml, CSV and TSV by their readers, an Anki package as the group of
// notes that options.table names, the largest by default (the others counted in otherRows and listed in
// tables). A Kelomira word list is
// opened by the list builder, not here, and is reported as a fault saying so; so is a file of no known
// format. Every fault carries the file's path. Throws IoError when a file step fails.
ImportOutcome importFile(const QString& path, const ImportOptions& options = {});

// Writes an export (writeCsv, writeKvtml) in place of the file in one step. Throws IoError when it fails.
void saveExport(const QString& path, const std::string& bytes);

} // namespace kelo
