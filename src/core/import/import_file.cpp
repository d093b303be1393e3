#include "import/import_file.h"

#include "import/anki_package.h"
#include "import/format_detect.h"
#include "import/kvtml_reader.h"
#include "support/io_error.h"
#include "support/regular_file.h"

#include <QFile>
#include <QSaveFile>

namespace kelo {
namespace {

// The file's bytes, or at most `most` of them with `whole` false.
QByteArray readStart(const QString& path, std::int64_t most, bool& whole) {
    QFile file;
    openRegularFile(file, path);
    const QByteArray bytes = file.read(most + 1);
    if (bytes.isEmpty() && file.error() != QFileDevice::NoError) {
        throw IoError(path, file.errorString());
    }
    whole = bytes.size() <= most;
    return whole ? bytes : bytes.left(most);
}

ImportOutcome readText(const QString& path, ImportFormat format, const ImportOptions& options) {
    bool whole = false;
    const QByteArray bytes = readStart(path, kMostImportTextBytes, whole);
    if (!whole) {
        return ImportFault{QStringLiteral("файл больше %1 МиБ").arg(kMostImportTextBytes >> 20), {}};
    }
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return format == ImportFormat::Kvtml ? readKvtml(text)
                                         : readCsv(text, options.delimiter, options.firstRow);
}

ImportOutcome readPackage(const QString& path) {
    AnkiOutcome outcome = readAnkiPackage(path);
    if (auto* refused = std::get_if<ImportFault>(&outcome)) {
        return *refused;
    }
    return std::move(std::get<AnkiNotes>(outcome).groups.front());
}

ImportOutcome readAs(const QString& path, ImportFormat format, const ImportOptions& options) {
    switch (format) {
    case ImportFormat::Kvtml:
    case ImportFormat::Csv:
        return readText(path, format, options);
    case ImportFormat::Anki:
        return readPackage(path);
    case ImportFormat::WordList:
        return ImportFault{QStringLiteral("это список слов Kelomira; его открывает «Файл → Открыть»"), {}};
    case ImportFormat::Unknown:
        break;
    }
    return ImportFault{QStringLiteral("формат файла не распознан: это не kvtml, не CSV и не пакет Anki"), {}};
}

} // namespace

ImportFormat detectFileFormat(const QString& path) {
    bool whole = false;
    const QByteArray start = readStart(path, static_cast<std::int64_t>(kFormatProbeBytes), whole);
    return detectImportFormat(path,
                              std::string_view(start.constData(), static_cast<std::size_t>(start.size())));
}

ImportOutcome importFile(const QString& path, const ImportOptions& options) {
    const ImportFormat format = options.format.value_or(detectFileFormat(path));
    ImportOutcome outcome = readAs(path, format, options);
    if (auto* refused = std::get_if<ImportFault>(&outcome)) {
        refused->path = path;
    }
    return outcome;
}

void saveExport(const QString& path, const std::string& bytes) {
    requireWritableRegularFile(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw IoError(path, file.errorString());
    }
    writeAll(file, bytes.data(), static_cast<qint64>(bytes.size()));
    if (!file.commit()) {
        throw IoError(path, file.errorString());
    }
}

} // namespace kelo
