#pragma once

#include "interchange/import_source.h"
#include "support/result.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QFile;
struct zip;

namespace kelo {

struct ZipEntry {
    std::uint64_t index = 0;
    std::string name;
    std::uint64_t size = 0; // as the archive declares it, which a hostile archive may lie about
};

// A zip archive opened read-only through libzip, from a file or from bytes in memory. What libzip cannot
// read (a damaged or foreign archive) is a fault whose reason is libzip's own description; the caller says
// what it was reading.
class ZipArchive {
public:
    // Reads the archive through a file descriptor of its own (a duplicate of the open file's). Throws IoError
    // when the descriptor cannot be duplicated.
    static Result<ZipArchive, ImportFault> fromFile(const QFile& file);
    // The bytes must live as long as the archive.
    static Result<ZipArchive, ImportFault> fromMemory(std::string_view bytes);

    ZipArchive(ZipArchive&& other) noexcept;
    ZipArchive& operator=(ZipArchive&&) = delete;
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;
    ~ZipArchive();

    // Every entry, or the fault when the central directory cannot be read.
    Result<std::vector<ZipEntry>, ImportFault> entries();
    // Hands the entry's uncompressed bytes to `sink` a chunk at a time; a sink that returns false stops the
    // reading, which is no fault.
    std::optional<ImportFault> readEntry(std::uint64_t index,
                                         const std::function<bool(std::string_view)>& sink);

private:
    explicit ZipArchive(zip* archive) : m_archive(archive) {}

    zip* m_archive = nullptr;
};

} // namespace kelo
