#pragma once

#include <QString>

namespace kelo {

// Where the progress file lives. A file already beside the executable is used, whatever else holds, so a
// portable folder keeps its progress. Without one, a portable folder that the user may write gets a new
// one; a standard install, or a folder the user may not write, keeps progress in the user's data folder,
// which the first save creates.
QString chooseProgressFile(const QString& programFolder, const QString& userDataFolder,
                           const QString& fileName);

} // namespace kelo
