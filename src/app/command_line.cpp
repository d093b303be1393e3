#include "command_line.h"

#include <QApplication>

namespace kelo::app {
namespace {

// The arguments behind the program's name, exactly as the command line gives them.
QStringList programArguments(int argc, const char* const* argv) {
    QStringList arguments;
    arguments.reserve(argc > 1 ? argc - 1 : 0);
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

} // namespace

int runWithOwnArguments(int argc, char* argv[], const std::function<int(const QStringList&)>& road) {
    const QStringList arguments = programArguments(argc, argv);
    static char emptyName[] = "";
    char* qtArgv[] = {argc > 0 ? argv[0] : emptyName, nullptr};
    // Qt keeps a reference to the count for the application's whole life.
    int qtArgc = 1;
    QApplication qtApplication(qtArgc, qtArgv);
    return road(arguments);
}

} // namespace kelo::app
