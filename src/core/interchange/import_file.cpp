/*
 * Takes a path to a table or a fault: the file's start gives the format, the format gives the
 * reader, and the reader opens the path again for the content. Trouble with reading leaves as an
 * IoError, trouble with the content as an ImportFault.
 */
#include "interchange/import_file.h"

#include "interchange/format_detect.h"
#include "interchange/import_readers.h"
#include "support/io_error.h"
#include "support/regular_file.h"

#include <QCoreApplication>
#include <QFile>

namespace kelo {
namespace {

// The start of a file, at most `most` bytes of it.
QByteArray readStart(const QString& path, std::int64_t most) {
    QFile file;
    openRegularFile(file, path);
    QByteArray bytes = file.read(most);
    // An empty result may be an empty file or a failed read; the file's error tells them apart. An
    // empty file goes on to detection.
    if (bytes.isEmpty() && file.error() != QFileDevice::NoError) {
        throw IoError(path, file.errorString());
    }
    return bytes;
}

} // namespace

ImportFormat detectFileFormat(const QString& path) {
    const QByteArray start = readStart(path, static_cast<std::int64_t>(kFormatProbeBytes));
    return detectImportFormat(path,
                              std::string_view(start.constData(), static_cast<std::size_t>(start.size())));
}

ImportOutcome importFile(const QString& path, const ImportOptions& options) {
    // The start is read even when options.format is set, as the argument is evaluated first, so an
    // unreadable file throws here before a reader runs.
    const ImportFormat format = options.format.value_or(detectFileFormat(path));
    const ImportReader* reader = importReader(format);
    ImportOutcome outcome =
        reader != nullptr
            ? reader->read(path, options)
            : ImportFault{
                  QCoreApplication::translate(
                      "kelo::ImportFile", "формат файла не распознан: это не kvtml, не CSV и не пакет Anki"),
                  {}};
    if (!outcome) {
        ImportFault fault = std::move(outcome).fault();
        // Readers can leave the path empty, since it is set here for each fault.
        fault.path = path;
        return fault;
    }
    return outcome;
}

} // namespace kelo
