#include "import_inputs.h"

#include "interchange/import_file.h"
#include "interchange/import_source.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Reads the file and maps its rows as the table fills: what the user waits for after the mapping dialog.
void importAndMap(benchmark::State& state, const char* name, std::size_t expected) {
    const QString& path = kelo::bench::importInput(name);
    for (auto _ : state) {
        const kelo::ImportOutcome outcome = kelo::importFile(path);
        if (!outcome) {
            state.SkipWithError("the generated input did not import");
            break;
        }
        const std::vector<kelo::MappedRow> rows = kelo::applyMapping(*outcome, outcome->defaultMapping);
        if (rows.size() != expected || rows.back().fault) {
            state.SkipWithError("the generated input did not map whole");
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(expected));
}

void BM_ImportCsv(benchmark::State& state) {
    importAndMap(state, "table.csv", kelo::bench::kImportTableRows + 1);
}
BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond);

void BM_ImportKvtml(benchmark::State& state) {
    importAndMap(state, "table.kvtml", kelo::bench::kImportTableRows);
}
// The time that counts is the wall clock's ("Time"): the whole path the user waits for, reading the file
// included.
BENCHMARK(BM_ImportKvtml)->Unit(benchmark::kMillisecond);

// A schema 18 package (collection.anki21b beside the dummy collection.anki2) with 50,000 notes of two note
// types that share their fields, HTML and media references in every note.
void BM_ImportAnki(benchmark::State& state) {
    importAndMap(state, "deck.apkg", kelo::bench::kImportAnkiNotes);
}
BENCHMARK(BM_ImportAnki)->Unit(benchmark::kMillisecond);

} // namespace
