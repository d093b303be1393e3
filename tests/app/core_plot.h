#pragma once

#include "chart/curve_mask.h"

// The chart's plot as the core computes it for a record, without a window: what the window must show.
inline kelo::ChartPlot corePlot(const kelo::ProgressRecord& record, int examAfter) {
    kelo::ChartModel model;
    model.setChartProgress(record);
    model.setSteps(kelo::kChartStepX, kelo::kChartStepY);
    model.buildCurveMask();
    kelo::ChartPlot plot;
    model.drawPlot(examAfter, plot);
    return plot;
}
