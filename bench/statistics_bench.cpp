#include "statistics_store.h"

#include "statistics/statistics_reader.h"

#include <benchmark/benchmark.h>

namespace {

// Every page's figures for «Все списки» on a store of thirty years: the read, and each period of the
// forecast and the review history.
void BM_Statistics(benchmark::State& state) {
    const QString path = kelo::bench::thirtyYearStore().path();
    const kelo::Day today = kelo::bench::statisticsToday();
    std::int64_t reviews = 0;
    for (auto _ : state) {
        const kelo::StatisticsReading reading = kelo::readStatistics(path, std::nullopt, today);
        for (const kelo::StatisticsPeriod period :
             {kelo::StatisticsPeriod::Month, kelo::StatisticsPeriod::Quarter, kelo::StatisticsPeriod::Year}) {
            benchmark::DoNotOptimize(reading.statistics.forecast(period));
            benchmark::DoNotOptimize(reading.statistics.reviews(period));
        }
        reviews = reading.statistics.retention(kelo::RetentionSpan::AllTime).all.reviews;
    }
    state.counters["reviews after a day or more"] = static_cast<double>(reviews);
}
BENCHMARK(BM_Statistics)->Unit(benchmark::kMillisecond);

} // namespace
