#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace kelo {

struct ZipEntry {
    std::uint64_t index = 0;
    std::string name;
    std::uint64_t size = 0; // as the archive declares it, which a hostile archive may lie about
};

// A zip archive opened read-only through libzip, from a file or from bytes in memory. A failed step keeps
// libzip's description of the failure in errorText() and returns false or nothing.
class ZipArchive {
public:
    // Takes a file descriptor of its own (a duplicate of `fd`) and reads the archive through it.
    static ZipArchive fromDescriptor(int fd);
    // The bytes must live as long as the archive.
    static ZipArchive fromMemory(std::string_view bytes);

    ZipArchive(ZipArchive&& other) noexcept;
    ZipArchive& operator=(ZipArchive&&) = delete;
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;
    ~ZipArchive();

    bool isOpen() const { return m_archive != nullptr; }
    const QString& errorText() const { return m_error; }

    // Every entry, or nothing when the central directory cannot be read.
    std::optional<std::vector<ZipEntry>> entries();
    // Hands the entry's uncompressed bytes to `sink` a chunk at a time; a sink that returns false stops the
    // reading, which then returns false with errorText() left empty.
    bool readEntry(std::uint64_t index, const std::function<bool(std::string_view)>& sink);

private:
    ZipArchive() = default;

    zip* m_archive = nullptr;
    QString m_error;
};

} // namespace kelo
