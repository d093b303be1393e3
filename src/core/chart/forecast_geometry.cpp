/*
 * Scales daily counts into bar rectangles in day order, finding the largest count first because
 * each height is measured against it.
 */
#include "chart/forecast_geometry.h"

#include <algorithm>

namespace kelo {
namespace {

// One pixel of gap between bars once slots are wide enough to spare it.
constexpr int kGapFromSlotWidth = 3;

int barHeight(std::int64_t count, std::int64_t largest, int plotHeight) {
    // Also catches a list of zeros, where the division below would be by zero.
    if (count <= 0 || largest <= 0) {
        return 0;
    }
    // Adding half the divisor rounds to nearest: 3 of 7 at 100 pixels gives 303 / 7 = 43.
    const auto scaled = static_cast<int>((count * plotHeight + largest / 2) / largest);
    return std::clamp(scaled, 1, plotHeight);
}

} // namespace

ForecastBars forecastBars(const std::vector<std::int64_t>& dueByDay, QSize plotSize) {
    ForecastBars result;
    const auto days = static_cast<std::int64_t>(dueByDay.size());
    // An empty list must leave here, since max_element would return an end iterator that cannot be
    // dereferenced.
    if (days == 0 || plotSize.width() <= 0 || plotSize.height() <= 0) {
        return result;
    }
    result.largestCount = *std::max_element(dueByDay.begin(), dueByDay.end());
    const int height = plotSize.height();
    for (std::int64_t day = 0; day < days; ++day) {
        // Each slot ends where the next begins: 10 pixels over 3 days gives edges 0, 3, 6, 10.
        const auto left = static_cast<int>(day * plotSize.width() / days);
        const auto right = static_cast<int>((day + 1) * plotSize.width() / days);
        const int gap = right - left >= kGapFromSlotWidth ? 1 : 0;
        const int barHeightPx =
            barHeight(dueByDay[static_cast<std::size_t>(day)], result.largestCount, height);
        result.bars.emplace_back(left, height - barHeightPx, right - left - gap, barHeightPx);
    }
    return result;
}

} // namespace kelo
