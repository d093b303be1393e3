/*
 * Turns figures into the texts shown to the user, with numbers and dates written by the caller's
 * locale and the wording taken from the translations.
 */
#include "statistics/statistics_texts.h"

#include <QCoreApplication>

namespace kelo {
namespace {

constexpr double kPercent = 100;

QString decimalText(double value, const QLocale& locale) {
    return locale.toString(value, 'f', 1);
}

} // namespace

QString percentText(double percent, const QLocale& locale) {
    return QCoreApplication::translate("kelo::Statistics", "%1 %").arg(decimalText(percent, locale));
}

QString retentionText(const RetentionCell& cell, const QLocale& locale) {
    if (cell.reviews == 0) {
        return QStringLiteral("—");
    }
    // The early return above keeps this from dividing by zero; 5 right of 6 gives 83.33, shown
    // with one decimal as 83.3.
    const double percent = kPercent * static_cast<double>(cell.right) / static_cast<double>(cell.reviews);
    return QCoreApplication::translate("kelo::Statistics", "%1 (%2 из %3)")
        .arg(percentText(percent, locale), locale.toString(cell.right), locale.toString(cell.reviews));
}

QString barSpanText(const HistogramBar& bar, const QLocale& locale) {
    // A bar without an end covers everything from its start, hence the plus sign.
    if (!bar.to) {
        return locale.toString(bar.from) + QLatin1Char('+');
    }
    return locale.toString(bar.from) + QChar(0x2013) + locale.toString(*bar.to);
}

QString dayText(Day day, const QLocale& locale) {
    return locale.toString(dateOf(day), QLocale::ShortFormat);
}

} // namespace kelo
