// Writes seeds for the Anki fuzzers: small packages of schema 11 and 18 and their collection files, built
// with the same maker as the tests. Usage: anki_seed_maker PACKAGE_FOLDER COLLECTION_FOLDER
#include "anki_package_maker.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: anki_seed_maker PACKAGE_FOLDER COLLECTION_FOLDER\n", stderr);
        return 2;
    }
    using namespace kelo::test;
    const QDir packages(QString::fromLocal8Bit(argv[1]));
    const QDir collections(QString::fromLocal8Bit(argv[2]));
    // Creates missing parent folders too, and accepts a folder that is already there.
    QDir().mkpath(packages.path());
    QDir().mkpath(collections.path());
    // The leading number is the id by which each note below names its type, so the second note is
    // the Cloze one.
    const std::vector<AnkiNoteType> types = {{1, "Basic", {"Front", "Back"}},
                                             {2, "Cloze", {"Text", "Extra"}, true}};
    // Between them the notes hold bold markup, an entity, a sound tag, a cloze deletion with a
    // hint, an empty field and a line break, so the fuzzers start from inputs that already have
    // these.
    const std::vector<AnkiNote> notes = {{1, {"cat", "<b>кошка</b>&nbsp;[sound:a.mp3]"}},
                                         {2, {"{{c1::Paris::city}} is a city", ""}},
                                         {1, {"dog", "собака<br>пёс"}}};
    try {
        // Scratch folder, removed with its contents when the try block ends, by an exception too.
        // The two packages use separate paths in it.
        QTemporaryDir work;
        writeAnkiPackage(packages.filePath("schema11.apkg"), work.filePath("c11"), AnkiSchema::V11, types,
                         notes);
        writeAnkiPackage(packages.filePath("schema18.apkg"), work.filePath("c18"), AnkiSchema::V18, types,
                         notes);
        writeAnkiCollection(collections.filePath("schema11.anki21"), AnkiSchema::V11, types, notes);
        writeAnkiCollection(collections.filePath("schema18.sqlite"), AnkiSchema::V18, types, notes);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
