#include "app/about_window.h"

namespace kelo::app {

TForm2::TForm2(Dialogs&, QWidget* parent) : QDialog(parent) {}

} // namespace kelo::app
