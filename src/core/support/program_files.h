#pragma once

#include <QString>

namespace kelo {

// The folder where a standard install keeps the program's own files (splash picture, sample lists),
// found from the executable's folder, so that an unpacked or relocated install finds them too.
QString installedDataFolder(const QString& programFolder);

// A standard install has its data folder beside its bin folder; a portable folder has none.
bool isInstalledLayout(const QString& programFolder);

// One of the program's own files: in the current folder, else beside the executable, else in the installed
// data folder. When it is in none of them, the current folder's path, so that the failure names the
// place looked at first.
QString findProgramFile(const QString& fileName, const QString& currentFolder, const QString& programFolder);

// The user's own data folder for Kelomira, e.g. ~/.local/share/kelomira; it may not exist yet.
QString userDataFolder();

} // namespace kelo
