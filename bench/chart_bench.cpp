#include "core/curve_mask.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

kelo::ChartModel FullChart() {
    kelo::tProgress record;
    record.Lessons = 10;
    const std::uint8_t scores[] = {35, 62, 48, 81, 77, 90, 58, 100, 86, 93};
    std::copy(std::begin(scores), std::end(scores), record.Scores);
    kelo::ChartModel model;
    model.SetChartProgress(record);
    return model;
}

// One paint of a full chart: scales, mask rebuilt from scratch, every plot pixel.
void BM_ChartPaint(benchmark::State& state) {
    kelo::ChartModel model = FullChart();
    kelo::ChartPlot plot;
    for (auto _ : state) {
        model.SetSteps(kelo::kChartStepX, kelo::kChartStepY);
        model.BuildCurveMask();
        model.DrawPlot(3, plot);
        benchmark::DoNotOptimize(plot.Pixels.data());
    }
}
BENCHMARK(BM_ChartPaint)->Unit(benchmark::kMicrosecond);

// The same paint with 36 coverage samples per pixel, for comparison.
void BM_ChartPaintSampled(benchmark::State& state) {
    kelo::ChartModel model = FullChart();
    kelo::ChartPlot plot;
    for (auto _ : state) {
        model.SetSteps(kelo::kChartStepX, kelo::kChartStepY);
        model.BuildCurveMask();
        model.DrawPlotSampled(3, plot);
        benchmark::DoNotOptimize(plot.Pixels.data());
    }
}
BENCHMARK(BM_ChartPaintSampled)->Unit(benchmark::kMillisecond);

} // namespace
