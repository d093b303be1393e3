// Feeds arbitrary bytes to the Anki package steps as a zip in memory: the entry list, the choice of the
// collection, its unpacking under small limits and the collection reader. Nothing crashes or hangs, the
// unpacked file never grows past its limit, and every refusal is a message.
#include "interchange/anki_reader.h"

#include "fuzz_support.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using kelo::fuzz::require;

kelo::AnkiLimits smallLimits() {
    kelo::AnkiLimits limits;
    limits.mostCollectionBytes = 1 << 20;
    limits.mostHeldBytes = 4 << 20;
    limits.mostFieldBytes = 64 << 10;
    return limits;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    kelo::Result<kelo::ZipArchive, kelo::ImportFault> archive =
        kelo::ZipArchive::fromMemory({reinterpret_cast<const char*>(data), size});
    if (!archive) {
        require(!archive.fault().reason.isEmpty());
        return 0;
    }
    const kelo::Result<std::vector<kelo::ZipEntry>, kelo::ImportFault> entries = archive->entries();
    if (!entries) {
        return 0;
    }
    const kelo::CollectionChoice choice = kelo::chooseCollection(*entries);
    if (!choice) {
        require(!choice.fault().reason.isEmpty());
        return 0;
    }
    const QString target = dir.filePath(QStringLiteral("collection.sqlite"));
    QFile::remove(target);
    const kelo::AnkiLimits limits = smallLimits();
    const std::optional<kelo::ImportFault> refused =
        kelo::unpackCollection(*archive, *choice, target, limits);
    require(QFileInfo(target).size() <= static_cast<qint64>(limits.mostCollectionBytes));
    if (refused) {
        require(!refused->reason.isEmpty());
        return 0;
    }
    const kelo::AnkiOutcome notes = kelo::readAnkiCollection(target, limits);
    if (notes) {
        require(!notes->groups.empty());
    }
    return 0;
}
