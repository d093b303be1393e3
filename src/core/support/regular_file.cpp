/*
 * Opens, checks and writes files so that each failure surfaces as an IoError with a reason. On
 * Unix the kind of file is taken from its mode bits, and opens do not wait; elsewhere QFileInfo
 * tells the kind before QFile opens the path. Writing has two parts: writeAll loops until the
 * bytes are stored, and replaceFile runs it on a QSaveFile, which takes the target's place only on
 * commit.
 */
#include "support/regular_file.h"

#include "support/io_error.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#endif

namespace kelo {
namespace {

QString onlyRegularFiles(const QString& kind) {
    return kind + QCoreApplication::translate("kelo::RegularFile", "; открыть можно только обычный файл");
}

#ifdef Q_OS_UNIX

QString notRegularText(mode_t mode) {
    if (S_ISDIR(mode)) {
        return onlyRegularFiles(QCoreApplication::translate("kelo::RegularFile", "это папка"));
    }
    if (S_ISFIFO(mode)) {
        return onlyRegularFiles(QCoreApplication::translate("kelo::RegularFile", "это именованный канал"));
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return onlyRegularFiles(QCoreApplication::translate("kelo::RegularFile", "это устройство"));
    }
    return onlyRegularFiles(QCoreApplication::translate("kelo::RegularFile", "это не обычный файл"));
}

// Takes the error code as a value, so callers must pass errno before another call can change it.
[[noreturn]] void throwSystemError(const QString& path, int code) {
    throw IoError(path, qt_error_string(code));
}

// Closes the descriptor on every way out until a QFile takes it over.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

#endif

} // namespace

#ifdef Q_OS_UNIX

void openRegularFile(QFile& file, const QString& path) {
    // O_NONBLOCK lets the open of a pipe without a writer return at once, so that its kind can be
    // checked next.
    Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        throwSystemError(path, errno);
    }
    struct stat status {};
    // Asks about the open descriptor rather than the path, so the answer holds for the very file
    // that will be read, even if the path is replaced meanwhile.
    if (::fstat(fd.get(), &status) != 0) {
        throwSystemError(path, errno);
    }
    if (!S_ISREG(status.st_mode)) {
        throw IoError(path, notRegularText(status.st_mode));
    }
    // The flag was needed only for the open; the other flags are read first and kept, and the
    // reader gets an ordinary descriptor.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        throwSystemError(path, errno);
    }
    if (!file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        throw IoError(path, file.errorString());
    }
    // With AutoCloseHandle the QFile now closes the descriptor. Letting go only after a successful
    // open means a failed one is still closed here, and a successful one is not closed twice.
    fd.release();
}

void requireWritableRegularFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        // Nothing at the path is acceptable, as the file may yet be created; other failures of
        // stat are reported.
        if (errno == ENOENT) {
            return;
        }
        throwSystemError(path, errno);
    }
    if (!S_ISREG(status.st_mode)) {
        throw IoError(path, notRegularText(status.st_mode));
    }
    // Opened only to let the system judge the permission: without O_TRUNC or O_CREAT the contents
    // stay as they are and no file appears.
    const Descriptor fd(::open(name.constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        throwSystemError(path, errno);
    }
}

#else

void openRegularFile(QFile& file, const QString& path) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        throw IoError(
            path, onlyRegularFiles(QCoreApplication::translate("kelo::RegularFile", "это не обычный файл")));
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw IoError(path, file.errorString());
    }
}

void requireWritableRegularFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return;
    }
    if (!info.isFile()) {
        throw IoError(
            path, onlyRegularFiles(QCoreApplication::translate("kelo::RegularFile", "это не обычный файл")));
    }
    QFile existing(path);
    if (!existing.open(QIODevice::WriteOnly | QIODevice::Append)) {
        throw IoError(path, existing.errorString());
    }
}

#endif

void writeAll(QFileDevice& file, const char* data, qint64 size) {
    while (size > 0) {
        const qint64 written = file.write(data, size);
        // Zero counts as a failure too, since a write that makes no progress would repeat this
        // loop forever.
        if (written <= 0) {
            throw IoError(file.fileName(), file.errorString());
        }
        data += written;
        size -= written;
    }
}

void replaceFile(const QString& path, std::string_view bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw IoError(path, file.errorString());
    }
    // If this throws, the QSaveFile is destroyed without a commit, which discards the new bytes
    // and keeps the old file.
    writeAll(file, bytes.data(), static_cast<qint64>(bytes.size()));
    if (!file.commit()) {
        throw IoError(path, file.errorString());
    }
}

} // namespace kelo
