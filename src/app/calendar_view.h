#pragma once

#include "statistics/review_statistics.h"

#include <QLocale>
#include <QWidget>

#include <optional>

namespace kelo::app {

// The past year as 53 weeks from Monday, one square a day, darker (on a dark theme brighter) with more
// reviews and today outlined; the month names stand over the columns. A day's date and reviews show on
// hover.
class CalendarView : public QWidget {
    Q_OBJECT
public:
    explicit CalendarView(QWidget* parent = nullptr);
    void setCalendar(const CalendarFigures& calendar, Day today, const QLocale& locale);

    // The day under a point of the widget, if any.
    std::optional<Day> dayAt(QPoint point) const;
    // The square of a day, in the widget's coordinates.
    QRect squareOf(Day day) const;
    // The colour of each shade, 0 for a day without reviews.
    QColor shadeColor(int shade) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int step() const;
    void paintMonths(QPainter& canvas);

    CalendarFigures m_calendar;
    Day m_today = 0;
    QLocale m_locale;
};

} // namespace kelo::app
