/*
 * Connects the kvtml parser to the list of import readers: it claims a file by its markup or its
 * name, loads it under the common size limit and passes the text to readKvtml.
 */
#include "interchange/import_reader.h"
#include "interchange/kvtml_reader.h"

#include <QCoreApplication>

namespace kelo {
namespace {

class KvtmlImport final : public ImportReader {
public:
    ImportFormat format() const override { return ImportFormat::Kvtml; }

    Claim claim(const FileStart& start) const override {
        if (start.looksLikeMarkup()) {
            // Markup without "<kvtml" in the probed start gets no claim, even when the file is
            // named .kvtml.
            return start.text().find("<kvtml") != std::string_view::npos ? Claim::Markup : Claim::None;
        }
        // Reached by text that does not start with "<", an empty file among it; there the name
        // alone gives a weak claim.
        return start.isNamed({u"kvtml", u"xml"}) ? Claim::Name : Claim::None;
    }

    ImportOutcome read(const QString& path, const ImportOptions&) const override {
        return readImportText(path, [](std::string_view text) { return readKvtml(text); });
    }

    FileFilter filter() const override {
        return {QCoreApplication::translate("kelo::ImportReaders", "Словари KDE"),
                {QStringLiteral("*.kvtml")}};
    }
};

} // namespace

const ImportReader& kvtmlImport() {
    static const KvtmlImport reader;
    return reader;
}

} // namespace kelo
