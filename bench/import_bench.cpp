#include "import/import_file.h"
#include "import/import_source.h"
#include "import/list_export.h"

#include "anki_package_maker.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace {

constexpr int kTableRows = 100'000;
constexpr int kAnkiNotes = 50'000;

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

void writeBytes(const QString& path, const std::string& bytes) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        throw std::runtime_error("cannot write a generated input");
    }
}

// Entries as an export makes them: Latin phrases, Cyrillic translations, a note with a comma and quotes.
std::vector<kelo::ExportRow> generatedRows(int count) {
    std::vector<kelo::ExportRow> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        rows.push_back({"phrase " + n, "перевод слова " + n, "note, \"quoted\" " + n, ""});
    }
    return rows;
}

const QString& generatedFile(const char* name) {
    static std::map<std::string, QString> paths;
    auto [found, added] = paths.try_emplace(name);
    if (!added) {
        return found->second;
    }
    const QString path = folder().filePath(QString::fromUtf8(name));
    const std::string kind(name);
    if (kind == "table.csv") {
        writeBytes(path,
                   kelo::writeCsv(generatedRows(kTableRows), {"Слово", "Перевод", "Примечание", "Ещё"}));
    } else if (kind == "table.kvtml") {
        writeBytes(path, kelo::writeKvtml(generatedRows(kTableRows), {"English", "Русский"}));
    } else {
        std::vector<kelo::test::AnkiNote> notes;
        for (int i = 0; i < kAnkiNotes; ++i) {
            const std::string n = std::to_string(i);
            notes.push_back({i % 10 == 0 ? 2 : 1,
                             {"<b>phrase</b>&nbsp;" + n, "перевод<br>слова " + n + " [sound:a.mp3]"}});
        }
        kelo::test::writeAnkiPackage(
            path, folder().filePath(QStringLiteral("work.sqlite")), kelo::test::AnkiSchema::V18,
            {{1, "Basic", {"Front", "Back"}}, {2, "Basic (and reversed card)", {"Front", "Back"}}}, notes);
    }
    found->second = path;
    return found->second;
}

// Reads the file and maps its rows as the table fills: what the user waits for after the mapping dialog.
void importAndMap(benchmark::State& state, const char* name, std::size_t expected) {
    const QString& path = generatedFile(name);
    for (auto _ : state) {
        const kelo::ImportOutcome outcome = kelo::importFile(path);
        const auto* source = std::get_if<kelo::ImportSource>(&outcome);
        if (source == nullptr) {
            state.SkipWithError("the generated input did not import");
            break;
        }
        const std::vector<kelo::MappedRow> rows = kelo::applyMapping(*source, source->defaultMapping);
        if (rows.size() != expected || !rows.back().verdict.ok()) {
            state.SkipWithError("the generated input did not map whole");
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(expected));
}

void BM_ImportCsv(benchmark::State& state) {
    importAndMap(state, "table.csv", kTableRows + 1);
}
BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond);

void BM_ImportKvtml(benchmark::State& state) {
    importAndMap(state, "table.kvtml", kTableRows);
}
BENCHMARK(BM_ImportKvtml)->Unit(benchmark::kMillisecond);

// A schema 18 package (collection.anki21b beside the dummy collection.anki2) with 50,000 notes of two note
// types that share their fields, HTML and media references in every note.
void BM_ImportAnki(benchmark::State& state) {
    importAndMap(state, "deck.apkg", kAnkiNotes);
}
BENCHMARK(BM_ImportAnki)->Unit(benchmark::kMillisecond);

} // namespace
