#pragma once

#include "core/options.h"
#include "core/progress_store.h"

#include <QDialog>

namespace kelo::app {

// The progress chart.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(const Options& options, QWidget* parent = nullptr);
    // Copies the record (when there is one) and shows the chart modally.
    void ShowChart(const tProgress* current);

private:
    const Options& m_options;
};

} // namespace kelo::app
