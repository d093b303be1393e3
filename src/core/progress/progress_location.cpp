#include "progress/progress_location.h"

#include "support/program_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace kelo {
namespace {

// Asked of the kernel with the effective user's rights, so that read-only mounts and access lists count
// as they would for the save.
bool userMayWriteFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    return QFileInfo(folder).isDir() && ::faccessat(AT_FDCWD, path.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

} // namespace

QString chooseProgressFile(const QString& programFolder, const QString& userDataFolder,
                           const QString& fileName) {
    const QString beside = QDir(programFolder).filePath(fileName);
    if (QFileInfo(beside).isFile()) {
        return beside;
    }
    // An administrator who starts an installed program must not leave progress in the bin folder.
    if (!isInstalledLayout(programFolder) && userMayWriteFolder(programFolder)) {
        return beside;
    }
    return QDir(userDataFolder).filePath(fileName);
}

} // namespace kelo
