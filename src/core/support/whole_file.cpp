/*
 * Reads a regular file into one buffer, giving nothing when it holds more than `most` bytes. The
 * reported size only picks the first buffer; the end is known when a read returns zero, and a full
 * buffer is replaced by a larger one.
 */
#include "support/whole_file.h"

#include "support/io_error.h"
#include "support/regular_file.h"

#include <QFile>

#include <sys/mman.h>

#include <algorithm>
#include <cstring>

namespace kelo {
namespace {

constexpr std::int64_t kReadChunk = 1 << 20;

void adviseHugePages(char* buffer, std::size_t size) {
    constexpr std::uintptr_t kHugePage = 2u << 20;
    // Start is rounded up and end down to whole 2 MiB pages: a 4 MiB buffer at address 3 MiB gives
    // the range from 4 to 6 MiB. A buffer that holds no whole page gets no advice.
    const auto start = (reinterpret_cast<std::uintptr_t>(buffer) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(buffer) + size) & ~(kHugePage - 1);
    if (end > start) {
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    }
}

} // namespace

std::unique_ptr<char[]> bufferToFill(std::size_t size) {
    auto buffer = std::make_unique_for_overwrite<char[]>(size);
    adviseHugePages(buffer.get(), size);
    return buffer;
}

std::optional<FileBytes> readWholeFile(const QString& path, std::int64_t most) {
    QFile file;
    openRegularFile(file, path);
    const std::int64_t expected = file.size();
    if (expected > most) {
        return std::nullopt;
    }
    // One byte more than the size tells a file that grew since; a file that claims no size (/proc) is read
    // in chunks.
    std::int64_t capacity = std::min(std::max<std::int64_t>(expected + 1, kReadChunk), most + 1);
    FileBytes bytes{bufferToFill(static_cast<std::size_t>(capacity)), 0};
    std::int64_t size = 0;
    for (;;) {
        if (size == capacity) {
            // Capacity never exceeds most + 1, so filling that much proves the file is over the
            // limit.
            if (capacity > most) {
                return std::nullopt;
            }
            // With a limit of 3 MiB and no reported size, capacity goes from 1 MiB to 2 MiB, then
            // to 3 MiB and one byte.
            const std::int64_t larger = std::min(capacity * 2, most + 1);
            auto buffer = bufferToFill(static_cast<std::size_t>(larger));
            std::memcpy(buffer.get(), bytes.data.get(), static_cast<std::size_t>(size));
            bytes.data = std::move(buffer);
            capacity = larger;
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
