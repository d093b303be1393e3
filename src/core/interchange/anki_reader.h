#pragma once

#include "interchange/import_source.h"
#include "interchange/zip_archive.h"
#include "support/result.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {

// What a package may cost. The collection is unpacked to a private temporary folder and never grows past
// mostCollectionBytes there, whatever the archive declares; the text held in memory (cells with their
// bookkeeping) stays under four times the unpacked collection or mostHeldBytes, whichever is smaller; a
// field longer than mostFieldBytes stops the import.
struct AnkiLimits {
    std::uint64_t mostCollectionBytes = 256ull << 20;
    std::uint64_t mostHeldBytes = 512ull << 20;
    std::uint64_t mostFieldBytes = 4ull << 20;
};

enum class CollectionFile {
    Anki21b, // collection.anki21b: zstd-compressed SQLite, schema 18
    Anki21,  // collection.anki21: SQLite, schema 11
    Anki2,   // collection.anki2: SQLite, schema 11; a dummy in current exports when a newer one is there
};

struct PackageCollection {
    ZipEntry entry;
    CollectionFile file = CollectionFile::Anki2;
};

using CollectionChoice = Result<PackageCollection, ImportFault>;

// The newest collection among a package's entries. A package with an entry whose name climbs out of a
// folder ("..") or is absolute is refused as a whole, and so is one without a collection.
CollectionChoice chooseCollection(const std::vector<ZipEntry>& entries);

// Unpacks the chosen collection into the file `target` (created), decompressing collection.anki21b, and
// stops at limits.mostCollectionBytes whatever the archive declared. Throws IoError when the target cannot
// be written; a damaged or too large collection is a fault.
std::optional<ImportFault> unpackCollection(ZipArchive& archive, const PackageCollection& collection,
                                            const QString& target, const AnkiLimits& limits);

// The notes of a package, grouped by the field names of their note types, so that note types that share
// their fields (Basic, Basic and reversed) form one table. The group with the most notes comes first (ties
// by the first note); each group's `otherRows` counts the notes of every other group. Fields are the cells
// (HTML, as Anki keeps them); cloze deletions of cloze note types are resolved to their answers. A field
// that a card template speaks (spokenFields) has that language.
struct AnkiNotes {
    std::vector<ImportSource> groups;
};

using AnkiOutcome = Result<AnkiNotes, ImportFault>;

// A field that a card template has spoken: `{{tts en_US:Front}}`, also with options after the language
// (`{{tts en_US voices=Apple_Samantha speed=1.4:Front}}`) and filters before the field
// (`{{tts fr_FR:cloze-only:Text}}`). The language is as the template writes it.
struct SpokenField {
    std::string field;
    std::string language;

    bool operator==(const SpokenField&) const = default;
};
std::vector<SpokenField> spokenFields(std::string_view cardTemplate);

// Reads an unpacked collection file (schema 11 or 18), opened read-only.
AnkiOutcome readAnkiCollection(const QString& collectionPath, const AnkiLimits& limits = {});

// Reads an .apkg or .colpkg package; media are not imported. Throws IoError when the file cannot be
// opened or the temporary folder cannot be written.
AnkiOutcome readAnkiPackage(const QString& path, const AnkiLimits& limits = {});

} // namespace kelo
