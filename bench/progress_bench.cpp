#include "progress/progress_store.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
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

// One finished lesson saved into a file of N records that another trainer wrote since this one last read
// it, so the save reads the file, takes in the other's records and applies the lesson: the lock taken and
// released, the file read, merged and replaced.
void BM_ProgressSaveMerge(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kelo.set"));
    {
        kelo::ProgressStore other;
        for (std::size_t i = 0; i < records; ++i) {
            other.newProgress("list" + std::to_string(i) + ".txt");
        }
        other.saveProgress(path);
    }
    kelo::ProgressStore store;
    store.loadProgress(path);
    QFile file(path);
    std::uint8_t otherLessons = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The other trainer's lesson on the first list changes its count.
        if (!file.open(QIODevice::ReadWrite) || !file.seek(101)) {
            state.SkipWithError("cannot change the file");
            break;
        }
        otherLessons = static_cast<std::uint8_t>((otherLessons + 1) % 10);
        file.write(reinterpret_cast<const char*>(&otherLessons), 1);
        file.close();
        store.selectProgress(QStringLiteral("/lists/list7.txt"), 3);
        store.appendScore(90);
        state.ResumeTiming();
        store.saveProgress(path);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProgressSaveMerge)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
