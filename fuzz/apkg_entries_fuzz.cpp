// Feeds arbitrary bytes to the Anki package steps as a zip in memory: the entry list, the choice of the
// collection, its unpacking under small limits and the collection reader. Nothing crashes or hangs, the
// unpacked file never grows past its limit, and every refusal is a message.
#include "import/anki_package.h"

#include "fuzz_support.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <variant>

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
    kelo::ZipArchive archive = kelo::ZipArchive::fromMemory({reinterpret_cast<const char*>(data), size});
    if (!archive.isOpen()) {
        require(!archive.errorText().isEmpty());
        return 0;
    }
    const std::optional<std::vector<kelo::ZipEntry>> entries = archive.entries();
    if (!entries) {
        return 0;
    }
    const kelo::CollectionChoice choice = kelo::chooseCollection(*entries);
    if (const auto* fault = std::get_if<kelo::ImportFault>(&choice)) {
        require(!fault->reason.isEmpty());
        return 0;
    }
    const QString target = dir.filePath(QStringLiteral("collection.sqlite"));
    QFile::remove(target);
    const kelo::AnkiLimits limits = smallLimits();
    const std::optional<kelo::ImportFault> refused =
        kelo::unpackCollection(archive, std::get<kelo::PackageCollection>(choice), target, limits);
    require(QFileInfo(target).size() <= static_cast<qint64>(limits.mostCollectionBytes));
    if (refused) {
        require(!refused->reason.isEmpty());
        return 0;
    }
    const kelo::AnkiOutcome notes = kelo::readAnkiCollection(target, limits);
    if (const auto* found = std::get_if<kelo::AnkiNotes>(&notes)) {
        require(!found->groups.empty());
    }
    return 0;
}
