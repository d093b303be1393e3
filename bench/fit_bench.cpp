#include "simulated_reviews.h"

#include "review/fsrs_fit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// The whole fit of a simulated learner's log: its training items, the pre-training, five epochs and both
// evaluations (3,000 entries make about 27,000 reviews).
void BM_FitParameters(benchmark::State& state) {
    const std::vector<kelo::ReviewLogRow> log =
        kelo::testing::simulateReviewLog(static_cast<int>(state.range(0)), 13);
    const kelo::Day today = std::max_element(log.begin(), log.end(), [](const auto& a, const auto& b) {
                                return a.day < b.day;
                            })->day;
    for (auto _ : state) {
        std::mt19937_64 random(2023);
        auto report = kelo::fitFsrsWeights(log, today, kelo::kFsrsDefaultWeights, random);
        if (!report || report->outcome != kelo::FsrsFitOutcome::Full) {
            state.SkipWithError("the fit did not run in full");
            break;
        }
        benchmark::DoNotOptimize(report);
    }
    state.counters["reviews"] = static_cast<double>(log.size());
}
BENCHMARK(BM_FitParameters)->Arg(3000)->Unit(benchmark::kMillisecond);

} // namespace
