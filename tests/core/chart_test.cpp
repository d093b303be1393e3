/*
 * Checks a score chart in the order it is built: scores become heights, a curve stepper gives one
 * height per column, lines join them in a cell mask, and sampling the mask gives antialiased
 * pixels. Most expected numbers are written out by hand, so a change in rounding or truncation
 * shows up as a failed row. Later parts run the whole model, where progress and steps are set
 * first, the mask is built next and the plot is drawn last. The fast plot is held to the one that
 * samples each pixel, and the window layout is checked on its own.
 */
#include "chart/anti_aliasing.h"
#include "chart/chart_arithmetic.h"
#include "chart/curve_mask.h"
#include "chart/score_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kelo {
namespace {

// The lesson count is passed apart from the scores so that a record can claim more or fewer
// lessons than it holds. Scores beyond kMaxScores are dropped, and places without a score keep the
// record's default.
ProgressRecord makeRecord(std::vector<std::uint8_t> scores, std::uint8_t lessons) {
    ProgressRecord record;
    record.lessons = lessons;
    for (std::size_t i = 0; i < scores.size() && i < kMaxScores; ++i) {
        record.scores[i] = scores[i];
    }
    return record;
}

ProgressRecord makeRecord(std::vector<std::uint8_t> scores) {
    // Read before the move below: arguments are evaluated in no fixed order, so taking the size
    // inside the call could see a vector already emptied.
    const auto lessons = static_cast<std::uint8_t>(scores.size());
    return makeRecord(std::move(scores), lessons);
}

// Progress and steps go in before the mask is built, since a mask built earlier would not reflect
// them.
ChartModel builtModel(const ProgressRecord& record) {
    ChartModel model;
    model.setChartProgress(record);
    model.setSteps(kChartStepX, kChartStepY);
    model.buildCurveMask();
    return model;
}

// ---- Score curve ----

struct SegmentCase {
    std::string name;
    std::int32_t x1, y1, x2, y2;
    std::vector<std::int64_t> heights; // rounded, one per step
};

class SplineSegmentTest : public testing::TestWithParam<SegmentCase> {};

TEST_P(SplineSegmentTest, RoundedHeightsPerColumn) {
    const SegmentCase& segment = GetParam();
    ScoreCurve curve;
    curve.splineInit(segment.x1, segment.y1, segment.x2, segment.y2);
    std::vector<std::int64_t> heights;
    // The row's length sets the number of steps, so a segment 30 columns wide with 31 heights also
    // checks one step past its end.
    for (std::size_t i = 0; i < segment.heights.size(); ++i) {
        heights.push_back(roundEven(curve.splineStep()));
    }
    EXPECT_EQ(heights, segment.heights);
    // Each step moves x by exactly 1: from 0, 31 steps end at 31.
    EXPECT_EQ(curve.State().curX, segment.x1 + static_cast<double>(segment.heights.size()));
}

// In the rising row column 9 is exactly 35.5 and rounds to the even 36. A mirrored curve would
// have 150 - 36 = 114 there, but the falling row expects 115, so neither row can be derived from
// the other. The flat row holds 35 copies of 42, five steps more than its width.
INSTANTIATE_TEST_SUITE_P(
    ScoreCurve, SplineSegmentTest,
    testing::Values(
        SegmentCase{"RisingFromOrigin_35_5TiesToEven", 0, 0, 30, 150, {1,   3,   6,   9,   13,  18,  23,  29,
                                                                       36,  42,  49,  56,  64,  71,  79,  86,
                                                                       94,  101, 108, 114, 121, 126, 132, 137,
                                                                       141, 144, 147, 149, 150, 150, 149}},
        SegmentCase{"FallingIsNotAMirror", 0, 150, 30, 0, {149, 147, 144, 141, 137, 132, 127, 121,
                                                           115, 108, 101, 94,  86,  79,  71,  64,
                                                           57,  49,  42,  36,  29,  24,  18,  13,
                                                           9,   6,   3,   1,   0,   0,   1}},
        SegmentCase{"OffsetSegment", 30, 75, 60, 120, {75,  76,  77,  78,  79,  80,  82,  84,  86,  88,  90,
                                                       92,  94,  96,  99,  101, 103, 105, 107, 109, 111, 113,
                                                       115, 116, 117, 118, 119, 120, 120, 120, 120}},
        SegmentCase{"FlatStaysFlatPastItsEnd", 60, 42, 90, 42, std::vector<std::int64_t>(35, 42)}),
    [](const testing::TestParamInfo<SegmentCase>& info) { return info.param.name; });

TEST(ScoreCurve, InitComputesTheSlopeParabola) {
    ScoreCurve curve;
    curve.splineInit(0, 0, 30, 150);
    const SplineState& st = curve.State();
    EXPECT_EQ(st.meanSlope, 5.0);
    EXPECT_EQ(st.midX, 15.0);
    // Minus the square of the half width: -(15 * 15).
    EXPECT_EQ(st.denominator, -225.0);
    // The slope is a parabola that is zero at both ends and reaches the mean slope 5 in the
    // middle, so its leading factor is 5 / -225 = -1/45. The next one follows as 30/45 = 2/3, and
    // at x = 15 they give -5 + 10 = 5.
    EXPECT_EQ(st.coefA, -1.0 / 45.0);
    EXPECT_EQ(st.coefB, 2.0 / 3.0);
    EXPECT_EQ(st.coefC, 0.0);
    EXPECT_EQ(st.curX, 0.0);
    EXPECT_EQ(st.curY, 0.0);
}

// Exact values that only extended intermediates give: an all-double stepper reaches 9.0000000000000018
// at column 4.
TEST(ScoreCurve, RisingSegmentHitsExactValues) {
    ScoreCurve curve;
    curve.splineInit(0, 0, 30, 150);
    // One place more than the 31 steps, so that the index is the column number.
    std::vector<double> y(32);
    for (std::size_t column = 1; column <= 31; ++column) {
        y[column] = curve.splineStep();
    }
    // Each step adds one and a half times the slope at the new column: 1.5 * (-1/45 + 2/3) =
    // 0.96667. Such values have no exact binary form, hence a tolerance here and strict equality
    // for 9, 35.5 and 126.5.
    EXPECT_NEAR(y[1], 0.96667, 5e-6);
    EXPECT_NEAR(y[2], 2.83333, 5e-6);
    EXPECT_NEAR(y[3], 5.53333, 5e-6);
    EXPECT_EQ(y[4], 9.0);
    EXPECT_EQ(y[9], 35.5);
    EXPECT_EQ(y[22], 126.5);
    // At column 30 the slope is -900/45 + 20 = 0, so that step adds nothing. One column further it
    // is negative and the curve turns down.
    EXPECT_EQ(y[29], y[30]);
    EXPECT_NEAR(y[29], 149.83333, 5e-6);
    EXPECT_NEAR(y[31], 148.8, 5e-6);
}

TEST(ScoreCurve, ZeroWidthSegmentStaysFinite) {
    ScoreCurve curve;
    // Both ends share x = 7, so a mean slope taken as 70 / 0 would not be finite. The height has
    // to stay at the first end, 20, while x still advances.
    curve.splineInit(7, 20, 7, 90);
    EXPECT_EQ(curve.splineStep(), 20.0);
    EXPECT_EQ(curve.State().curX, 8.0);
}

// ---- Heights ----

TEST(scoreHeight, OneAndAHalfTimesTheScoreTiesToEvenExcept21) {
    for (int score = 0; score <= 100; ++score) {
        // Odd scores land on a half and go to the even neighbour: 1 gives 1.5 and then 2, 3 gives
        // 4.5 and then 4. By that rule 21 would give 32 from 31.5, but 31 is required. The
        // expectation relies on llrint running in the default rounding mode.
        const std::int64_t expected = score == 21 ? 31 : std::llrint(1.5 * score);
        EXPECT_EQ(scoreHeight(static_cast<std::uint8_t>(score), kChartStepY), expected) << "score " << score;
    }
}

TEST(scoreHeight, KnownHeights) {
    const std::pair<int, int> cases[] = {{1, 2},   {3, 4},   {5, 8},    {7, 10},
                                         {21, 31}, {41, 62}, {83, 124}, {100, 150}};
    for (const auto& [score, height] : cases) {
        EXPECT_EQ(scoreHeight(static_cast<std::uint8_t>(score), kChartStepY), height) << "score " << score;
    }
}

// ---- Mask cells and lines ----

using Cells = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Scans row by row, so the result is sorted by row and then column; expected lists must be in the
// same order to compare equal.
Cells setCells(const CurveMask& mask) {
    Cells cells;
    for (std::int32_t y = 0; y < kMaskRows; ++y) {
        for (std::int32_t x = 0; x < kMaskColumns; ++x) {
            if (mask.cell(x, y)) {
                cells.emplace_back(x, y);
            }
        }
    }
    return cells;
}

struct LineCase {
    std::string name;
    std::int32_t x0, y0, x1, y1;
    Cells cells; // (x, y), sorted by row then column
};

class MaskLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(MaskLineTest, SetsTheDigitalLine) {
    const LineCase& line = GetParam();
    CurveMask mask;
    mask.maskLine(line.x0, line.y0, line.x1, line.y1);
    EXPECT_EQ(setCells(mask), line.cells);
}

// A line is driven along its longer side: from (2, 10) to (3, 6) it sets one cell in each of five
// rows. Swapping the ends of the shallow line gives the same cells. In the clipped row (300, 150)
// and (301, 151) are dropped without disturbing the two cells inside.
INSTANTIATE_TEST_SUITE_P(
    CurveMask, MaskLineTest,
    testing::Values(LineCase{"SinglePoint", 5, 5, 5, 5, {{5, 5}}},
                    LineCase{"ShallowZeroErrorKeepsRow", 0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
                    LineCase{"ReversedStartsAtSmallerX", 3, 1, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
                    LineCase{"EqualHeightsTwoCellsInARow", 4, 9, 5, 9, {{4, 9}, {5, 9}}},
                    LineCase{
                        "SteepUpwardDrivenAlongY", 2, 10, 3, 6, {{3, 6}, {3, 7}, {3, 8}, {2, 9}, {2, 10}}},
                    LineCase{"ExactDiagonal", 0, 2, 2, 0, {{2, 0}, {1, 1}, {0, 2}}},
                    LineCase{"ClippedAtTheEdges", 298, 148, 301, 151, {{298, 148}, {299, 149}}}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(CurveMask, IgnoresCellsOutsideTheMask) {
    CurveMask mask;
    for (const auto& [x, y] : Cells{{-1, 0}, {0, -1}, {300, 0}, {0, 150}, {-5, 200}}) {
        mask.setMaskCell(x, y);
    }
    EXPECT_EQ(mask.setCellCount(), 0u);
    // The last valid cell, so a bound set one too low would fail here.
    mask.setMaskCell(299, 149);
    EXPECT_EQ(setCells(mask), (Cells{{299, 149}}));
}

TEST(CurveMask, CoverageTestsBoundsBeforeRounding) {
    CurveMask mask;
    mask.setMaskCell(0, 0);
    mask.setMaskCell(2, 0);
    mask.setMaskCell(299, 149);
    EXPECT_EQ(mask.maskCoverage(0.3, 0.4), 2.0);
    // -0.3 would round to the set cell 0, yet the result is 0 because the bound is tested on the
    // unrounded value. In the same way 299.2 is past the last column although it rounds to 299.
    EXPECT_EQ(mask.maskCoverage(-0.3, 0.0), 0.0);
    EXPECT_EQ(mask.maskCoverage(0.0, -0.3), 0.0);
    EXPECT_EQ(mask.maskCoverage(298.6, 148.6), 2.0);
    EXPECT_EQ(mask.maskCoverage(299.2, 149.0), 0.0);
    EXPECT_EQ(mask.maskCoverage(299.0, 149.2), 0.0);
    EXPECT_EQ(mask.maskCoverage(0.5, 0.0), 2.0); // a tie goes to the even cell 0
    EXPECT_EQ(mask.maskCoverage(2.5, 0.0), 2.0); // and to 2, not 3
    // NaN compares false with both bounds, so a test written as "reject if below or above" would
    // let it through to the conversion to a cell number.
    EXPECT_EQ(mask.maskCoverage(std::nan(""), 0.0), 0.0);
}

// ---- Antialiased pixel ----

std::uint8_t greenAt(const CurveMask& mask, double x, double y) {
    // Starts with values that differ from the expected ones, so a call that failed to write the
    // pixel would show up as 2.
    RgbColor out{1, 2, 3};
    antiAliasedPixel(
        kPlotSamples, out, [&](double u, double v) { return mask.maskCoverage(u, v); }, x, y, kPlotSampleSize,
        kChartBack, kTrainingFore);
    return out.green;
}

struct SingleCellCase {
    std::string name;
    std::int32_t cellX, cellY;
    std::vector<std::tuple<std::int32_t, std::int32_t, std::uint8_t>> lit; // every other pixel is 0
};

class SingleCellTest : public testing::TestWithParam<SingleCellCase> {};

TEST_P(SingleCellTest, FilterAroundOneCell) {
    const SingleCellCase& test = GetParam();
    CurveMask mask;
    mask.setMaskCell(test.cellX, test.cellY);
    for (std::int32_t y = 0; y < kMaskRows; ++y) {
        for (std::int32_t x = 0; x < kMaskColumns; ++x) {
            std::uint8_t expected = 0;
            for (const auto& [litX, litY, green] : test.lit) {
                if (litX == x && litY == y) {
                    expected = green;
                }
            }
            // Ends the test at the first wrong pixel instead of reporting up to 45,000 of them.
            ASSERT_EQ(greenAt(mask, x, y), expected) << "at " << x << ", " << y;
        }
    }
}

// The six samples along each axis split 1, 4, 1 over three neighbouring cells. One cell therefore
// gets 4 * 4 = 16, 4 or 1 of the 36 hits, which are the greens 226, 56 and 14. The pattern is
// centred one pixel right of and below the cell. At cell 0 half of the four middle samples are
// below zero and lost, so pixel (1, 1) has 2 * 2 = 4 hits.
INSTANTIATE_TEST_SUITE_P(AntiAliasing, SingleCellTest,
                         testing::Values(SingleCellCase{"InnerCellWeights1_4_1",
                                                        10,
                                                        10,
                                                        {{11, 11, 226},
                                                         {10, 11, 56},
                                                         {12, 11, 56},
                                                         {11, 10, 56},
                                                         {11, 12, 56},
                                                         {10, 10, 14},
                                                         {12, 10, 14},
                                                         {10, 12, 14},
                                                         {12, 12, 14}}},
                                         SingleCellCase{"CornerCellLosesSamplesBelowZero",
                                                        0,
                                                        0,
                                                        {{1, 1, 56}, {2, 1, 28}, {1, 2, 28}, {2, 2, 14}}}),
                         [](const testing::TestParamInfo<SingleCellCase>& info) { return info.param.name; });

// A coverage that reports the first `hits` samples as on the curve.
CoverageFunc firstSamplesHit(std::int32_t hits) {
    // Held by a shared pointer so that copies of the callable go on with the same count. The count
    // is not reset, so each pixel needs a new callable.
    auto calls = std::make_shared<std::int32_t>(0);
    return [calls, hits](double, double) { return (*calls)++ < hits ? 2.0 : 0.0; };
}

TEST(AntiAliasing, ChannelPerHitCountTruncatesBelow85And170) {
    // Each hit adds 2/36 of full brightness: 7 hits give 99.17, cut to 99. For 6 and 12 hits the
    // exact results would be 85 and 170, but the sum ends just below them and is cut to 84 and
    // 169. From 18 hits on the channel is full.
    const std::uint8_t expected[] = {0,   14,  28,  42,  56,  70,  84,  99,  113, 127,
                                     141, 155, 169, 184, 198, 212, 226, 240, 255};
    for (std::int32_t c = 0; c <= 36; ++c) {
        RgbColor out;
        antiAliasedPixel(6, out, firstSamplesHit(c), 50, 50, 2.0, kChartBack, {255, 255, 255});
        const std::uint8_t channel = c <= 18 ? expected[c] : 255;
        EXPECT_EQ(out, (RgbColor{channel, channel, channel})) << "c = " << c;
    }
}

TEST(AntiAliasing, TruncatesEachTermSeparately) {
    RgbColor out;
    antiAliasedPixel(6, out, firstSamplesHit(16), 50, 50, 2.0, {10, 20, 30}, {200, 100, 50});
    // With 16 hits the share of the foreground is 32/36. Green is 20/9 cut to 2 plus 88.9 cut to
    // 88, making 90; cutting the sum of 91.1 once would give 91.
    EXPECT_EQ(out, (RgbColor{178, 90, 47}));
}

TEST(AntiAliasing, SamplesStrictlyInsideTheSquareEndingAtThePixel) {
    std::vector<std::pair<double, double>> samples;
    RgbColor out;
    antiAliasedPixel(
        2, out,
        [&](double u, double v) {
            samples.emplace_back(u, v);
            return 0.0;
        },
        10.0, 20.0, 3.0, kChartBack, kTrainingFore);
    // The square spans 7 to 10 and 17 to 20; two samples at thirds of its side fall on 8 and 9,
    // and on 18 and 19, with y running fastest. No sample lies on the border.
    const std::vector<std::pair<double, double>> expected = {{8, 18}, {8, 19}, {9, 18}, {9, 19}};
    EXPECT_EQ(samples, expected);
}

TEST(AntiAliasing, NegativeOrNanCoverageGivesBackground) {
    const RgbColor back{10, 20, 30};
    for (double coverage : {-1.0, std::nan("")}) {
        RgbColor out;
        antiAliasedPixel(6, out, [=](double, double) { return coverage; }, 5, 5, 2.0, back, {200, 100, 50});
        EXPECT_EQ(out, back);
    }
}

TEST(AntiAliasing, NoSamplesGiveBackground) {
    // Filled beforehand, so the background has to be written even though no sample is taken.
    RgbColor out{9, 9, 9};
    antiAliasedPixel(0, out, firstSamplesHit(36), 5, 5, 2.0, {1, 2, 3}, {200, 100, 50});
    EXPECT_EQ(out, (RgbColor{1, 2, 3}));
}

// ---- Mask of a record ----

TEST(buildCurveMask, OneLessonAt100) {
    const ChartModel model = builtModel(makeRecord({100}));
    const CurveMask& mask = model.mask();
    // Rows count down from the top, so height h lies on row 150 - h. The climb sets one cell in
    // each of the 150 rows, and the flat end adds (30, 0) and (31, 1), which makes 152.
    EXPECT_EQ(mask.setCellCount(), 152u);
    for (const auto& [x, y] : setCells(mask)) {
        EXPECT_TRUE(x >= 1 && x <= 31) << "cell " << x << ", " << y;
    }
    EXPECT_EQ(mask.cell(1, 149), true);
    for (std::int32_t y = 0; y < kMaskRows; ++y) {
        EXPECT_EQ(mask.cell(2, y), y >= 146 && y <= 148) << "column 2 row " << y;
        EXPECT_EQ(mask.cell(29, y), y == 0) << "column 29 row " << y;
        EXPECT_EQ(mask.cell(30, y), y == 0) << "column 30 row " << y;
        EXPECT_EQ(mask.cell(31, y), y == 1) << "column 31 row " << y;
    }
}

TEST(buildCurveMask, ZeroScoresSetNoCell) {
    // Height 0 belongs to row 150, just below the mask, so the whole curve is dropped.
    EXPECT_EQ(builtModel(makeRecord({0, 0})).mask().setCellCount(), 0u);
}

TEST(buildCurveMask, NoLessonsStillDrawsTheFirstSegmentButPlotsNothing) {
    const ChartModel model = builtModel(makeRecord({100}, 0));
    EXPECT_EQ(model.mask().setCellCount(), 152u);
    ChartPlot plot;
    model.drawPlot(3, plot);
    EXPECT_EQ(plot.columns, 0);
    // Compared with a fresh plot, so no pixel may be touched even though the mask holds a curve.
    EXPECT_EQ(plot.pixels, ChartPlot{}.pixels);
}

TEST(buildCurveMask, RebuildClearsThePreviousCurve) {
    ChartModel model = builtModel(makeRecord({100, 40, 90}));
    // The same model is used again: cells left over from the three-score curve would push the
    // count above 152.
    model.setChartProgress(makeRecord({100}));
    model.buildCurveMask();
    EXPECT_EQ(model.mask().setCellCount(), 152u);
}

TEST(buildCurveMask, DamagedLessonCountReadsOnlyTenScores) {
    const std::vector<std::uint8_t> scores = {10, 90, 20, 80, 30, 70, 40, 60, 50, 100};
    // The record claims 255 lessons but stores ten scores. The mask must equal that of ten
    // lessons, and the plot must be capped at the mask's width instead of 255 lesson steps.
    ProgressRecord damaged = makeRecord(scores, 255);
    const ChartModel expected = builtModel(makeRecord(scores, 10));
    const ChartModel actual = builtModel(damaged);
    EXPECT_EQ(setCells(actual.mask()), setCells(expected.mask()));
    ChartPlot plot;
    actual.drawPlot(3, plot);
    EXPECT_EQ(plot.columns, kMaskColumns);
}

// The last segment's extra step reaches columns 300 and 301; a cell there must not wrap round into
// column 0 of the next row.
TEST(buildCurveMask, ExtraStepPastTheLastColumnIsDropped) {
    // The last score drops from 90 to 60, so the steps past the end stay at heights inside the
    // mask and their columns alone can rule them out.
    const ChartModel model = builtModel(makeRecord({10, 20, 30, 40, 50, 60, 70, 80, 90, 60}));
    std::int32_t lastColumn = 0;
    for (std::int32_t y = 0; y < kMaskRows; ++y) {
        // The curve itself starts at height 0, which is off the mask, so a cell in column 0 could
        // come just from wrapping.
        EXPECT_FALSE(model.mask().cell(0, y)) << "row " << y;
        lastColumn += model.mask().cell(299, y) ? 1 : 0;
    }
    EXPECT_GT(lastColumn, 0);
}

// ---- Plot ----

class FourLessonPlot : public testing::Test {
protected:
    // Window rows are plot rows + 15; the checks below name window rows.
    static constexpr std::int32_t kTop = 15;
    void SetUp() override { builtModel(makeRecord({50, 80, 100, 70})).drawPlot(3, m_plot); }

    std::vector<std::uint8_t> greenColumn(std::int32_t column) const {
        std::vector<std::uint8_t> greens;
        for (std::int32_t y = 0; y < kMaskRows; ++y) {
            greens.push_back(m_plot.pixel(column, y).green);
        }
        return greens;
    }
    static std::vector<std::uint8_t> columnWith(std::int32_t firstWindowRow, std::vector<std::uint8_t> lit) {
        std::vector<std::uint8_t> greens(kMaskRows, 0);
        // Turns a window row into a plot row, so the lit values must fit below it within the
        // mask's rows.
        std::copy(lit.begin(), lit.end(), greens.begin() + (firstWindowRow - kTop));
        return greens;
    }

    ChartPlot m_plot;
};

TEST_F(FourLessonPlot, PlotsFourLessonsInGreen) {
    EXPECT_EQ(m_plot.columns, 120);
    for (std::int32_t y = 0; y < kMaskRows; ++y) {
        for (std::int32_t x = 0; x < kMaskColumns; ++x) {
            const RgbColor pixel = m_plot.pixel(x, y);
            ASSERT_EQ(pixel.red, 0);
            ASSERT_EQ(pixel.blue, 0);
            if (x >= 120) {
                ASSERT_EQ(pixel.green, 0);
            }
        }
    }
}

TEST_F(FourLessonPlot, LevelAtTheTopScore) {
    // The second score, 80, has height 120, which is mask row 30 and window row 45. A level line
    // fills all six sample columns, so the 1, 4, 1 split down the rows gives 6, 24 and 6 hits: 84,
    // 255, 84.
    EXPECT_EQ(greenColumn(60), columnWith(45, {84, 255, 84}));
}

TEST_F(FourLessonPlot, SteepRiseOfTheFirstSegment) {
    // The edges fade through 1, 5, 6 and 9 hits, which are 14, 70, 84 and 127; the three middle
    // rows have at least 18 and are full.
    EXPECT_EQ(greenColumn(16), columnWith(121, {14, 70, 84, 84, 127, 255, 255, 255, 127, 84, 84, 70, 14}));
}

struct SplitCase {
    std::string name;
    std::uint8_t lessons;
    std::int32_t examAfter;
    std::int32_t columns;
    std::int32_t firstRedColumn; // columns from here on show no green
};

class PlotColourSplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(PlotColourSplitTest, GreenThenRed) {
    const SplitCase& split = GetParam();
    const ChartModel model =
        builtModel(makeRecord({100, 90, 100, 90, 100, 90, 100, 90, 100, 90}, split.lessons));
    ChartPlot plot;
    model.drawPlot(split.examAfter, plot);
    EXPECT_EQ(plot.columns, split.columns);
    std::int32_t greenColumns = 0;
    std::int32_t redColumns = 0;
    for (std::int32_t x = 0; x < kMaskColumns; ++x) {
        bool green = false;
        bool red = false;
        for (std::int32_t y = 0; y < kMaskRows; ++y) {
            green = green || plot.pixel(x, y).green != 0;
            red = red || plot.pixel(x, y).red != 0;
        }
        ASSERT_FALSE(green && red) << "column " << x;
        ASSERT_FALSE(x < split.firstRedColumn && red) << "column " << x;
        ASSERT_FALSE(x >= split.firstRedColumn && green) << "column " << x;
        greenColumns += green ? 1 : 0;
        redColumns += red ? 1 : 0;
    }
    // Samples lie left of their pixel, so column 0 sees nothing but positions below zero and stays
    // dark. With red from column 1 on, no green column is left.
    EXPECT_EQ(greenColumns > 0, split.firstRedColumn > 1);
    EXPECT_EQ(redColumns > 0, split.firstRedColumn < split.columns);
}

// Red starts at (examAfter + 1) * 30: 3 gives 120 and 9 gives 300, the end of the chart. For -1
// that is 0, but column 0 shows neither colour, so the row says 1. Adding 1 to 2147483647 would
// overflow 32 bits, and that row must still come out all green.
INSTANTIATE_TEST_SUITE_P(Plot, PlotColourSplitTest,
                         testing::Values(SplitCase{"ThreeTrainingLessons", 3, 3, 90, 300},
                                         SplitCase{"TenLessonsRedFrom120", 10, 3, 300, 120},
                                         SplitCase{"ExamAfterNineNeverRed", 10, 9, 300, 300},
                                         SplitCase{"NegativeExamAfterRedFromColumn1", 10, -1, 300, 1},
                                         SplitCase{"LargestExamAfterDoesNotWrap", 10, 2147483647, 300, 300}),
                         [](const testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST(Plot, ExamColourStartsAtTheThresholdColumn) {
    // All scores 100 keep the curve on mask row 0 from column 30 on; plot row 1 then sees 12 hits.
    ChartModel model;
    model.setChartProgress(makeRecord({100, 100, 100, 100, 100}));
    model.setSteps(kChartStepX, kChartStepY);
    model.buildCurveMask();
    ChartPlot fast;
    ChartPlot sampled;
    model.drawPlot(3, fast);
    model.drawPlotSampled(3, sampled);
    EXPECT_EQ(fast.pixels, sampled.pixels);
    // Two of the six sample rows meet mask row 0, each with six samples, which makes 12 hits and
    // the channel value 169. Columns 119 and 120 lie on either side of (3 + 1) * 30.
    EXPECT_EQ(fast.pixel(119, 1), (RgbColor{0, 169, 0}));
    EXPECT_EQ(fast.pixel(120, 1), (RgbColor{169, 0, 0}));
}

// The per-cell formulation must give the literal 36-sample pixels, colour switch included.
TEST(Plot, FastPlotEqualsSampledPlotOnRandomRecords) {
    // A fixed seed repeats the same records on each run with the same standard library, so the
    // round number in a failure is enough to find the case again.
    std::mt19937 random(20240617);
    std::uniform_int_distribution<int> lessonCount(0, 12);
    std::uniform_int_distribution<int> score(0, 100);
    std::uniform_int_distribution<int> wildScore(0, 255);
    std::uniform_int_distribution<int> examAfter(-2, 10);
    for (int round = 0; round < 60; ++round) {
        std::vector<std::uint8_t> scores;
        // Rounds 9, 19 and so on up to 59 use scores up to 255, whose heights go above the top
        // row. Lesson counts up to 12 likewise exceed the ten stored scores.
        const bool wild = round % 10 == 9;
        for (std::size_t i = 0; i < kMaxScores; ++i) {
            scores.push_back(static_cast<std::uint8_t>(wild ? wildScore(random) : score(random)));
        }
        const auto lessons = static_cast<std::uint8_t>(lessonCount(random));
        const ChartModel model = builtModel(makeRecord(scores, lessons));
        const std::int32_t exam = examAfter(random);
        ChartPlot fast;
        ChartPlot sampled;
        model.drawPlot(exam, fast);
        model.drawPlotSampled(exam, sampled);
        ASSERT_EQ(fast.columns, sampled.columns) << "round " << round;
        // Tested as a bool so that a failure does not print two whole pixel buffers.
        ASSERT_TRUE(fast.pixels == sampled.pixels) << "round " << round;
    }
}

// ---- Window layout ----

TEST(ChartLayout, TextsAndGridAtTheirPlaces) {
    const ChartLayout layout = layoutChart(kChartStepX, kChartStepY, 300, 180, 3);
    EXPECT_EQ(layout.plotTop, 15);
    EXPECT_EQ(layout.title, (ChartPoint{0, 0}));
    EXPECT_EQ(layout.training, (ChartPoint{0, 165}));
    EXPECT_EQ(layout.exam, (ChartPoint{120, 165}));
    std::vector<ChartLine> expected;
    // Each turn adds a horizontal and then a vertical line, and the comparison depends on that
    // order. The last horizontal one is at 15 * 10 + 15 = 165, where the labels below the plot
    // start.
    for (std::int32_t k = 0; k <= 10; ++k) {
        expected.push_back({{0, 15 * k + 15}, {300, 15 * k + 15}});
        expected.push_back({{30 * k, 15}, {30 * k, 165}});
    }
    EXPECT_EQ(layout.grid, expected);
}

TEST(ChartLayout, ExamLabelFollowsTheOption) {
    // The label stands where the exam colour begins: (9 + 1) * 30 = 300 is the right edge, and -1
    // gives 0, the same place as the training label.
    EXPECT_EQ(layoutChart(kChartStepX, kChartStepY, 300, 180, 9).exam, (ChartPoint{300, 165}));
    EXPECT_EQ(layoutChart(kChartStepX, kChartStepY, 300, 180, -1).exam, (ChartPoint{0, 165}));
}

} // namespace
} // namespace kelo
