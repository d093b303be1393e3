#pragma once

#include <QString>

namespace kelo::bench {

constexpr int kImportTableRows = 100'000;
constexpr int kImportAnkiNotes = 50'000;

// The import benchmarks' inputs, made once a run in a temporary folder: "table.csv" and "table.kvtml"
// hold kImportTableRows entries as an export writes them, "deck.apkg" kImportAnkiNotes notes.
const QString& importInput(const char* name);

} // namespace kelo::bench
