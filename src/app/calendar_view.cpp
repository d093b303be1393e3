/*
 * Paints a year of review counts as a grid of day squares and answers hover with a tooltip for the
 * day under the pointer. Figures and today's date arrive together through setCalendar, and
 * painting and hit testing both derive their geometry from them through squareOf, so the two
 * cannot disagree. The pitch of the grid is recomputed from the widget's size whenever it is
 * needed, so nothing has to be refreshed after a resize.
 */
#include "calendar_view.h"

#include "statistics/statistics_texts.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace kelo::app {
namespace {

// The smallest square and the gap between squares; the squares grow with the page.
constexpr int kSquare = 12;
constexpr int kGap = 2;
// Pitch from one square's edge to the next, gap included; step() never goes below it.
constexpr int kStep = kSquare + kGap;
constexpr int kMonthRowHeight = 16;
constexpr int kMargin = 4;
// The colour-blind-safe blue of the charts; a shade mixes it with the window's ground.
const QColor kReviewBlue(0, 114, 178);

// Blends each channel linearly: share 0 gives `from`, 1 gives `to`, and 0.1 moves a tenth of the
// way.
QColor mixed(const QColor& from, const QColor& to, double share) {
    return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * share),
                            static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * share),
                            static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * share));
}

} // namespace

CalendarView::CalendarView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("calendar"));
    setMouseTracking(true);
    setAccessibleName(tr("Повторения за год по дням"));
}

void CalendarView::setCalendar(const CalendarFigures& calendar, Day today, const QLocale& locale) {
    m_calendar = calendar;
    m_today = today;
    m_locale = locale;
    updateGeometry();
    update();
}

QSize CalendarView::sizeHint() const {
    return {2 * kMargin + kCalendarColumns * kStep, 2 * kMargin + kMonthRowHeight + kDaysInWeek * kStep};
}

// The distance from one square to the next: the year fills the widget's width, or its height where that is
// the tighter.
int CalendarView::step() const {
    // Integer division drops the remainder, so whole columns fit. With 53 columns and 7 rows, a
    // 1068 by 200 widget gives 20 across and 25 down, hence a step of 20. In a widget too small
    // for kStep the grid runs past the edge instead of shrinking.
    const int across = (width() - 2 * kMargin) / kCalendarColumns;
    const int down = (height() - 2 * kMargin - kMonthRowHeight) / kDaysInWeek;
    return std::max(kStep, std::min(across, down));
}

QRect CalendarView::squareOf(Day day) const {
    const CalendarPlace place = calendarPlace(day, m_today);
    const int each = step();
    return {kMargin + place.column * each, kMargin + kMonthRowHeight + place.row * each, each - kGap,
            each - kGap};
}

std::optional<Day> CalendarView::dayAt(QPoint point) const {
    for (std::size_t i = 0; i < m_calendar.reviews.size(); ++i) {
        const Day day = m_calendar.firstDay + static_cast<Day>(i);
        // The gap belongs to no square, so a point between two days finds none.
        if (squareOf(day).contains(point)) {
            return day;
        }
    }
    return std::nullopt;
}

QColor CalendarView::shadeColor(int shade) const {
    const QColor ground = palette().color(QPalette::Base);
    // The strongest shade must stand out from the ground, so it is lightened on a dark theme and
    // darkened on a light one.
    const bool dark = ground.lightness() < 128;
    const QColor full = dark ? kReviewBlue.lighter(170) : kReviewBlue.darker(130);
    if (shade == 0) {
        // A tenth of the text colour keeps days without reviews visible against the ground.
        return mixed(ground, palette().color(QPalette::Text), 0.1);
    }
    return mixed(ground, full, static_cast<double>(shade) / kCalendarShades);
}

void CalendarView::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    canvas.fillRect(rect(), palette().color(QPalette::Base));
    paintMonths(canvas);
    for (std::size_t i = 0; i < m_calendar.reviews.size(); ++i) {
        const Day day = m_calendar.firstDay + static_cast<Day>(i);
        // `shades` is read with the index of `reviews`, so it needs an entry for each day there.
        canvas.fillRect(squareOf(day), shadeColor(m_calendar.shades[i]));
    }
    if (!m_calendar.reviews.empty()) {
        // Drawn after all squares, because the outline reaches into the gaps and would otherwise
        // be open to overpainting.
        canvas.setPen(QPen(palette().color(QPalette::Text), 2));
        canvas.drawRect(squareOf(m_today).adjusted(-1, -1, 1, 1));
    }
}

void CalendarView::paintMonths(QPainter& canvas) {
    canvas.setPen(palette().color(QPalette::Text));
    for (const CalendarMonth& month : calendarMonths(m_today)) {
        canvas.drawText(QPoint(kMargin + month.column * step(), kMargin + kMonthRowHeight - 4),
                        m_locale.standaloneMonthName(month.month, QLocale::ShortFormat));
    }
}

bool CalendarView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QWidget::event(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    const std::optional<Day> day = dayAt(help->pos());
    if (!day) {
        QToolTip::hideText();
        // The event counts as handled even between squares; the tooltip of the day just left is
        // hidden first.
        return true;
    }
    const auto reviews =
        static_cast<int>(m_calendar.reviews[static_cast<std::size_t>(*day - m_calendar.firstDay)]);
    QToolTip::showText(help->globalPos(),
                       dayText(*day, m_locale) + QLatin1Char('\n') + tr("%n повторений", nullptr, reviews),
                       this);
    return true;
}

} // namespace kelo::app
