/*
 * Binds libzip at run time and uses it to list and unpack zip archives. The first call to libzip()
 * fills a table of function pointers that the rest of the code calls through. Both factories look
 * at its failure text before anything else, so a ZipArchive that exists implies bound pointers.
 * From there entries() gives the indices that readEntry() takes, and readEntry() pushes unpacked
 * chunks to a sink. What libzip rejects comes back as an ImportFault whose text is copied out of
 * libzip's error objects.
 */
#include "interchange/zip_archive.h"

#include "support/io_error.h"

#include <QCoreApplication>
#include <QFile>

#include <zip.h>

#include <cerrno>
#include <cstring>

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <initializer_list>
#include <utility>

namespace kelo {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

// libzip is loaded with the first package rather than with the program: it brings libcrypto and libbz2,
// whose loading every start would pay for.
#define KELO_LIBZIP_FUNCTIONS(X)                                                                             \
    X(zip_discard)                                                                                           \
    X(zip_error_fini)                                                                                        \
    X(zip_error_init)                                                                                        \
    X(zip_error_init_with_code)                                                                              \
    X(zip_error_strerror)                                                                                    \
    X(zip_fclose) X(zip_fdopen) X(zip_file_strerror) X(zip_fopen_index) X(zip_fread) X(zip_get_error)        \
        X(zip_get_num_entries) X(zip_open_from_source) X(zip_source_buffer_create) X(zip_source_free)        \
            X(zip_stat_index) X(zip_stat_init)

struct LibZip {
// The pointer type is taken from the declaration in zip.h, so a signature cannot drift from the
// header; decltype does not evaluate its operand, so no link-time reference to libzip arises.
#define KELO_LIBZIP_MEMBER(name) decltype(&::name) name = nullptr;
    KELO_LIBZIP_FUNCTIONS(KELO_LIBZIP_MEMBER)
#undef KELO_LIBZIP_MEMBER
    // Why it could not be loaded; empty when every function is there.
    QString failure;
};

LibZip loadLibZip() {
    LibZip lib;
    void* handle = nullptr;
    for (const char* name : {"libzip.so.4", "libzip.so.5", "libzip.so"}) {
        // RTLD_NOW makes unresolved symbols fail here, where the next name can still be tried,
        // instead of at a later call. RTLD_LOCAL keeps libzip's symbols out of the lookup of
        // libraries loaded afterwards.
        handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle != nullptr) {
            break;
        }
    }
    if (handle == nullptr) {
        // dlerror() describes the latest failure, so the message is about the last name in the
        // list.
        lib.failure = QCoreApplication::translate("kelo::ZipArchive", "не загружается библиотека libzip: %1")
                          .arg(QString::fromLocal8Bit(::dlerror()));
        return lib;
    }
    // Holds the first name that did not resolve; binding goes on after it, but the message names
    // just that one.
    const char* missing = nullptr;
#define KELO_LIBZIP_BIND(name)                                                                               \
    lib.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name));                                  \
    if (lib.name == nullptr && missing == nullptr) {                                                         \
        missing = #name;                                                                                     \
    }
    KELO_LIBZIP_FUNCTIONS(KELO_LIBZIP_BIND)
#undef KELO_LIBZIP_BIND
    if (missing != nullptr) {
        lib.failure = QCoreApplication::translate("kelo::ZipArchive", "в библиотеке libzip нет функции %1")
                          .arg(QLatin1String(missing));
    }
    return lib;
}

// The static is initialised once, even with several threads calling, and a failed load is
// remembered rather than retried. After a failure pointers may be null, so check `failure` before
// calling through them.
const LibZip& libzip() {
    static const LibZip lib = loadLibZip();
    return lib;
}

QString zipErrorText(int code) {
    zip_error_t error;
    libzip().zip_error_init_with_code(&error, code);
    // The text belongs to the error object, so it is copied into the QString before zip_error_fini
    // releases it.
    QString text = QString::fromUtf8(libzip().zip_error_strerror(&error));
    libzip().zip_error_fini(&error);
    return text;
}

// For an error owned by someone else, such as the one zip_get_error returns from inside the
// archive; it is therefore not finalised here.
QString zipErrorText(zip_error_t* error) {
    return QString::fromUtf8(libzip().zip_error_strerror(error));
}

// Closes an entry opened for reading on every way out.
class OpenEntry {
public:
    explicit OpenEntry(zip_file_t* file) : m_file(file) {}
    ~OpenEntry() {
        if (m_file != nullptr) {
            libzip().zip_fclose(m_file);
        }
    }
    OpenEntry(const OpenEntry&) = delete;
    OpenEntry& operator=(const OpenEntry&) = delete;
    zip_file_t* get() const { return m_file; }

private:
    zip_file_t* m_file;
};

} // namespace

ImportFault zipFault(const QString& reason) {
    return ImportFault{reason, {}};
}

Result<ZipArchive, ImportFault> ZipArchive::fromFile(const QFile& file) {
    if (!libzip().failure.isEmpty()) {
        return zipFault(libzip().failure);
    }
    // libzip closes the descriptor it is given together with the archive. Handing it a duplicate
    // leaves the QFile's own descriptor open.
    const int own = ::dup(file.handle());
    if (own < 0) {
        throw IoError(file.fileName(), QString::fromLocal8Bit(std::strerror(errno)));
    }
    int code = 0;
    // ZIP_CHECKCONS adds consistency checks on the archive's structure, so an inconsistent one is
    // refused at opening.
    zip* archive = libzip().zip_fdopen(own, ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive == nullptr) {
        ::close(own);
        return zipFault(zipErrorText(code));
    }
    return ZipArchive(archive);
}

Result<ZipArchive, ImportFault> ZipArchive::fromMemory(std::string_view bytes) {
    if (!libzip().failure.isEmpty()) {
        return zipFault(libzip().failure);
    }
    zip_error_t error;
    libzip().zip_error_init(&error);
    zip* archive = nullptr;
    // The 0 tells libzip not to free the buffer, which stays the caller's.
    zip_source_t* source = libzip().zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source != nullptr) {
        archive = libzip().zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (archive == nullptr) {
            // A successful open takes over the source; after a failed one it still belongs to this
            // function and would leak.
            libzip().zip_source_free(source);
        }
    }
    // A failed source and a failed open both leave `archive` null and their reason in `error`,
    // which has to be read before it is finalised below.
    const QString reason = archive == nullptr ? zipErrorText(&error) : QString();
    libzip().zip_error_fini(&error);
    if (archive == nullptr) {
        return zipFault(reason);
    }
    return ZipArchive(archive);
}

// Leaving null behind makes the destructor of the moved-from object skip zip_discard, so the
// archive is released once.
ZipArchive::ZipArchive(ZipArchive&& other) noexcept : m_archive(std::exchange(other.m_archive, nullptr)) {}

ZipArchive::~ZipArchive() {
    if (m_archive != nullptr) {
        libzip().zip_discard(m_archive);
    }
}

// One entry that cannot be described fails the whole listing; no partial list is returned. Entries
// with the same name stay separate, told apart by their index.
Result<std::vector<ZipEntry>, ImportFault> ZipArchive::entries() {
    const zip_int64_t count = libzip().zip_get_num_entries(m_archive, 0);
    if (count < 0) {
        return zipFault(zipErrorText(libzip().zip_get_error(m_archive)));
    }
    std::vector<ZipEntry> entries;
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t status;
        libzip().zip_stat_init(&status);
        if (libzip().zip_stat_index(m_archive, static_cast<zip_uint64_t>(index), 0, &status) != 0) {
            return zipFault(zipErrorText(libzip().zip_get_error(m_archive)));
        }
        ZipEntry entry;
        entry.index = static_cast<std::uint64_t>(index);
        // A field of `status` counts only when its bit in `valid` is set; otherwise the name
        // becomes empty and the size 0. The name is copied, so it outlives the archive.
        entry.name = (status.valid & ZIP_STAT_NAME) != 0 && status.name != nullptr ? status.name : "";
        entry.size = (status.valid & ZIP_STAT_SIZE) != 0 ? status.size : 0;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<ImportFault> ZipArchive::readEntry(std::uint64_t index,
                                                 const std::function<bool(std::string_view)>& sink) {
    // Built before the null check because OpenEntry accepts null and then closes nothing.
    const OpenEntry file(libzip().zip_fopen_index(m_archive, index, 0));
    if (file.get() == nullptr) {
        return zipFault(zipErrorText(libzip().zip_get_error(m_archive)));
    }
    std::array<char, kChunkBytes> chunk;
    while (true) {
        // Each read overwrites the buffer, so the view given to the sink is good only during that
        // call. With full reads, an entry of 150000 bytes arrives as 65536, 65536 and 18928.
        const zip_int64_t read = libzip().zip_fread(file.get(), chunk.data(), chunk.size());
        if (read < 0) {
            // The sink may already have taken earlier chunks when this fault is returned.
            return zipFault(QString::fromUtf8(libzip().zip_file_strerror(file.get())));
        }
        // The end is tested first, so the sink gets no empty chunk. Both the end and a refusal by
        // the sink return nullopt; a caller that needs the difference must note it in its sink.
        if (read == 0 || !sink(std::string_view(chunk.data(), static_cast<std::size_t>(read)))) {
            return std::nullopt;
        }
    }
}

} // namespace kelo
