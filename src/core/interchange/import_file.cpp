#include "interchange/import_file.h"

#include "interchange/anki_reader.h"
#include "interchange/format_detect.h"
#include "interchange/kvtml_reader.h"
#include "support/io_error.h"
#include "support/regular_file.h"
#include "support/whole_file.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <optional>

namespace kelo {
namespace {

// The start of a file, at most `most` bytes of it.
QByteArray readStart(const QString& path, std::int64_t most) {
    QFile file;
    openRegularFile(file, path);
    QByteArray bytes = file.read(most);
    if (bytes.isEmpty() && file.error() != QFileDevice::NoError) {
        throw IoError(path, file.errorString());
    }
    return bytes;
}

ImportOutcome readText(const QString& path, ImportFormat format, const ImportOptions& options) {
    const std::optional<FileBytes> bytes = readWholeFile(path, kMostImportTextBytes);
    if (!bytes) {
        return ImportFault{QCoreApplication::translate("kelo::ImportFile", "файл больше %1 МиБ")
                               .arg(kMostImportTextBytes >> 20),
                           {}};
    }
    return format == ImportFormat::Kvtml ? readKvtml(bytes->text())
                                         : readCsv(bytes->text(), options.delimiter, options.firstRow);
}

ImportOutcome readPackage(const QString& path, std::size_t table) {
    AnkiOutcome outcome = readAnkiPackage(path);
    if (!outcome) {
        return std::move(outcome).fault();
    }
    std::vector<ImportSource>& groups = outcome->groups;
    std::vector<ImportSource::Table> tables;
    if (groups.size() > 1) {
        for (const ImportSource& group : groups) {
            tables.push_back({group.title, group.rows.size()});
        }
    }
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
        return ImportFault{
            QCoreApplication::translate("kelo::ImportFile",
                                        "это список слов Kelomira; его открывает «Файл → Открыть»"),
            {}};
    case ImportFormat::Unknown:
        break;
    }
    return ImportFault{
        QCoreApplication::translate("kelo::ImportFile",
                                    "формат файла не распознан: это не kvtml, не CSV и не пакет Anki"),
        {}};
}

} // namespace

ImportFormat detectFileFormat(const QString& path) {
    const QByteArray start = readStart(path, static_cast<std::int64_t>(kFormatProbeBytes));
    return detectImportFormat(path,
                              std::string_view(start.constData(), static_cast<std::size_t>(start.size())));
}

ImportOutcome importFile(const QString& path, const ImportOptions& options) {
    const ImportFormat format = options.format.value_or(detectFileFormat(path));
    ImportOutcome outcome = readAs(path, format, options);
    if (!outcome) {
        ImportFault fault = std::move(outcome).fault();
        fault.path = path;
        return fault;
    }
    return outcome;
}

void saveExport(const QString& path, const std::string& bytes) {
    requireWritableRegularFile(path);
    replaceFile(path, bytes);
}

} // namespace kelo
