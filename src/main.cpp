#include "application.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    return kelo::app::runKelomira(QApplication::arguments().mid(1));
}
