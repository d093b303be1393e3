#pragma once

#include "core/curve_mask.h"
#include "core/options.h"
#include "core/progress_store.h"

#include <QDialog>
#include <QImage>

class QKeyEvent;
class QMouseEvent;
class QPainter;
class QPaintEvent;

namespace kelo::app {

// The progress chart: the open list's scores as an antialiased curve under a grid, in a borderless
// black window. A click closes it.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(const Options& options, QWidget* parent = nullptr);
    // Copies the record (when there is one) and shows the chart modally; without a record the previous
    // copy is shown again.
    void ShowChart(const tProgress* current);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void FormClick();
    void FormPaint(QPainter& canvas);
    void DrawChart(QPainter& canvas);
    void DrawTexts(QPainter& canvas, const ChartLayout& layout);
    void CenterOnMainWindow();

    const Options& m_options;
    ChartModel m_chart;
    ChartPlot m_plot;
    QImage m_plotImage;
};

} // namespace kelo::app
