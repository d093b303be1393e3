/*
 * Converts between dates, moments and Julian day numbers; a moment is moved to local time before
 * its day is taken, while wallMs stays independent of the zone.
 */
#include "review/review_day.h"

namespace kelo {

Day dayOf(const QDate& date) {
    return date.toJulianDay();
}

Day dayOf(const QDateTime& moment) {
    return dayOf(moment.toLocalTime().date());
}

QDate dateOf(Day day) {
    return QDate::fromJulianDay(day);
}

ReviewTime reviewTimeOf(const QDateTime& moment) {
    return {.day = dayOf(moment), .wallMs = moment.toMSecsSinceEpoch()};
}

ReviewTime SystemReviewClock::now() {
    return reviewTimeOf(QDateTime::currentDateTime());
}

} // namespace kelo
