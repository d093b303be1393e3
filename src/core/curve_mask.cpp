#include "core/curve_mask.h"

#include "core/chart_arithmetic.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace kelo {

namespace {

std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int32_t RoundToInt(Extended value) {
    return Saturate(RoundEven(value));
}

// Columns from this one on are exam lessons. The sum is taken in 64 bits so that the largest option
// value cannot wrap round to a negative threshold.
Extended ExamThreshold(std::int32_t examAfter, double stepX) {
    return Extended(std::int64_t{examAfter} + 1) * stepX;
}

// Runs the plot's loops in the order the colours depend on: column by column, switching to the exam
// colour right after the first pixel of the first exam column.
template <typename PixelColour>
void PlotEachPixel(std::int32_t columns, std::int32_t examAfter, double stepX, ChartPlot& plot,
                   PixelColour&& pixelColour) {
    plot.Columns = columns;
    std::fill(plot.Pixels.begin(), plot.Pixels.end(), kChartBack);
    const Extended threshold = ExamThreshold(examAfter, stepX);
    bool exam = false;
    for (std::int32_t i = 0; i < columns; ++i) {
        for (std::int32_t j = 0; j < kMaskRows; ++j) {
            plot.Pixels[static_cast<std::size_t>(j) * kMaskColumns + static_cast<std::size_t>(i)] =
                pixelColour(i, j, exam);
            if (Extended(i) >= threshold) {
                exam = true;
            }
        }
    }
}

// The cells one axis's samples fall on, with how many samples fall on each.
struct AxisTaps {
    std::array<std::int32_t, kPlotSamples> Index{};
    std::array<std::uint8_t, kPlotSamples> Weight{};
    std::int32_t Count = 0;
};

// Sample positions computed exactly as AntiAliasedPixel computes them, and kept or dropped exactly as
// MaskCoverage keeps or drops them along this axis.
std::vector<AxisTaps> SampleTaps(std::int32_t length) {
    std::vector<AxisTaps> taps(static_cast<std::size_t>(length));
    for (std::int32_t k = 0; k < length; ++k) {
        AxisTaps& axis = taps[static_cast<std::size_t>(k)];
        for (std::int32_t a = 1; a <= kPlotSamples; ++a) {
            const auto u = static_cast<double>((Extended(k) - kPlotSampleSize) +
                                               Extended(a) * kPlotSampleSize / (kPlotSamples + 1));
            if (!(u >= 0 && u <= length - 1)) {
                continue;
            }
            const auto cell = static_cast<std::int32_t>(RoundEven(u));
            if (axis.Count > 0 && axis.Index[static_cast<std::size_t>(axis.Count - 1)] == cell) {
                ++axis.Weight[static_cast<std::size_t>(axis.Count - 1)];
            } else {
                axis.Index[static_cast<std::size_t>(axis.Count)] = cell;
                axis.Weight[static_cast<std::size_t>(axis.Count)] = 1;
                ++axis.Count;
            }
        }
    }
    return taps;
}

} // namespace

std::int32_t ScoreHeight(std::uint8_t score, double stepY) {
    // The quotient stays in extended precision: in double, 2.1 * 15 would round up to 32.
    return RoundToInt(Extended(score) / 10 * stepY);
}

void CurveMask::SetMaskCell(std::int32_t X, std::int32_t Y) {
    if (Y >= 0 && Y < kMaskRows && X >= 0 && X < kMaskColumns) {
        m_cells[static_cast<std::size_t>(Y) * kMaskColumns + static_cast<std::size_t>(X)] = 1;
    }
}

bool CurveMask::Cell(std::int32_t X, std::int32_t Y) const {
    return Y >= 0 && Y < kMaskRows && X >= 0 && X < kMaskColumns &&
           m_cells[static_cast<std::size_t>(Y) * kMaskColumns + static_cast<std::size_t>(X)] != 0;
}

std::size_t CurveMask::SetCellCount() const {
    return static_cast<std::size_t>(std::count(m_cells.begin(), m_cells.end(), std::uint8_t{1}));
}

void CurveMask::MaskLine(std::int32_t X0, std::int32_t Y0, std::int32_t X1, std::int32_t Y1) {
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
    SetMaskCell(Saturate(x), Saturate(y));
    while (majorCoord < stop) {
        ++majorCoord;
        if (e > 0) {
            minorCoord += minorStep;
            e += k2;
        } else {
            e += k1;
        }
        SetMaskCell(Saturate(x), Saturate(y));
    }
}

double CurveMask::MaskCoverage(double X, double Y) const {
    // The bounds are tested before rounding, so -0.3 is outside although it rounds to 0.
    if (!(Y >= 0 && Y <= kMaskRows - 1 && X >= 0 && X <= kMaskColumns - 1)) {
        return 0.0;
    }
    return Cell(static_cast<std::int32_t>(RoundEven(X)), static_cast<std::int32_t>(RoundEven(Y))) ? 2.0 : 0.0;
}

void ChartModel::SetSteps(double stepX, double stepY) {
    m_stepX = stepX;
    m_stepY = stepY;
}

void ChartModel::TraceSegment(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    m_curve.SplineInit(a, b, c, d);
    // One step past c along the turned-back slope; the next segment restarts at c from its own height.
    std::int32_t prev = b;
    for (std::int32_t x = a; x <= c; ++x) {
        const std::int32_t h = RoundToInt(m_curve.SplineStep());
        m_mask.MaskLine(x, kMaskRows - prev, x + 1, kMaskRows - h);
        prev = h;
    }
}

void ChartModel::BuildCurveMask() {
    m_mask.Clear();
    const auto& scores = m_chartProgress.Scores;
    // The first segment, from the origin, is drawn even when no lesson is recorded.
    TraceSegment(0, 0, RoundToInt(m_stepX), ScoreHeight(scores[0], m_stepY));
    const auto lessons = static_cast<std::int32_t>(m_chartProgress.ScoreCount());
    for (std::int32_t f = 1; f < lessons; ++f) {
        const auto from = static_cast<std::size_t>(f - 1);
        TraceSegment(RoundToInt(Extended(f) * m_stepX), ScoreHeight(scores[from], m_stepY),
                     RoundToInt(Extended(f + 1) * m_stepX), ScoreHeight(scores[from + 1], m_stepY));
    }
}

std::int32_t ChartModel::PlotColumns() const {
    const Extended width = Extended(m_chartProgress.ScoreCount()) * m_stepX;
    if (!(width > 0)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::min<Extended>(width, kMaskColumns));
}

void ChartModel::DrawPlotSampled(std::int32_t examAfter, ChartPlot& plot) const {
    const CoverageFunc coverage = [this](double x, double y) { return m_mask.MaskCoverage(x, y); };
    PlotEachPixel(PlotColumns(), examAfter, m_stepX, plot, [&](std::int32_t i, std::int32_t j, bool exam) {
        RgbColor out;
        AntiAliasedPixel(kPlotSamples, out, coverage, i, j, kPlotSampleSize, kChartBack,
                         exam ? kExamFore : kTrainingFore);
        return out;
    });
}

void ChartModel::DrawPlot(std::int32_t examAfter, ChartPlot& plot) const {
    // Every sample that hits a set cell adds the same 2.0, so a pixel's colour depends only on how
    // many of its 36 samples hit: c, from 0 to 36.
    constexpr std::int32_t kMaxHits = kPlotSamples * kPlotSamples;
    std::array<RgbColor, kMaxHits + 1> trainingColours{};
    std::array<RgbColor, kMaxHits + 1> examColours{};
    for (std::int32_t c = 0; c <= kMaxHits; ++c) {
        trainingColours[static_cast<std::size_t>(c)] =
            BlendByCoverage(2 * c, kPlotSamples, kChartBack, kTrainingFore);
        examColours[static_cast<std::size_t>(c)] =
            BlendByCoverage(2 * c, kPlotSamples, kChartBack, kExamFore);
    }

    const std::int32_t columns = PlotColumns();
    const std::vector<AxisTaps> columnTaps = SampleTaps(kMaskColumns);
    const std::vector<AxisTaps> rowTaps = SampleTaps(kMaskRows);

    // Hits along each row first, then along each column of those sums.
    std::vector<std::uint8_t> rowHits(kMaskCells, 0);
    const std::uint8_t* cells = m_mask.Cells();
    for (std::int32_t r = 0; r < kMaskRows; ++r) {
        const std::uint8_t* row = cells + static_cast<std::size_t>(r) * kMaskColumns;
        std::uint8_t* out = rowHits.data() + static_cast<std::size_t>(r) * kMaskColumns;
        for (std::int32_t i = 0; i < columns; ++i) {
            const AxisTaps& taps = columnTaps[static_cast<std::size_t>(i)];
            std::int32_t hits = 0;
            for (std::int32_t t = 0; t < taps.Count; ++t) {
                hits +=
                    taps.Weight[static_cast<std::size_t>(t)] * row[taps.Index[static_cast<std::size_t>(t)]];
            }
            out[i] = static_cast<std::uint8_t>(hits);
        }
    }

    PlotEachPixel(columns, examAfter, m_stepX, plot, [&](std::int32_t i, std::int32_t j, bool exam) {
        const AxisTaps& taps = rowTaps[static_cast<std::size_t>(j)];
        std::int32_t hits = 0;
        for (std::int32_t t = 0; t < taps.Count; ++t) {
            hits += taps.Weight[static_cast<std::size_t>(t)] *
                    rowHits[static_cast<std::size_t>(taps.Index[static_cast<std::size_t>(t)]) * kMaskColumns +
                            static_cast<std::size_t>(i)];
        }
        return (exam ? examColours : trainingColours)[static_cast<std::size_t>(hits)];
    });
}

ChartLayout LayoutChart(double stepX, double stepY, std::int32_t clientWidth, std::int32_t clientHeight,
                        std::int32_t examAfter) {
    ChartLayout layout;
    layout.PlotTop = Saturate(static_cast<std::int64_t>(stepY));
    const std::int32_t bottom = RoundToInt(Extended(clientHeight) - stepY);
    layout.Title = {0, 0};
    layout.Training = {0, bottom};
    layout.Exam = {RoundToInt(ExamThreshold(examAfter, stepX)), bottom};
    const std::int32_t top = RoundToInt(stepY);
    for (std::int32_t k = 0; k <= 10; ++k) {
        const std::int32_t y = RoundToInt(Extended(k) * stepY + stepY);
        layout.Grid.push_back({{0, y}, {clientWidth, y}});
        const std::int32_t x = RoundToInt(Extended(k) * stepX);
        layout.Grid.push_back({{x, top}, {x, bottom}});
    }
    return layout;
}

} // namespace kelo
