// Feeds arbitrary bytes to the Anki collection reader as an unpacked collection file (SQLite, schema 11 or
// 18): it never crashes or hangs, refusals are messages, and every group found holds notes.
#include "interchange/anki_reader.h"

#include "fuzz_support.h"

#include <QTemporaryDir>

using kelo::fuzz::require;
using kelo::fuzz::writeInput;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("collection.sqlite"));
    writeInput(path, data, size);
    kelo::AnkiLimits limits;
    limits.mostHeldBytes = 4 << 20;
    limits.mostFieldBytes = 64 << 10;
    const kelo::AnkiOutcome outcome = kelo::readAnkiCollection(path, limits);
    if (!outcome) {
        require(!outcome.fault().reason.isEmpty());
        return 0;
    }
    for (const kelo::ImportSource& group : outcome->groups) {
        require(!group.rows.empty() && group.html);
    }
    return 0;
}
