#pragma once

#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

namespace kelo {

// Where the forecast window draws its bars: one slot a day across the width, slots of whole pixels that
// differ by at most one, a gap between bars, and heights in proportion to the day's count with the
// largest count reaching the top. A day with reviews gets at least one pixel; a day without, an empty
// rectangle at the bottom of its slot.
struct ForecastBars {
    std::vector<QRect> bars;
    std::int64_t largestCount = 0;
};

ForecastBars forecastBars(const std::vector<std::int64_t>& dueByDay, QSize plotSize);

} // namespace kelo
