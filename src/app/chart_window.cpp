#include "app/chart_window.h"

#include "app/window_look.h"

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
void DrawGridLine(QPainter& canvas, const ChartLine& line) {
    const ChartPoint& from = line.From;
    const ChartPoint& to = line.To;
    if (from.Y == to.Y) {
        const int left = to.X >= from.X ? from.X : to.X + 1;
        canvas.fillRect(QRect(left, from.Y, std::abs(to.X - from.X), 1), Qt::white);
    } else if (from.X == to.X) {
        const int top = to.Y >= from.Y ? from.Y : to.Y + 1;
        canvas.fillRect(QRect(from.X, top, 1, std::abs(to.Y - from.Y)), Qt::white);
    }
}

// Text whose top-left corner stands at the point, as the canvas places text.
void TextOut(QPainter& canvas, const ChartPoint& at, const QString& text) {
    canvas.drawText(QPoint(at.X, at.Y + canvas.fontMetrics().ascent()), text);
}

} // namespace

TForm3::TForm3(const Options& options, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_options(options),
      m_plotImage(kMaskColumns, kMaskRows, QImage::Format_RGB32) {
    setObjectName(QStringLiteral("Form3"));
    setFont(DesignedFont(kFormFontPixels));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    FormCreate();
}

void TForm3::FormCreate() {
    setFixedSize(kClientWidth, kClientHeight);
}

void TForm3::ShowChart(const tProgress* current) {
    if (current != nullptr) {
        m_chart.SetChartProgress(*current);
    }
    CenterOnMainWindow();
    exec();
}

void TForm3::CenterOnMainWindow() {
    if (QWidget* main = parentWidget()) {
        const QRect mainFrame = main->frameGeometry();
        move(mainFrame.x() + (mainFrame.width() - width()) / 2,
             mainFrame.y() + (mainFrame.height() - height()) / 2);
    }
}

void TForm3::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        FormClick();
    }
}

// A click is the chart's only command: the dialog's own Escape must not close it.
void TForm3::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm3::FormClick() {
    close();
}

void TForm3::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    FormPaint(canvas);
}

void TForm3::FormPaint(QPainter& canvas) {
    m_chart.SetSteps(kChartStepX, kChartStepY);
    m_chart.BuildCurveMask();
    DrawChart(canvas);
}

void TForm3::DrawChart(QPainter& canvas) {
    m_chart.DrawPlot(m_options.ExamAfter, m_plot);
    for (int y = 0; y < kMaskRows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_plotImage.scanLine(y));
        for (int x = 0; x < m_plot.Columns; ++x) {
            const RgbColor pixel = m_plot.Pixel(x, y);
            line[x] = qRgb(pixel.Red, pixel.Green, pixel.Blue);
        }
    }
    const ChartLayout layout =
        LayoutChart(m_chart.StepX(), m_chart.StepY(), width(), height(), m_options.ExamAfter);
    // An empty source rectangle would stand for the whole image.
    if (m_plot.Columns > 0) {
        canvas.drawImage(QPoint(0, layout.PlotTop), m_plotImage, QRect(0, 0, m_plot.Columns, kMaskRows));
    }

    DrawTexts(canvas, layout);
    for (const ChartLine& line : layout.Grid) {
        DrawGridLine(canvas, line);
    }
}

void TForm3::DrawTexts(QPainter& canvas, const ChartLayout& layout) {
    canvas.setFont(DesignedFont(kChartFontPixels));
    canvas.setPen(Qt::white);
    canvas.setBackgroundMode(Qt::TransparentMode);
    TextOut(canvas, layout.Title, QStringLiteral("График успеваемости"));
    TextOut(canvas, layout.Training, QStringLiteral("Тренировка"));
    TextOut(canvas, layout.Exam, QStringLiteral("Тест"));
}

} // namespace kelo::app
