#pragma once

#include "review/review_day.h"
#include "review/review_store.h"

#include <QDialog>

class QLabel;

namespace kelo::app {

// The bars of the forecast: one a day, today first, in proportion to the reviews due that day.
class ForecastPlot : public QWidget {
    Q_OBJECT
public:
    explicit ForecastPlot(QWidget* parent = nullptr);
    void setCounts(std::vector<std::int64_t> dueByDay);
    const std::vector<std::int64_t>& counts() const { return m_counts; }

    static QColor barColor();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::int64_t> m_counts;
};

// The reviews due on each of the next days and the date of the next review, in a window of its own.
class ForecastWindow : public QDialog {
    Q_OBJECT
public:
    explicit ForecastWindow(QWidget* parent = nullptr);
    // Fills the window from the forecast and shows it modally.
    void showForecast(const ReviewForecast& forecast, Day today);
    // Fills the window without showing it.
    void setForecast(const ReviewForecast& forecast, Day today);

    ForecastPlot& plot() { return *m_plot; }

private:
    ForecastPlot* m_plot = nullptr;
    QLabel* m_nextReview = nullptr;
    QLabel* m_today = nullptr;
};

// «Следующее повторение: 20.12.2026», «Следующее повторение: сегодня» or «Повторять пока нечего».
QString nextReviewText(const ReviewForecast& forecast, Day today);

} // namespace kelo::app
