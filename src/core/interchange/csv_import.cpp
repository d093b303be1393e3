/*
 * Recognises delimited text tables and reads them through readCsv, with the delimiter and
 * first-row choice taken from the import options. A claim tries the strongest evidence first: an
 * Anki header line, then a delimiter that splits the records evenly, then the file name.
 */
#include "interchange/csv_reader.h"
#include "interchange/import_reader.h"

#include <QCoreApplication>

namespace kelo {
namespace {

class CsvImport final : public ImportReader {
public:
    ImportFormat format() const override { return ImportFormat::Csv; }

    Claim claim(const FileStart& start) const override {
        if (startsWithAnkiHeader(start.text())) {
            return Claim::HeaderLine;
        }
        // A record cut off by the probe's end would split unlike the others.
        const std::string_view text = start.text();
        // Keeps whole lines only. Without any line break rfind gives npos, npos + 1 is 0, and the
        // empty table leaves the decision to the name.
        const std::string_view table = start.isCutOff() ? text.substr(0, text.rfind('\n') + 1) : text;
        for (char delimiter : kCsvDelimiters) {
            if (isConsistentDelimiter(table, delimiter)) {
                return Claim::Delimiter;
            }
        }
        return start.isNamed({u"csv", u"tsv"}) ? Claim::Name : Claim::None;
    }

    ImportOutcome read(const QString& path, const ImportOptions& options) const override {
        return readImportText(
            path, [&](std::string_view text) { return readCsv(text, options.delimiter, options.firstRow); });
    }

    FileFilter filter() const override {
        return {QCoreApplication::translate("kelo::ImportReaders", "Таблицы CSV и TSV"),
                {QStringLiteral("*.csv"), QStringLiteral("*.tsv"), QStringLiteral("*.txt")}};
    }
};

} // namespace

const ImportReader& csvImport() {
    static const CsvImport reader;
    return reader;
}

} // namespace kelo
