/*
 * Wraps libzip so that an archive can be listed and its entries streamed. The two factories hand
 * back an object in every case, and a failed opening shows as a null m_archive with the reason in
 * m_error. entries() gives the indices that readEntry() takes, and both need an archive that
 * isOpen(). Libzip's own objects are released by ZipArchive's and OpenEntry's destructors.
 */
#include "import/zip_archive.h"

#include <zip.h>

#include <unistd.h>

#include <array>
#include <utility>

namespace kelo {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

QString zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString zipErrorText(zip_error_t* error) {
    return QString::fromUtf8(zip_error_strerror(error));
}

// Closes an entry opened for reading on every way out.
class OpenEntry {
public:
    explicit OpenEntry(zip_file_t* file) : m_file(file) {}
    ~OpenEntry() {
        if (m_file != nullptr) {
            zip_fclose(m_file);
        }
    }
    OpenEntry(const OpenEntry&) = delete;
    OpenEntry& operator=(const OpenEntry&) = delete;
    zip_file_t* get() const { return m_file; }

private:
    zip_file_t* m_file;
};

} // namespace

ZipArchive ZipArchive::fromDescriptor(int fd) {
    ZipArchive archive;
    // The archive closes its descriptor when it goes, so it gets a duplicate and the caller's `fd`
    // stays open.
    const int own = ::dup(fd);
    if (own < 0) {
        archive.m_error = QStringLiteral("cannot duplicate the file descriptor");
        return archive;
    }
    int code = 0;
    // On success libzip owns `own`; on failure it does not, hence the close below.
    archive.m_archive = zip_fdopen(own, ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive.m_archive == nullptr) {
        ::close(own);
        archive.m_error = zipErrorText(code);
    }
    return archive;
}

ZipArchive ZipArchive::fromMemory(std::string_view bytes) {
    ZipArchive archive;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, which it reads in place.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source != nullptr) {
        // An opened archive takes over the source; after a failure the source is still ours to
        // free.
        archive.m_archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (archive.m_archive == nullptr) {
            zip_source_free(source);
        }
    }
    if (archive.m_archive == nullptr) {
        archive.m_error = zipErrorText(&error);
    }
    zip_error_fini(&error);
    return archive;
}

// The null left in `other` keeps its destructor from discarding the archive a second time.
ZipArchive::ZipArchive(ZipArchive&& other) noexcept
    : m_archive(std::exchange(other.m_archive, nullptr)), m_error(std::move(other.m_error)) {}

ZipArchive::~ZipArchive() {
    if (m_archive != nullptr) {
        zip_discard(m_archive);
    }
}

std::optional<std::vector<ZipEntry>> ZipArchive::entries() {
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    if (count < 0) {
        m_error = zipErrorText(zip_get_error(m_archive));
        return std::nullopt;
    }
    std::vector<ZipEntry> entries;
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t status;
        zip_stat_init(&status);
        if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(index), 0, &status) != 0) {
            m_error = zipErrorText(zip_get_error(m_archive));
            return std::nullopt;
        }
        ZipEntry entry;
        entry.index = static_cast<std::uint64_t>(index);
        entry.name = (status.valid & ZIP_STAT_NAME) != 0 && status.name != nullptr ? status.name : "";
        // An undeclared size becomes 0, so a limit must also count the bytes as they are read.
        entry.size = (status.valid & ZIP_STAT_SIZE) != 0 ? status.size : 0;
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool ZipArchive::readEntry(std::uint64_t index, const std::function<bool(std::string_view)>& sink) {
    const OpenEntry file(zip_fopen_index(m_archive, index, 0));
    if (file.get() == nullptr) {
        m_error = zipErrorText(zip_get_error(m_archive));
        return false;
    }
    std::array<char, kChunkBytes> chunk;
    while (true) {
        const zip_int64_t read = zip_fread(file.get(), chunk.data(), chunk.size());
        if (read < 0) {
            m_error = QString::fromUtf8(zip_file_strerror(file.get()));
            return false;
        }
        // Zero bytes mark the end of the entry, so an empty one succeeds without a call to the
        // sink.
        if (read == 0) {
            return true;
        }
        if (!sink(std::string_view(chunk.data(), static_cast<std::size_t>(read)))) {
            // The empty text tells the caller that its own sink stopped the reading.
            m_error.clear();
            return false;
        }
    }
}

} // namespace kelo
