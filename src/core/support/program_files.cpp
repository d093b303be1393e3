#include "support/program_files.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kelo {

QString installedDataFolder(const QString& programFolder) {
    return QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(KELO_DATA_FROM_BIN)));
}

bool isInstalledLayout(const QString& programFolder) {
    return QFileInfo(installedDataFolder(programFolder)).isDir();
}

QString findProgramFile(const QString& fileName, const QString& currentFolder, const QString& programFolder) {
    const QString firstPlace = QDir(currentFolder).filePath(fileName);
    for (const QString& place : {firstPlace, QDir(programFolder).filePath(fileName),
                                 QDir(installedDataFolder(programFolder)).filePath(fileName)}) {
        if (QFileInfo(place).isFile()) {
            return place;
        }
    }
    return firstPlace;
}

// Named like the package and the menu entry rather than after the application name Qt holds, which is the
// title shown in the boxes.
QString userDataFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("kelomira"));
}

} // namespace kelo
