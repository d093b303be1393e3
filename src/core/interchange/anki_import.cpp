/*
 * Offers Anki packages to the import as one of its readers: claim() recognises a file and read()
 * turns it into a single ImportSource. A package can yield several groups of notes, so read()
 * returns the chosen one and describes them all in its `tables`.
 */
#include "interchange/anki_reader.h"
#include "interchange/import_reader.h"

#include <QCoreApplication>

#include <algorithm>

namespace kelo {
namespace {

constexpr std::string_view kZipLocalHeader = "PK\x03\x04";
constexpr std::string_view kZipEmptyArchive = "PK\x05\x06";

class AnkiImport final : public ImportReader {
public:
    ImportFormat format() const override { return ImportFormat::Anki; }

    Claim claim(const FileStart& start) const override {
        // Content comes before the name, so a zip without an Anki extension is still claimed by
        // signature.
        if (start.bytes().starts_with(kZipLocalHeader) || start.bytes().starts_with(kZipEmptyArchive)) {
            return Claim::Signature;
        }
        return start.isNamed({u"apkg", u"colpkg"}) ? Claim::Name : Claim::None;
    }

    // The group of notes that options.table names; the others are listed in `tables`.
    ImportOutcome read(const QString& path, const ImportOptions& options) const override {
        AnkiOutcome outcome = readAnkiPackage(path);
        if (!outcome) {
            return std::move(outcome).fault();
        }
        std::vector<ImportSource>& groups = outcome->groups;
        std::vector<ImportSource::Table> tables;
        // Titles and row counts are copied before the chosen group is moved out; a lone group
        // leaves `tables` empty.
        if (groups.size() > 1) {
            for (const ImportSource& group : groups) {
                tables.push_back({group.title, group.rows.size()});
            }
        }
        // A table number past the end picks the last group: with 3 groups, 7 becomes 2. The
        // subtraction needs at least one group, and readNotes() refuses a collection without
        // notes.
        const std::size_t chosen = std::min(options.table, groups.size() - 1);
        ImportSource source = std::move(groups[chosen]);
        source.tables = std::move(tables);
        source.table = chosen;
        return source;
    }

    FileFilter filter() const override {
        return {QCoreApplication::translate("kelo::ImportReaders", "Колоды Anki"),
                {QStringLiteral("*.apkg"), QStringLiteral("*.colpkg")}};
    }
};

} // namespace

const ImportReader& ankiImport() {
    static const AnkiImport reader;
    return reader;
}

} // namespace kelo
