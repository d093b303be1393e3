#pragma once

#include "chart/anti_aliasing.h"
#include "progress/progress_store.h"
#include "chart/score_curve.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelo {

inline constexpr std::int32_t kMaskRows = 150;
inline constexpr std::int32_t kMaskColumns = 300;
inline constexpr std::size_t kMaskCells = std::size_t{kMaskRows} * kMaskColumns;

// The chart's own scales during a paint: pixels per lesson and pixels per ten score points.
inline constexpr double kChartStepX = 30.0;
inline constexpr double kChartStepY = 15.0;

// The plot's sampling: a 6 x 6 grid over a square of two pixels.
inline constexpr std::uint8_t kPlotSamples = 6;
inline constexpr double kPlotSampleSize = 2.0;

inline constexpr RgbColor kChartBack{0, 0, 0};
inline constexpr RgbColor kTrainingFore{0, 255, 0};
inline constexpr RgbColor kExamFore{255, 0, 0};

// Height in pixels above the mask's bottom edge of a score in percent.
std::int32_t scoreHeight(std::uint8_t score, double stepY);

// The one-pixel-wide curve: 150 rows of 300 cells, row 0 at the top.
class CurveMask {
public:
    void clear() { m_cells.fill(0); }
    // Cells outside the mask are ignored, so the curve clips quietly at the edges.
    void setMaskCell(std::int32_t X, std::int32_t Y);
    // The digital straight line between two cells, both ends included.
    void maskLine(std::int32_t X0, std::int32_t Y0, std::int32_t X1, std::int32_t Y1);
    // 2.0 on a set cell, so that a pixel is fully covered when half of its samples hit the curve.
    double maskCoverage(double X, double Y) const;

    bool cell(std::int32_t X, std::int32_t Y) const;
    std::size_t setCellCount() const;
    const std::uint8_t* Cells() const { return m_cells.data(); }

private:
    std::array<std::uint8_t, kMaskCells> m_cells{};
};

// The plot area's colours: 150 rows of 300 pixels, row by row. Pixels right of the plotted columns
// keep the background.
struct ChartPlot {
    std::int32_t columns = 0;
    std::vector<RgbColor> pixels = std::vector<RgbColor>(kMaskCells, kChartBack);

    RgbColor pixel(std::int32_t X, std::int32_t Y) const {
        return pixels[static_cast<std::size_t>(Y) * kMaskColumns + static_cast<std::size_t>(X)];
    }
};

// The chart's state for the run: its copy of a progress record, its scales, the curve tracer and
// the mask.
class ChartModel {
public:
    void setChartProgress(const ProgressRecord& record) { m_chartProgress = record; }

    double stepX() const { return m_stepX; }
    double stepY() const { return m_stepY; }
    void setSteps(double stepX, double stepY);

    // Redraws the mask from scratch: the curve from the origin through every recorded score. A damaged
    // lesson count is read as at most ten, so only the ten scores are ever read.
    void buildCurveMask();

    // The antialiased plot, green up to the first exam lesson and red from there. The two give the
    // same pixels: drawPlotSampled samples the mask 36 times per pixel, drawPlot sums the same
    // samples per cell, since each axis's sample positions depend on that axis alone.
    void drawPlot(std::int32_t examAfter, ChartPlot& plot) const;
    void drawPlotSampled(std::int32_t examAfter, ChartPlot& plot) const;

    const CurveMask& mask() const { return m_mask; }

private:
    void traceSegment(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
    std::int32_t plotColumns() const;

    ProgressRecord m_chartProgress;
    double m_stepX = 0.0;
    double m_stepY = 0.0;
    ScoreCurve m_curve;
    CurveMask m_mask;
};

// Where the chart window puts its texts and grid lines, in window pixels.
struct ChartPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

// A move-to/line-to line: From is drawn, To is left out.
struct ChartLine {
    ChartPoint from;
    ChartPoint to;
    friend bool operator==(const ChartLine&, const ChartLine&) = default;
};

struct ChartLayout {
    std::int32_t plotTop = 0;
    ChartPoint title;
    ChartPoint training;
    ChartPoint exam;
    std::vector<ChartLine> grid; // in drawing order
};

ChartLayout layoutChart(double stepX, double stepY, std::int32_t clientWidth, std::int32_t clientHeight,
                        std::int32_t examAfter);

} // namespace kelo
