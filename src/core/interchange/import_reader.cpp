/*
 * Holds what import readers share: the text of a dialog filter, and the loading of a text file
 * under a size limit before its content is parsed.
 */
#include "interchange/import_reader.h"

#include "support/whole_file.h"

#include <QCoreApplication>

namespace kelo {

QString FileFilter::text() const {
    return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

ImportOutcome readImportText(const QString& path,
                             const std::function<ImportOutcome(std::string_view)>& read) {
    const std::optional<FileBytes> bytes = readWholeFile(path, kMostImportTextBytes);
    if (!bytes) {
        return ImportFault{QCoreApplication::translate("kelo::ImportFile", "файл больше %1 МиБ")
                               .arg(kMostImportTextBytes >> 20),
                           {}};
    }
    // The bytes live only until this function returns, so `read` must copy whatever its outcome
    // keeps.
    return read(bytes->text());
}

} // namespace kelo
