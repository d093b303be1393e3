#pragma once

#include "statistics/review_statistics.h"

#include <QLocale>
#include <QString>

namespace kelo {

// «83,3 % (5 из 6)» (in English «83.3% (5 of 6)»), or «—» when nothing was reviewed.
QString retentionText(const RetentionCell& cell, const QLocale& locale);
// A share in percent with one decimal: «83,3 %», «83.3%».
QString percentText(double percent, const QLocale& locale);
// A histogram bar's span: «1–3», «365+».
QString barSpanText(const HistogramBar& bar, const QLocale& locale);
// «17.12.2026» in Russian.
QString dayText(Day day, const QLocale& locale);

} // namespace kelo
