/*
 * Keeps the one list of import readers, which both the lookup by format and the dialog filters
 * walk. Its order therefore decides which reader a lookup finds first and how the filters are
 * sorted.
 */
#include "interchange/import_readers.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace kelo {

// Each defined in its reader's file.
const ImportReader& kvtmlImport();
const ImportReader& csvImport();
const ImportReader& ankiImport();
const ImportReader& wordListImport();

std::span<const ImportReader* const> importReaders() {
    // Static, because the returned span only points into the array; it is filled once, on the
    // first call.
    static const std::array readers{&kvtmlImport(), &csvImport(), &ankiImport(), &wordListImport()};
    return readers;
}

const ImportReader* importReader(ImportFormat format) {
    const auto readers = importReaders();
    const auto found = std::ranges::find_if(
        readers, [format](const ImportReader* reader) { return reader->format() == format; });
    return found == readers.end() ? nullptr : *found;
}

QStringList importDialogFilters() {
    FileFilter everything{QCoreApplication::translate("kelo::ImportReaders", "Все поддерживаемые"), {}};
    QStringList formats;
    for (const ImportReader* reader : importReaders()) {
        const FileFilter filter = reader->filter();
        for (const QString& pattern : filter.patterns) {
            // A pattern that several readers name goes into the common filter once.
            if (!everything.patterns.contains(pattern)) {
                everything.patterns.append(pattern);
            }
        }
        // The word list's patterns have already joined the common filter above; only its own
        // filter line is left out.
        if (reader->format() != ImportFormat::WordList) {
            formats.append(filter.text());
        }
    }
    return QStringList{everything.text()} + formats;
}

} // namespace kelo
