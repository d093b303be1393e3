#include "chart_window.h"

#include "window_look.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace kelo::app {

namespace {

constexpr int kClientWidth = 300;
constexpr int kClientHeight = 180;
constexpr int kFormFontPixels = 11;  // 8 points
constexpr int kChartFontPixels = 13; // 10 points

// A move-to/line-to line of the grid: one pixel wide, its end point left out. The grid has only level
// and upright lines.
void drawGridLine(QPainter& canvas, const ChartLine& line) {
    const ChartPoint& from = line.from;
    const ChartPoint& to = line.to;
    if (from.Y == to.Y) {
        const int left = to.X >= from.X ? from.X : to.X + 1;
        canvas.fillRect(QRect(left, from.Y, std::abs(to.X - from.X), 1), Qt::white);
    } else if (from.X == to.X) {
        const int top = to.Y >= from.Y ? from.Y : to.Y + 1;
        canvas.fillRect(QRect(from.X, top, 1, std::abs(to.Y - from.Y)), Qt::white);
    }
}

// Text whose top-left corner stands at the point, as the canvas places text.
void textOut(QPainter& canvas, const ChartPoint& at, const QString& text) {
    canvas.drawText(QPoint(at.X, at.Y + canvas.fontMetrics().ascent()), text);
}

} // namespace

ChartWindow::ChartWindow(const Options& options, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_options(options),
      m_plotImage(kMaskColumns, kMaskRows, QImage::Format_RGB32) {
    setObjectName(QStringLiteral("chartWindow"));
    setFont(designedFont(kFormFontPixels));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    setFixedSize(kClientWidth, kClientHeight);
    // The chart is painted, so a screen reader learns what it is from its name.
    setAccessibleName(captions().title);
}

ChartWindow::Captions ChartWindow::captions() {
    return {tr("График успеваемости"), tr("Тренировка"), tr("Тест")};
}

void ChartWindow::showChart(const ProgressRecord* current) {
    if (current != nullptr) {
        m_chart.setChartProgress(*current);
    }
    centerOnMainWindow();
    exec();
}

void ChartWindow::centerOnMainWindow() {
    if (QWidget* main = parentWidget()) {
        const QRect mainFrame = main->frameGeometry();
        move(mainFrame.x() + (mainFrame.width() - width()) / 2,
             mainFrame.y() + (mainFrame.height() - height()) / 2);
    }
}

void ChartWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        closeOnClick();
    }
}

// A click is the chart's only command: the dialog's own Escape must not close it.
void ChartWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ChartWindow::closeOnClick() {
    close();
}

void ChartWindow::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    paintWindow(canvas);
}

void ChartWindow::paintWindow(QPainter& canvas) {
    m_chart.setSteps(kChartStepX, kChartStepY);
    m_chart.buildCurveMask();
    drawChart(canvas);
}

void ChartWindow::drawChart(QPainter& canvas) {
    m_chart.drawPlot(m_options.examAfter, m_plot);
    for (int y = 0; y < kMaskRows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_plotImage.scanLine(y));
        for (int x = 0; x < m_plot.columns; ++x) {
            const RgbColor pixel = m_plot.pixel(x, y);
            line[x] = qRgb(pixel.red, pixel.green, pixel.blue);
        }
    }
    const ChartLayout layout =
        layoutChart(m_chart.stepX(), m_chart.stepY(), width(), height(), m_options.examAfter);
    // An empty source rectangle would stand for the whole image. On a dense screen each plotted pixel fills
    // its device pixels unsmoothed, so the antialiasing stays the plot's own.
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (m_plot.columns > 0) {
        canvas.drawImage(QPoint(0, layout.plotTop), m_plotImage, QRect(0, 0, m_plot.columns, kMaskRows));
    }

    drawTexts(canvas, layout);
    for (const ChartLine& line : layout.grid) {
        drawGridLine(canvas, line);
    }
}

void ChartWindow::drawTexts(QPainter& canvas, const ChartLayout& layout) {
    canvas.setFont(designedFont(kChartFontPixels));
    canvas.setPen(Qt::white);
    canvas.setBackgroundMode(Qt::TransparentMode);
    const Captions texts = captions();
    textOut(canvas, layout.title, texts.title);
    textOut(canvas, layout.training, texts.training);
    textOut(canvas, layout.exam, texts.exam);
}

} // namespace kelo::app
