/*
 * Turns a foreign vocabulary file into an import table and writes exported bytes back to disk. An
 * import settles the format first, where one given in the options wins over the detected one, then
 * hands the file to the matching reader. A file that cannot be read throws IoError, while refused
 * content comes back as an ImportFault value, so callers must handle both.
 */
#include "import/import_file.h"

#include "import/anki_package.h"
#include "import/format_detect.h"
#include "import/kvtml_reader.h"
#include "support/io_error.h"
#include "support/regular_file.h"

#include <QFile>

#include <algorithm>

namespace kelo {
namespace {

// The start of a file: at most `most` bytes, and whether that is the whole file.
struct FileStart {
    QByteArray bytes;
    bool whole = false;
};

// Asks for one byte more than `most`, so that a longer file shows itself: with `most` at 10, a
// file of 25 bytes yields 11, which are cut to 10 and marked as not whole.
FileStart readStart(const QString& path, std::int64_t most) {
    QFile file;
    openRegularFile(file, path);
    QByteArray bytes = file.read(most + 1);
    // An empty file yields no bytes either; only the error state tells it from a failed read.
    if (bytes.isEmpty() && file.error() != QFileDevice::NoError) {
        throw IoError(path, file.errorString());
    }
    const bool whole = bytes.size() <= most;
    if (!whole) {
        bytes.truncate(most);
    }
    return {bytes, whole};
}

ImportOutcome readText(const QString& path, ImportFormat format, const ImportOptions& options) {
    const FileStart start = readStart(path, kMostImportTextBytes);
    if (!start.whole) {
        return ImportFault{QStringLiteral("файл больше %1 МиБ").arg(kMostImportTextBytes >> 20), {}};
    }
    const std::string_view text(start.bytes.constData(), static_cast<std::size_t>(start.bytes.size()));
    return format == ImportFormat::Kvtml ? readKvtml(text)
                                         : readCsv(text, options.delimiter, options.firstRow);
}

ImportOutcome readPackage(const QString& path, std::size_t table) {
    AnkiOutcome outcome = readAnkiPackage(path);
    if (auto* refused = std::get_if<ImportFault>(&outcome)) {
        return *refused;
    }
    std::vector<ImportSource>& groups = std::get<AnkiNotes>(outcome).groups;
    // Titles and row counts are gathered before the chosen group is moved out below, which would
    // empty it. A single group leaves the list empty.
    std::vector<ImportSource::Table> tables;
    if (groups.size() > 1) {
        for (const ImportSource& group : groups) {
            tables.push_back({group.title, group.rows.size()});
        }
    }
    // An index past the end picks the last group: 7 among 3 groups becomes 2, and `source.table`
    // reports that 2.
    const std::size_t chosen = std::min(table, groups.size() - 1);
    ImportSource source = std::move(groups[chosen]);
    source.tables = std::move(tables);
    source.table = chosen;
    return source;
}

ImportOutcome readAs(const QString& path, ImportFormat format, const ImportOptions& options) {
    switch (format) {
    case ImportFormat::Kvtml:
    case ImportFormat::Csv:
        return readText(path, format, options);
    case ImportFormat::Anki:
        return readPackage(path, options.table);
    case ImportFormat::WordList:
        return ImportFault{QStringLiteral("это список слов Kelomira; его открывает «Файл → Открыть»"), {}};
    case ImportFormat::Unknown:
        break;
    }
    return ImportFault{QStringLiteral("формат файла не распознан: это не kvtml, не CSV и не пакет Anki"), {}};
}

} // namespace

ImportFormat detectFileFormat(const QString& path) {
    const FileStart start = readStart(path, static_cast<std::int64_t>(kFormatProbeBytes));
    return detectImportFormat(
        path, std::string_view(start.bytes.constData(), static_cast<std::size_t>(start.bytes.size())));
}

ImportOutcome importFile(const QString& path, const ImportOptions& options) {
    const ImportFormat format = options.format.value_or(detectFileFormat(path));
    ImportOutcome outcome = readAs(path, format, options);
    // Faults made above carry no path, so it is filled in here for every format.
    if (auto* refused = std::get_if<ImportFault>(&outcome)) {
        refused->path = path;
    }
    return outcome;
}

void saveExport(const QString& path, const std::string& bytes) {
    requireWritableRegularFile(path);
    replaceFile(path, bytes);
}

} // namespace kelo
