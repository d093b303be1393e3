#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace kelo {

// A whole file's bytes in one buffer.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;

    std::string_view text() const { return {data.get(), size}; }
};

// A buffer for `size` bytes that are about to be written, left uninitialised. A large one asks for 2 MiB
// pages where the system offers them on request: it is filled a page at a time, and in huge pages that is
// 512 times fewer faults.
std::unique_ptr<char[]> bufferToFill(std::size_t size);

// The whole regular file at `path`, read in one go unless it grows while it is read; nothing when it holds
// more than `most` bytes (judged by its size first, so that nothing is read of a file far too large).
// Throws IoError when it cannot be opened or read.
std::optional<FileBytes> readWholeFile(const QString& path, std::int64_t most);

} // namespace kelo
