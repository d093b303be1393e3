/*
 * Times opening and saving a word list of 100,000 entries, once in Windows-1251 (argument 0) and
 * once in UTF-8 (argument 1). The lists are generated on first use into a temporary folder that
 * both benchmarks share, before any timed loop starts. Each benchmark also checks its outcome and
 * reports an error when entries or bytes are lost, so a faulty run does not pass for a fast one.
 */
#include "builder/list_file.h"
#include "text/text_1251.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace {

constexpr int kEntries = 100'000;

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

QString writeGeneratedList(kelo::ListEncoding encoding) {
    const bool utf8 = encoding == kelo::ListEncoding::Utf8;
    const QString file = folder().filePath(utf8 ? QStringLiteral("utf8.txt") : QStringLiteral("cp1251.txt"));
    auto local = [utf8](const char* text) { return utf8 ? std::string(text) : kelo::utf8To1251(text); };
    const std::string translation = local("перевод слова ");
    const std::string comment = local("; часть ");
    // Windows-1251 cannot hold this Greek word, so the code-page list gets a Latin note.
    const std::string note = utf8 ? "σημείωση" : "note";
    std::string text;
    for (int i = 0; i < kEntries; ++i) {
        const std::string n = std::to_string(i);
        // Comment lines precede entries 0, 1000, up to 99000: 100 extra lines that must not count
        // as entries.
        if (i % 1000 == 0) {
            text += comment + n + "\r\n";
        }
        text += "phrase " + n + "\t" + translation + n + "\t" + note + "\r\n";
    }
    QFile out(file);
    // Opened without text mode, so the "\r\n" endings reach the disk unchanged; a short write
    // counts as a failure too.
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        throw std::runtime_error("cannot write the generated list");
    }
    return file;
}

// A hundred thousand entries of Latin phrases, Cyrillic translations and a note, with a comment line
// every thousand entries, as the builder writes them: in Windows-1251, or in UTF-8 with Greek notes.
const QString& generatedList(kelo::ListEncoding encoding) {
    // The first call writes both files, whichever encoding it asks for; later calls only return a
    // path.
    static const QString codePage = writeGeneratedList(kelo::ListEncoding::Windows1251);
    static const QString utf8 = writeGeneratedList(kelo::ListEncoding::Utf8);
    return encoding == kelo::ListEncoding::Utf8 ? utf8 : codePage;
}

kelo::ListEncoding encodingArgument(const benchmark::State& state) {
    return state.range(0) == 0 ? kelo::ListEncoding::Windows1251 : kelo::ListEncoding::Utf8;
}

void BM_BuilderOpen(benchmark::State& state) {
    const QString& path = generatedList(encodingArgument(state));
    for (auto _ : state) {
        const kelo::OpenedList opened = kelo::openList(path);
        if (opened.document.entryCount() != kEntries || !opened.faultyLines.empty()) {
            state.SkipWithError("the generated list did not open whole");
        }
        benchmark::DoNotOptimize(opened.document.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_BuilderOpen)->ArgName("utf8")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Decides the encoding, checks the table, writes it and replaces the file in one step, as «Создать базу»
// does.
void BM_BuilderSave(benchmark::State& state) {
    const QString& source = generatedList(encodingArgument(state));
    // Opened once outside the loop, so only deciding the encoding and saving are timed.
    const kelo::OpenedList opened = kelo::openList(source);
    // From the second iteration on, each save replaces the file left by the one before.
    const QString target = folder().filePath(QStringLiteral("saved.txt"));
    for (auto _ : state) {
        const kelo::Result<kelo::ListEncoding, kelo::OutsideCodePage> encoding =
            kelo::decideSaveEncoding(opened.document, std::nullopt, 1);
        kelo::saveList(target, opened.document, *encoding);
    }
    // The document is saved unedited, so the sizes must match. A save in the other encoding would
    // show here, since a Cyrillic letter takes one byte in Windows-1251 and two in UTF-8.
    if (QFile(target).size() != QFile(source).size()) {
        state.SkipWithError("the saved list differs in size from the opened one");
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_BuilderSave)->ArgName("utf8")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
