#include "lesson/word_list.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kLines = 1'000'000;

// Writes a million lines, each made by `line` from its number, into a file of the run's temporary folder.
template <typename LineMaker> QString writeGeneratedList(const QString& name, LineMaker line) {
    static QTemporaryDir dir;
    const QString file = dir.filePath(name);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        throw std::runtime_error("cannot write the generated list");
    }
    std::string chunk;
    for (int i = 0; i < kLines; ++i) {
        chunk += line(i, std::to_string(i));
        if (chunk.size() > (1 << 20)) {
            out.write(chunk.data(), static_cast<qint64>(chunk.size()));
            chunk.clear();
        }
    }
    out.write(chunk.data(), static_cast<qint64>(chunk.size()));
    return file;
}

// A million three-column lines, about 34 MB, made once for both benchmarks.
const QString& generatedList() {
    static const QString path = writeGeneratedList(QStringLiteral("big.txt"), [](int, const std::string& n) {
        return "word" + n + "\ttranslation" + n + "\tnote\n";
    });
    return path;
}

void BM_LoadWordList(benchmark::State& state) {
    const QString& path = generatedList();
    for (auto _ : state) {
        kelo::LoadedList loaded = kelo::loadWordList(path);
        if (!loaded || loaded->count() != kLines) {
            state.SkipWithError("wrong entry count");
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_LoadWordList)->Unit(benchmark::kMillisecond);

// Word stems of the scripts that lists are written in, all in NFC as editors save them: Latin with
// accents, Cyrillic, Greek, Hebrew, Arabic and CJK, two of three lines outside ASCII and the basic Latin.
struct ScriptWords {
    const char* phrase;
    const char* translation;
};
constexpr ScriptWords kScriptWords[] = {
    {"café", "кофе"},     {"слово", "word"},   {"λέξη", "слово"},   {"Straße", "улица"},
    {"מילה", "слово"},    {"كلمة", "слово"},   {"単語", "слово"},   {"word", "перевод"},
    {"ґанок", "крыльцо"}, {"θάλασσα", "море"}, {"niño", "ребёнок"}, {"Ελλάδα", "Греция"},
};

// A million lines shaped as those of generatedList(), about 45 MB.
const QString& generatedUtf8List() {
    static const QString path =
        writeGeneratedList(QStringLiteral("big_utf8.txt"), [](int i, const std::string& n) {
            const ScriptWords& words = kScriptWords[static_cast<std::size_t>(i) % std::size(kScriptWords)];
            return words.phrase + n + "\t" + words.translation + n + "\tnote\n";
        });
    return path;
}

void BM_LoadWordListUtf8(benchmark::State& state) {
    const QString& path = generatedUtf8List();
    for (auto _ : state) {
        kelo::LoadedList loaded = kelo::loadWordList(path);
        if (!loaded || loaded->count() != kLines || loaded->encoding() != kelo::ListEncoding::Utf8) {
            state.SkipWithError("wrong entry count or encoding");
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_LoadWordListUtf8)->Unit(benchmark::kMillisecond);

// The physical floor: read the file in 256 KiB chunks and count its line ends.
void BM_LineScanBaseline(benchmark::State& state) {
    const QString& path = generatedList();
    constexpr qint64 kChunk = 256 * 1024;
    auto buffer = std::make_unique<char[]>(kChunk);
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot open the generated list");
            break;
        }
        long lines = 0;
        for (qint64 got; (got = file.read(buffer.get(), kChunk)) > 0;) {
            const char* at = buffer.get();
            const char* end = at + got;
            while (
                (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at))))) {
                ++lines;
                ++at;
            }
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_LineScanBaseline)->Unit(benchmark::kMillisecond);

} // namespace
