#include "chart/curve_mask.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

kelo::ChartModel fullChart() {
    kelo::ProgressRecord record;
    record.lessons = 10;
    const std::uint8_t scores[] = {35, 62, 48, 81, 77, 90, 58, 100, 86, 93};
    std::copy(std::begin(scores), std::end(scores), record.scores);
    kelo::ChartModel model;
    model.setChartProgress(record);
    return model;
}

// One paint of a full chart: scales, mask rebuilt from scratch, every plot pixel.
void BM_ChartPaint(benchmark::State& state) {
    kelo::ChartModel model = fullChart();
    kelo::ChartPlot plot;
    for (auto _ : state) {
        model.setSteps(kelo::kChartStepX, kelo::kChartStepY);
        model.buildCurveMask();
        model.drawPlot(3, plot);
        benchmark::DoNotOptimize(plot.pixels.data());
    }
}
BENCHMARK(BM_ChartPaint)->Unit(benchmark::kMicrosecond);

// The same paint with 36 coverage samples per pixel, for comparison.
void BM_ChartPaintSampled(benchmark::State& state) {
    kelo::ChartModel model = fullChart();
    kelo::ChartPlot plot;
    for (auto _ : state) {
        model.setSteps(kelo::kChartStepX, kelo::kChartStepY);
        model.buildCurveMask();
        model.drawPlotSampled(3, plot);
        benchmark::DoNotOptimize(plot.pixels.data());
    }
}
BENCHMARK(BM_ChartPaintSampled)->Unit(benchmark::kMillisecond);

} // namespace
