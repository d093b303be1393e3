#pragma once

#include <QStringList>

#include <functional>

namespace kelo::app {

// Runs `road` with the program's arguments inside a QApplication that is given only the program's name.
// Qt would otherwise take its own options (-reverse, -style, -stylesheet, -platform, ...) out of the
// user's arguments and act on them; the platform still comes from QT_QPA_PLATFORM.
int runWithOwnArguments(int argc, char* argv[], const std::function<int(const QStringList&)>& road);

} // namespace kelo::app
