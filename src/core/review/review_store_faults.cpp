/*
 * Turns failures of the review store into a ReviewStoreError that pairs a fault kind with a
 * translated sentence for the user. A fault that is already known goes through fail(), which
 * throws. A SqliteError goes through reviewStoreError(), which sorts it into a fault and returns
 * the exception for the caller to throw. Both paths take their wording from reasonText(), so a
 * fault reads the same whichever way it arose.
 */
#include "review/review_store_faults.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelo {

namespace {

QString reasonText(ReviewFault fault, const QString& detail) {
    switch (fault) {
    case ReviewFault::FolderNotWritable:
        return QCoreApplication::translate("kelo::ReviewStore", "файл повторений нельзя записать (%1)")
            .arg(detail);
    case ReviewFault::NotAFile:
        return QCoreApplication::translate("kelo::ReviewStore",
                                           "на месте файла повторений стоит не файл, а папка или устройство");
    case ReviewFault::Damaged:
        return QCoreApplication::translate(
                   "kelo::ReviewStore", "файл повторений повреждён или это не файл повторений Kelomira (%1); "
                                        "он оставлен как есть")
            .arg(detail);
    case ReviewFault::NewerVersion:
        return QCoreApplication::translate(
                   "kelo::ReviewStore",
                   "файл повторений записан более новой версией Kelomira (%1); он оставлен как есть")
            .arg(detail);
    case ReviewFault::Locked:
        return QCoreApplication::translate("kelo::ReviewStore",
                                           "файл повторений занят другой запущенной копией Kelomira (%1)")
            .arg(detail);
    }
    // The switch has no default, so a compiler that checks enum switches can point out a fault
    // added without a sentence. A value outside the listed cases ends here and shows the bare
    // detail.
    return detail;
}

// A file step that failed for want of the right or the room to write, not for what the file holds.
bool refusesWrites(int systemErrno) {
    switch (systemErrno) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return true;
    default:
        return false;
    }
}

ReviewFault faultOf(const SqliteError& error, ReviewFault otherwise) {
    // SQLITE_IOERR covers failed reads as well as refused writes, so the system's error number
    // decides first. With ENOSPC the result is FolderNotWritable; with EIO the switch finds no
    // case and the caller's `otherwise` comes back.
    if (error.primaryCode() == SQLITE_IOERR && refusesWrites(error.systemErrno())) {
        return ReviewFault::FolderNotWritable;
    }
    switch (error.primaryCode()) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ReviewFault::Locked;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return ReviewFault::Damaged;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_FULL:
        return ReviewFault::FolderNotWritable;
    default:
        return otherwise;
    }
}

} // namespace

namespace store {

[[noreturn]] void fail(const QString& path, ReviewFault fault, const QString& detail) {
    throw ReviewStoreError(path, fault, reasonText(fault, detail));
}

QString systemText(int systemErrno) {
    return QString::fromLocal8Bit(std::strerror(systemErrno));
}

QString writeRefusal(const QString& path, int systemErrno) {
    if (systemErrno != 0) {
        return systemText(systemErrno);
    }
    // Without O_CREAT the probe leaves no new file behind: a missing one gives the text for
    // ENOENT. O_NONBLOCK keeps the open from waiting on a device.
    const int file = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        return systemText(errno);
    }
    ::close(file);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // Creating the journal takes both write and search rights on the folder. AT_EACCESS tests the
    // effective user, the one a real open is judged by.
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        return systemText(errno);
    }
    return {};
}

} // namespace store

ReviewStoreError::ReviewStoreError(const QString& path, ReviewFault fault, const QString& reason)
    : IoError(path, reason), m_fault(fault) {}

ReviewStoreError reviewStoreError(const QString& path, const SqliteError& error, ReviewFault otherwise) {
    const ReviewFault fault = faultOf(error, otherwise);
    QString detail = error.systemText();
    if (fault == ReviewFault::FolderNotWritable) {
        const QString refusal = store::writeRefusal(path, error.systemErrno());
        // When the probe finds no obstacle, SQLite's own text stays as the detail, so the sentence
        // does not end in empty brackets.
        detail = refusal.isEmpty() ? detail : refusal;
    }
    return ReviewStoreError(path, fault, reasonText(fault, detail));
}

} // namespace kelo
