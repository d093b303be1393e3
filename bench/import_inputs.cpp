/*
 * Generates the import benchmarks' input files on demand and hands back their paths. The requested
 * name selects the format: the two table files are built from the same rows through the export
 * writers, and any other name gets an Anki package. A static map remembers each path, so a file is
 * generated on the first request and reused by later ones.
 */
#include "import_inputs.h"

#include "interchange/csv_writer.h"
#include "interchange/kvtml_writer.h"

#include "anki_package_maker.h"

#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelo::bench {
namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

void writeBytes(const QString& path, const std::string& bytes) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        throw std::runtime_error("cannot write a generated input");
    }
}

// Entries as an export makes them: Latin phrases, Cyrillic translations, a note with a comma and quotes.
std::vector<kelo::ExportRow> generatedRows(int count) {
    std::vector<kelo::ExportRow> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        // The comma and quotes make CSV quoting necessary: row 7's note is stored as "note,
        // ""quoted"" 7".
        rows.push_back({"phrase " + n, "перевод слова " + n, "note, \"quoted\" " + n, ""});
    }
    return rows;
}

} // namespace

const QString& importInput(const char* name) {
    static std::map<std::string, QString> paths;
    // A new name gets an empty path here, filled in once the file is written. Map nodes do not
    // move, so references returned earlier stay valid as names are added.
    auto [found, added] = paths.try_emplace(name);
    if (!added) {
        return found->second;
    }
    const QString path = folder().filePath(QString::fromUtf8(name));
    const std::string kind(name);
    // The CSV column titles form a row of their own, which is why BM_ImportCsv expects 100,001
    // rows.
    if (kind == "table.csv") {
        writeBytes(
            path, kelo::writeCsv(generatedRows(kImportTableRows), {"Слово", "Перевод", "Примечание", "Ещё"}));
    } else if (kind == "table.kvtml") {
        writeBytes(path, kelo::writeKvtml(generatedRows(kImportTableRows), {"English", "Русский"}));
    } else {
        std::vector<kelo::test::AnkiNote> notes;
        for (int i = 0; i < kImportAnkiNotes; ++i) {
            const std::string n = std::to_string(i);
            // Every tenth note uses type 2: 5,000 of the 50,000, the rest type 1. These numbers
            // must match the ids in the type list below.
            notes.push_back({i % 10 == 0 ? 2 : 1,
                             {"<b>phrase</b>&nbsp;" + n, "перевод<br>слова " + n + " [sound:a.mp3]"}});
        }
        kelo::test::writeAnkiPackage(
            path, folder().filePath(QStringLiteral("work.sqlite")), kelo::test::AnkiSchema::V18,
            {{1, "Basic", {"Front", "Back"}}, {2, "Basic (and reversed card)", {"Front", "Back"}}}, notes);
    }
    found->second = path;
    return found->second;
}

} // namespace kelo::bench
