/*
 * Shows a review forecast as a bar plot with lines of text around it. setForecast hands the daily
 * counts to the plot and derives both labels from the same forecast, so bars and texts always
 * match. showForecast does this before it starts the modal loop, since exec() returns only once
 * the window closes.
 */
#include "forecast_window.h"

#include "chart/forecast_geometry.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelo::app {
namespace {

constexpr QSize kPlotSize(420, 160);

} // namespace

ForecastPlot::ForecastPlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("forecastPlot"));
    setFixedSize(kPlotSize);
    setAccessibleName(tr("Повторения по дням"));
}

void ForecastPlot::setCounts(std::vector<std::int64_t> dueByDay) {
    m_counts = std::move(dueByDay);
    update();
}

QColor ForecastPlot::barColor() {
    return QColor(0, 128, 0);
}

void ForecastPlot::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    canvas.fillRect(rect(), Qt::white);
    // The bars are laid out anew at each paint from the stored counts, so setCounts only has to
    // store them and ask for a repaint.
    for (const QRect& bar : forecastBars(m_counts, size()).bars) {
        canvas.fillRect(bar, barColor());
    }
}

ForecastWindow::ForecastWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("forecastWindow"));
    setWindowTitle(tr("Прогноз повторений"));
    auto* layout = new QVBoxLayout(this);
    m_today = new QLabel(this);
    m_today->setObjectName(QStringLiteral("dueToday"));
    m_plot = new ForecastPlot(this);
    m_nextReview = new QLabel(this);
    m_nextReview->setObjectName(QStringLiteral("nextReview"));
    auto* caption =
        new QLabel(tr("Повторения на %n дней вперёд, сегодня слева", nullptr, kForecastDays), this);
    caption->setObjectName(QStringLiteral("forecastCaption"));
    layout->addWidget(caption);
    layout->addWidget(m_plot);
    layout->addWidget(m_today);
    layout->addWidget(m_nextReview);
    // Ties the window to its layout's size hint: it follows the labels when their texts change
    // length, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ForecastWindow::setForecast(const ReviewForecast& forecast, Day today) {
    m_plot->setCounts(forecast.dueByDay);
    // The first entry is today's count; an empty forecast reads as 0, since front() on an empty
    // vector is undefined.
    const std::int64_t dueNow = forecast.dueByDay.empty() ? 0 : forecast.dueByDay.front();
    m_today->setText(tr("К повторению сегодня: %n", nullptr, static_cast<int>(dueNow)));
    m_nextReview->setText(nextReviewText(forecast, today));
}

void ForecastWindow::showForecast(const ReviewForecast& forecast, Day today) {
    setForecast(forecast, today);
    exec();
}

// A free function has no tr() of its own, so it borrows the window's and its texts share that
// translation context.
QString nextReviewText(const ReviewForecast& forecast, Day today) {
    if (!forecast.nextReviewDay) {
        return ForecastWindow::tr("Повторять пока нечего");
    }
    // An overdue day also reads as today: with today at 103, a next review on day 100 or 103 gives
    // «сегодня», and 104 gives a date.
    if (*forecast.nextReviewDay <= today) {
        return ForecastWindow::tr("Следующее повторение: сегодня");
    }
    return ForecastWindow::tr("Следующее повторение: %1")
        .arg(dateOf(*forecast.nextReviewDay).toString(QStringLiteral("dd.MM.yyyy")));
}

} // namespace kelo::app
