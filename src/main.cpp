#include "application.h"
#include "command_line.h"

#include <QGuiApplication>

int main(int argc, char* argv[]) {
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("kelomira"));
    return kelo::app::runWithOwnArguments(argc, argv, kelo::app::runKelomira);
}
