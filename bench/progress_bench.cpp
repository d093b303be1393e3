#include "core/progress_store.h"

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
            store.NewProgress("list" + std::to_string(i) + ".txt");
        }
        store.SaveProgress(path);
    }
    for (auto _ : state) {
        kelo::ProgressStore store;
        store.LoadProgress(path);
        // The save put the newest record first, so the load leaves it at the far end of the search.
        const kelo::tProgress* found = store.FindProgress(lastName);
        if (found == nullptr) {
            state.SkipWithError("record not found");
            break;
        }
        store.SaveProgress(path);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records));
}
BENCHMARK(BM_ProgressRoundTrip)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
