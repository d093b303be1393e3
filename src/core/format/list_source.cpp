#include "format/list_source.h"

#include "support/io_error.h"
#include "support/regular_file.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kelo {
namespace {

// Column lengths are kept in 32 bits, and a column may grow threefold as it becomes UTF-8 in NFC.
constexpr qint64 kMaxFileSize = std::numeric_limits<std::uint32_t>::max() / 3;
constexpr qint64 kReadChunk = 1 << 20;

[[noreturn]] void throwTooLarge(const QString& path) {
    throw IoError(path, QCoreApplication::translate("kelo::ListSource", "файл слишком велик"));
}

// A large list's buffer is filled by the read a page at a time; in 2 MiB pages where the system offers them
// on request, that is 512 times fewer faults.
void adviseHugePages(char* buffer, std::size_t size) {
    constexpr std::uintptr_t kHugePage = 2u << 20;
    const auto start = (reinterpret_cast<std::uintptr_t>(buffer) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(buffer) + size) & ~(kHugePage - 1);
    if (end > start) {
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    }
}

} // namespace

// The whole file, in one go unless it grows while it is read.
ListBytes readListFile(const QString& path) {
    QFile file;
    openRegularFile(file, path);
    const qint64 expected = file.size();
    if (expected > kMaxFileSize) {
        throwTooLarge(path);
    }
    qint64 capacity = std::max<qint64>(expected + 1, kReadChunk);
    ListBytes bytes{std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(capacity)), 0};
    adviseHugePages(bytes.data.get(), static_cast<std::size_t>(capacity));
    qint64 size = 0;
    for (;;) {
        if (size == capacity) {
            if (capacity > kMaxFileSize) {
                throwTooLarge(path);
            }
            auto larger = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(capacity * 2));
            std::memcpy(larger.get(), bytes.data.get(), static_cast<std::size_t>(size));
            bytes.data = std::move(larger);
            capacity *= 2;
        }
        const qint64 got = file.read(bytes.data.get() + size, capacity - size);
        if (got < 0) {
            throw IoError(path, file.errorString());
        }
        if (got == 0) {
            bytes.size = static_cast<std::size_t>(size);
            return bytes;
        }
        size += got;
    }
}

} // namespace kelo
