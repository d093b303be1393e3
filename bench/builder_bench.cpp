#include "builder/list_file.h"
#include "support/text_1251.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

constexpr int kEntries = 100'000;

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// A hundred thousand entries of Latin phrases, Cyrillic translations and a note, with a comment line
// every thousand entries, as the builder writes them.
const QString& generatedList() {
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("builder.txt"));
        const std::string translation = kelo::utf8To1251("перевод слова ");
        std::string text;
        for (int i = 0; i < kEntries; ++i) {
            const std::string n = std::to_string(i);
            if (i % 1000 == 0) {
                text += kelo::utf8To1251("; часть ") + n + "\r\n";
            }
            text += "phrase " + n + "\t" + translation + n + "\tnote\r\n";
        }
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
            throw std::runtime_error("cannot write the generated list");
        }
        return file;
    }();
    return path;
}

void BM_BuilderOpen(benchmark::State& state) {
    const QString& path = generatedList();
    for (auto _ : state) {
        const kelo::OpenedList opened = kelo::openList(path);
        if (opened.document.entryCount() != kEntries || !opened.faultyLines.empty()) {
            state.SkipWithError("the generated list did not open whole");
        }
        benchmark::DoNotOptimize(opened.document.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_BuilderOpen)->Unit(benchmark::kMillisecond);

// Checks the table, writes it and replaces the file in one step, as «Создать базу» does.
void BM_BuilderSave(benchmark::State& state) {
    const kelo::OpenedList opened = kelo::openList(generatedList());
    const QString target = folder().filePath(QStringLiteral("saved.txt"));
    for (auto _ : state) {
        kelo::saveList(target, opened.document);
    }
    if (QFile(target).size() != QFile(generatedList()).size()) {
        state.SkipWithError("the saved list differs in size from the opened one");
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_BuilderSave)->Unit(benchmark::kMillisecond);

} // namespace
