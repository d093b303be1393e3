#include "chart/curve_mask.h"

#include "chart/chart_arithmetic.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace kelo {

namespace {

std::int32_t saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int32_t roundToInt(Extended value) {
    return saturate(roundEven(value));
}

// Columns from this one on are exam lessons. The sum is taken in 64 bits so that the largest option
// value cannot wrap round to a negative threshold.
Extended examThreshold(std::int32_t examAfter, double stepX) {
    return Extended(std::int64_t{examAfter} + 1) * stepX;
}

// Runs the plot's loops in the order the colours depend on: column by column, switching to the exam
// colour right after the first pixel of the first exam column.
template <typename PixelColour>
void plotEachPixel(std::int32_t columns, std::int32_t examAfter, double stepX, ChartPlot& plot,
                   PixelColour&& pixelColour) {
    plot.columns = columns;
    std::fill(plot.pixels.begin(), plot.pixels.end(), kChartBack);
    const Extended threshold = examThreshold(examAfter, stepX);
    bool exam = false;
    for (std::int32_t i = 0; i < columns; ++i) {
        for (std::int32_t j = 0; j < kMaskRows; ++j) {
            plot.pixels[static_cast<std::size_t>(j) * kMaskColumns + static_cast<std::size_t>(i)] =
                pixelColour(i, j, exam);
            if (Extended(i) >= threshold) {
                exam = true;
            }
        }
    }
}

// The cells one axis's samples fall on, with how many samples fall on each.
struct AxisTaps {
    std::array<std::int32_t, kPlotSamples> index{};
    std::array<std::uint8_t, kPlotSamples> weight{};
    std::int32_t count = 0;
};

// Sample positions computed exactly as antiAliasedPixel computes them, and kept or dropped exactly as
// maskCoverage keeps or drops them along this axis.
std::vector<AxisTaps> sampleTaps(std::int32_t length) {
    std::vector<AxisTaps> taps(static_cast<std::size_t>(length));
    for (std::int32_t k = 0; k < length; ++k) {
        AxisTaps& axis = taps[static_cast<std::size_t>(k)];
        for (std::int32_t a = 1; a <= kPlotSamples; ++a) {
            const auto u = static_cast<double>((Extended(k) - kPlotSampleSize) +
                                               Extended(a) * kPlotSampleSize / (kPlotSamples + 1));
            if (!(u >= 0 && u <= length - 1)) {
                continue;
            }
            const auto cell = static_cast<std::int32_t>(roundEven(u));
            if (axis.count > 0 && axis.index[static_cast<std::size_t>(axis.count - 1)] == cell) {
                ++axis.weight[static_cast<std::size_t>(axis.count - 1)];
            } else {
                axis.index[static_cast<std::size_t>(axis.count)] = cell;
                axis.weight[static_cast<std::size_t>(axis.count)] = 1;
                ++axis.count;
            }
        }
    }
    return taps;
}

} // namespace

std::int32_t scoreHeight(std::uint8_t score, double stepY) {
    // The quotient stays in extended precision: in double, 2.1 * 15 would round up to 32.
    return roundToInt(Extended(score) / 10 * stepY);
}

void CurveMask::setMaskCell(std::int32_t X, std::int32_t Y) {
    if (Y >= 0 && Y < kMaskRows && X >= 0 && X < kMaskColumns) {
        m_cells[static_cast<std::size_t>(Y) * kMaskColumns + static_cast<std::size_t>(X)] = 1;
    }
}

bool CurveMask::cell(std::int32_t X, std::int32_t Y) const {
    return Y >= 0 && Y < kMaskRows && X >= 0 && X < kMaskColumns &&
           m_cells[static_cast<std::size_t>(Y) * kMaskColumns + static_cast<std::size_t>(X)] != 0;
}

std::size_t CurveMask::setCellCount() const {
    return static_cast<std::size_t>(std::count(m_cells.begin(), m_cells.end(), std::uint8_t{1}));
}

void CurveMask::maskLine(std::int32_t X0, std::int32_t Y0, std::int32_t X1, std::int32_t Y1) {
    // 64-bit so that distant ends cannot overflow the differences.
    const std::int64_t dx = std::llabs(std::int64_t{X1} - X0);
    const std::int64_t dy = std::llabs(std::int64_t{Y1} - Y0);
    const bool alongX = dy < dx;
    // Drive along the major axis from its smaller end; an error of exactly 0 keeps the minor coordinate.
    const std::int64_t major = alongX ? dx : dy;
    const std::int64_t minor = alongX ? dy : dx;
    const bool fromFirst = alongX ? X0 < X1 : Y0 < Y1;
    std::int64_t x = fromFirst ? X0 : X1;
    std::int64_t y = fromFirst ? Y0 : Y1;
    const std::int64_t otherMinor = alongX ? (fromFirst ? Y1 : Y0) : (fromFirst ? X1 : X0);
    const std::int64_t minorStep = otherMinor > (alongX ? y : x) ? 1 : -1;
    const std::int64_t k1 = 2 * minor;
    const std::int64_t k2 = 2 * (minor - major);
    std::int64_t e = 2 * minor - major;
    std::int64_t& majorCoord = alongX ? x : y;
    std::int64_t& minorCoord = alongX ? y : x;
    const std::int64_t stop = majorCoord + major;
    setMaskCell(saturate(x), saturate(y));
    while (majorCoord < stop) {
        ++majorCoord;
        if (e > 0) {
            minorCoord += minorStep;
            e += k2;
        } else {
            e += k1;
        }
        setMaskCell(saturate(x), saturate(y));
    }
}

double CurveMask::maskCoverage(double X, double Y) const {
    // The bounds are tested before rounding, so -0.3 is outside although it rounds to 0.
    if (!(Y >= 0 && Y <= kMaskRows - 1 && X >= 0 && X <= kMaskColumns - 1)) {
        return 0.0;
    }
    return cell(static_cast<std::int32_t>(roundEven(X)), static_cast<std::int32_t>(roundEven(Y))) ? 2.0 : 0.0;
}

void ChartModel::setSteps(double stepX, double stepY) {
    m_stepX = stepX;
    m_stepY = stepY;
}

void ChartModel::traceSegment(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    m_curve.splineInit(a, b, c, d);
    // One step past c along the turned-back slope; the next segment restarts at c from its own height.
    std::int32_t prev = b;
    for (std::int32_t x = a; x <= c; ++x) {
        const std::int32_t h = roundToInt(m_curve.splineStep());
        m_mask.maskLine(x, kMaskRows - prev, x + 1, kMaskRows - h);
        prev = h;
    }
}

void ChartModel::buildCurveMask() {
    m_mask.clear();
    const auto& scores = m_chartProgress.scores;
    // The first segment, from the origin, is drawn even when no lesson is recorded.
    traceSegment(0, 0, roundToInt(m_stepX), scoreHeight(scores[0], m_stepY));
    const auto lessons = static_cast<std::int32_t>(m_chartProgress.scoreCount());
    for (std::int32_t f = 1; f < lessons; ++f) {
        const auto from = static_cast<std::size_t>(f - 1);
        traceSegment(roundToInt(Extended(f) * m_stepX), scoreHeight(scores[from], m_stepY),
                     roundToInt(Extended(f + 1) * m_stepX), scoreHeight(scores[from + 1], m_stepY));
    }
}

std::int32_t ChartModel::plotColumns() const {
    const Extended width = Extended(m_chartProgress.scoreCount()) * m_stepX;
    if (!(width > 0)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::min<Extended>(width, kMaskColumns));
}

void ChartModel::drawPlotSampled(std::int32_t examAfter, ChartPlot& plot) const {
    const CoverageFunc coverage = [this](double x, double y) { return m_mask.maskCoverage(x, y); };
    plotEachPixel(plotColumns(), examAfter, m_stepX, plot, [&](std::int32_t i, std::int32_t j, bool exam) {
        RgbColor out;
        antiAliasedPixel(kPlotSamples, out, coverage, i, j, kPlotSampleSize, kChartBack,
                         exam ? kExamFore : kTrainingFore);
        return out;
    });
}

void ChartModel::drawPlot(std::int32_t examAfter, ChartPlot& plot) const {
    // Every sample that hits a set cell adds the same 2.0, so a pixel's colour depends only on how
    // many of its 36 samples hit: c, from 0 to 36.
    constexpr std::int32_t kMaxHits = kPlotSamples * kPlotSamples;
    std::array<RgbColor, kMaxHits + 1> trainingColours{};
    std::array<RgbColor, kMaxHits + 1> examColours{};
    for (std::int32_t c = 0; c <= kMaxHits; ++c) {
        trainingColours[static_cast<std::size_t>(c)] =
            blendByCoverage(2 * c, kPlotSamples, kChartBack, kTrainingFore);
        examColours[static_cast<std::size_t>(c)] =
            blendByCoverage(2 * c, kPlotSamples, kChartBack, kExamFore);
    }

    const std::int32_t columns = plotColumns();
    const std::vector<AxisTaps> columnTaps = sampleTaps(kMaskColumns);
    const std::vector<AxisTaps> rowTaps = sampleTaps(kMaskRows);

    // Hits along each row first, then along each column of those sums.
    std::vector<std::uint8_t> rowHits(kMaskCells, 0);
    const std::uint8_t* cells = m_mask.Cells();
    for (std::int32_t r = 0; r < kMaskRows; ++r) {
        const std::uint8_t* row = cells + static_cast<std::size_t>(r) * kMaskColumns;
        std::uint8_t* out = rowHits.data() + static_cast<std::size_t>(r) * kMaskColumns;
        for (std::int32_t i = 0; i < columns; ++i) {
            const AxisTaps& taps = columnTaps[static_cast<std::size_t>(i)];
            std::int32_t hits = 0;
            for (std::int32_t t = 0; t < taps.count; ++t) {
                hits +=
                    taps.weight[static_cast<std::size_t>(t)] * row[taps.index[static_cast<std::size_t>(t)]];
            }
            out[i] = static_cast<std::uint8_t>(hits);
        }
    }

    plotEachPixel(columns, examAfter, m_stepX, plot, [&](std::int32_t i, std::int32_t j, bool exam) {
        const AxisTaps& taps = rowTaps[static_cast<std::size_t>(j)];
        std::int32_t hits = 0;
        for (std::int32_t t = 0; t < taps.count; ++t) {
            hits += taps.weight[static_cast<std::size_t>(t)] *
                    rowHits[static_cast<std::size_t>(taps.index[static_cast<std::size_t>(t)]) * kMaskColumns +
                            static_cast<std::size_t>(i)];
        }
        return (exam ? examColours : trainingColours)[static_cast<std::size_t>(hits)];
    });
}

ChartLayout layoutChart(double stepX, double stepY, std::int32_t clientWidth, std::int32_t clientHeight,
                        std::int32_t examAfter) {
    ChartLayout layout;
    layout.plotTop = saturate(static_cast<std::int64_t>(stepY));
    const std::int32_t bottom = roundToInt(Extended(clientHeight) - stepY);
    layout.title = {0, 0};
    layout.training = {0, bottom};
    layout.exam = {roundToInt(examThreshold(examAfter, stepX)), bottom};
    const std::int32_t top = roundToInt(stepY);
    for (std::int32_t k = 0; k <= 10; ++k) {
        const std::int32_t y = roundToInt(Extended(k) * stepY + stepY);
        layout.grid.push_back({{0, y}, {clientWidth, y}});
        const std::int32_t x = roundToInt(Extended(k) * stepX);
        layout.grid.push_back({{x, top}, {x, bottom}});
    }
    return layout;
}

} // namespace kelo
