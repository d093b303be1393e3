#include "progress/progress_store.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Loads a progress file of N records, finds the record made last and saves the file again.
void BM_ProgressRoundTrip(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kelo.set"));
    const std::string lastName = "list" + std::to_string(records - 1) + ".txt";
    {
        kelo::ProgressStore store;
        for (std::size_t i = 0; i < records; ++i) {
            store.newProgress("list" + std::to_string(i) + ".txt");
        }
        store.saveProgress(path);
    }
    for (auto _ : state) {
        kelo::ProgressStore store;
        store.loadProgress(path);
        // The save put the newest record first, so the load leaves it at the far end of the search.
        const kelo::ProgressRecord* found = store.findProgress(lastName);
        if (found == nullptr) {
            state.SkipWithError("record not found");
            break;
        }
        store.saveProgress(path);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records));
}
BENCHMARK(BM_ProgressRoundTrip)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
