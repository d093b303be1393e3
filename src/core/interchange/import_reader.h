#pragma once

#include "interchange/csv_reader.h"
#include "interchange/format_detect.h"
#include "interchange/import_source.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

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

// A file dialog's filter: what the files are (translated) and the patterns of their names.
struct FileFilter {
    QString name;
    QStringList patterns;

    // «Колоды Anki (*.apkg *.colpkg)».
    QString text() const;
};

// One import format, as KDE's vocabulary library has one reader class a format: it says whether a file is
// its own, reads it and names its files for the dialogs. A new format is a reader in a file of its own
// and its line in the list of readers (import_readers.cpp).
class ImportReader {
public:
    virtual ~ImportReader() = default;

    virtual ImportFormat format() const = 0;
    // How strongly the file's start shows that the file is of this format (format_detect.h).
    virtual Claim claim(const FileStart& start) const = 0;
    // The file's table; importFile adds the path to a fault. Throws IoError when a file step fails.
    virtual ImportOutcome read(const QString& path, const ImportOptions& options) const = 0;
    virtual FileFilter filter() const = 0;
};

// What a reader of a text format does with a file: its whole text given to `read`, or the fault of a file
// over kMostImportTextBytes. Throws IoError when the file cannot be read.
ImportOutcome readImportText(const QString& path, const std::function<ImportOutcome(std::string_view)>& read);

} // namespace kelo
