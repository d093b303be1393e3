#include "app/chart_window.h"

namespace kelo::app {

TForm3::TForm3(const Options& options, QWidget* parent) : QDialog(parent), m_options(options) {}

void TForm3::ShowChart(const tProgress*) {}

} // namespace kelo::app
