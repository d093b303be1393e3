/*
 * Checks how forecast counts become bars of whole pixels inside a plot of a given size. One
 * parameterized test holds the general rules of the layout over awkward sizes and counts, and a
 * second one pins exact rectangles for a small plot. Both go through forecastBars, which returns
 * the bars together with the largest count they are scaled to.
 */
#include "chart/forecast_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kelo {
namespace {

struct BarsCase {
    const char* name;
    std::vector<std::int64_t> counts;
    QSize size;
};

class ForecastBarsTest : public ::testing::TestWithParam<BarsCase> {};

// Bars tile the width in order without overlapping, slots differ by at most one pixel, every bar stands on
// the bottom, the largest count reaches the top, and heights grow with the counts.
TEST_P(ForecastBarsTest, FitThePlot) {
    const BarsCase& c = GetParam();
    const ForecastBars result = forecastBars(c.counts, c.size);
    ASSERT_EQ(result.bars.size(), c.counts.size());
    int slotMin = c.size.width();
    int slotMax = 0;
    for (std::size_t i = 0; i < c.counts.size(); ++i) {
        const QRect& bar = result.bars[i];
        // A slot runs from one bar's left edge to the next one's, and the last slot to the edge of
        // the plot. At width 611 thirty slots must be 20 or 21 pixels wide.
        const int slotEnd = i + 1 < c.counts.size() ? result.bars[i + 1].left() : c.size.width();
        slotMin = std::min(slotMin, slotEnd - bar.left());
        slotMax = std::max(slotMax, slotEnd - bar.left());
        EXPECT_LE(bar.left() + bar.width(), slotEnd) << "day " << i;
        EXPECT_EQ(bar.top() + bar.height(), c.size.height()) << "day " << i;
        // A count of 1 beside 5000 is worth 0.01 pixel in a plot 50 high, yet its bar must have
        // some height; only a zero count gives an empty bar.
        EXPECT_EQ(bar.height() > 0, c.counts[i] > 0) << "day " << i;
        if (c.counts[i] == result.largestCount && c.counts[i] > 0) {
            EXPECT_EQ(bar.height(), c.size.height());
        }
        for (std::size_t j = 0; j < c.counts.size(); ++j) {
            if (c.counts[i] > c.counts[j]) {
                EXPECT_GE(bar.height(), result.bars[j].height());
            }
        }
    }
    EXPECT_EQ(result.bars.front().left(), 0);
    EXPECT_LE(slotMax - slotMin, 1);
}

std::vector<std::int64_t> thirtyDays() {
    std::vector<std::int64_t> counts(30);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        counts[i] = static_cast<std::int64_t>((i * 37) % 11);
    }
    return counts;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ForecastBarsTest,
    ::testing::Values(BarsCase{"ThirtyDaysInAWideWindow", thirtyDays(), QSize(600, 200)},
                      BarsCase{"WidthNotAMultipleOfThirty", thirtyDays(), QSize(611, 97)},
                      BarsCase{"NarrowerThanTwoPixelsADay", thirtyDays(), QSize(45, 40)},
                      BarsCase{"OneReviewAmongThousandsStillShows", {5000, 1, 0, 2500}, QSize(120, 50)},
                      BarsCase{"NothingDue", std::vector<std::int64_t>(30, 0), QSize(300, 100)}),
    [](const auto& info) { return info.param.name; });

// Four slots of 10 pixels each hold a bar of 9 and a gap of 1. Heights are count / 4 × 20, so 2
// gives 10 and 1 gives 5. A plot without width gives no bars.
TEST(ForecastBarsExactTest, PixelsOfASmallPlot) {
    const ForecastBars result = forecastBars({4, 2, 0, 1}, QSize(40, 20));
    EXPECT_EQ(result.bars, (std::vector<QRect>{QRect(0, 0, 9, 20), QRect(10, 10, 9, 10), QRect(20, 20, 9, 0),
                                               QRect(30, 15, 9, 5)}));
    EXPECT_EQ(result.largestCount, 4);
    EXPECT_TRUE(forecastBars({1, 2}, QSize(0, 10)).bars.empty());
}

} // namespace
} // namespace kelo
