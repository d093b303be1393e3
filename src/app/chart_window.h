#pragma once

#include "chart/curve_mask.h"
#include "session/options.h"
#include "progress/progress_store.h"

#include <QDialog>
#include <QImage>

class QKeyEvent;
class QMouseEvent;
class QPainter;
class QPaintEvent;

namespace kelo::app {

// The progress chart: the open list's scores as an antialiased curve under a grid, in a borderless
// black window. A click closes it.
class ChartWindow : public QDialog {
    Q_OBJECT
public:
    explicit ChartWindow(const Options& options, QWidget* parent = nullptr);
    // Copies the record (when there is one) and shows the chart modally; without a record the previous
    // copy is shown again.
    void showChart(const ProgressRecord* current);

    // The texts painted on the chart: its title and the names of the two kinds of lesson.
    struct Captions {
        QString title;
        QString training;
        QString exam;
    };
    static Captions captions();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void closeOnClick();
    void paintWindow(QPainter& canvas);
    void drawChart(QPainter& canvas);
    void drawTexts(QPainter& canvas, const ChartLayout& layout);
    void centerOnMainWindow();

    const Options& m_options;
    ChartModel m_chart;
    ChartPlot m_plot;
    QImage m_plotImage;
};

} // namespace kelo::app
