// The main window on a list whose single entry is 100 MB: from the chosen file to a lesson that can be
// answered, with the window laid out and painted. Run it alone (--benchmark_filter=HugeEntry) for the
// peak memory counter to belong to it.
#include "bench_windows.h"
#include "dialogs.h"
#include "import_inputs.h"
#include "list_builder_window.h"
#include "main_window.h"
#include "statistics_store.h"
#include "statistics_window.h"
#include "lesson/random_source.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

using kelo::bench::BenchDialogs;
using kelo::bench::ensureApplication;

constexpr qint64 kColumnBytes = 50 * 1024 * 1024;

void writeColumn(QFile& out) {
    const QByteArray chunk = QByteArray("many words ").repeated(100'000);
    for (qint64 written = 0; written < kColumnBytes; written += chunk.size()) {
        if (out.write(chunk) != chunk.size()) {
            throw std::runtime_error("cannot write the huge list");
        }
    }
}

// One line: a phrase of 50 MB, a TAB and a translation of 50 MB.
const QString& hugeList(const QTemporaryDir& dir) {
    static const QString path = [&dir] {
        const QString file = dir.filePath(QStringLiteral("huge.txt"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly)) {
            throw std::runtime_error("cannot write the huge list");
        }
        writeColumn(out);
        out.write("\t");
        writeColumn(out);
        out.write("\n");
        return file;
    }();
    return path;
}

double peakMebibytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_HugeEntryListToFirstAnswer(benchmark::State& state) {
    ensureApplication();
    static QTemporaryDir dir;
    const QString& list = hugeList(dir);
    const double fileMebibytes = static_cast<double>(QFile(list).size()) / (1024.0 * 1024.0);
    double openSeconds = 0;
    double answerSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchDialogs dialogs(list);
        kelo::SeededRandom random(1);
        auto window = std::make_unique<kelo::app::MainWindow>(
            dialogs, random, dir.filePath("kelo.set"), dir.filePath("data"), dir.filePath("kelomira.conf"));
        state.ResumeTiming();

        // The first show brings up the open dialog, which chooses the list at once.
        const auto chosen = std::chrono::steady_clock::now();
        window->show();
        // The open dialog comes once the window is painted; the loop runs until the lesson is up.
        const auto deadline = chosen + std::chrono::seconds(60);
        while (!window->session().lesson().lessonActive() && std::chrono::steady_clock::now() < deadline) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        benchmark::DoNotOptimize(window->grab());
        if (!window->session().lesson().lessonActive()) {
            state.SkipWithError("the huge list did not open");
            break;
        }
        const auto drillable = std::chrono::steady_clock::now();
        // An empty answer is a wrong one: the correction box and the last-entry line show the entry too.
        window->confirmAnswer();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window->grab());
        const auto answered = std::chrono::steady_clock::now();
        openSeconds += std::chrono::duration<double>(drillable - chosen).count();
        answerSeconds += std::chrono::duration<double>(answered - drillable).count();
        if (window->session().lesson().mistakes() != 1) {
            state.SkipWithError("the answer was not judged");
            break;
        }

        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    // Wall-clock seconds a run, from the chosen file to the first question, and for the wrong answer.
    state.counters["open_s"] = benchmark::Counter(openSeconds, benchmark::Counter::kAvgIterations);
    state.counters["answer_s"] = benchmark::Counter(answerSeconds, benchmark::Counter::kAvgIterations);
    state.counters["file_MiB"] = fileMebibytes;
    state.counters["peak_rss_MiB"] = peakMebibytes();
}
BENCHMARK(BM_HugeEntryListToFirstAnswer)->Unit(benchmark::kMillisecond)->Iterations(3);

// Notes when the import's mapping dialog is on the screen, painted, and cancels it there.
class MappingDialogClock : public kelo::app::Dialogs {
public:
    void message(QWidget*, const QString&) override {}
    void error(QWidget*, const QString& text) override { failure = text; }
    bool runDialog(QDialog& dialog) override {
        dialog.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dialog.grab());
        shown = std::chrono::steady_clock::now();
        dialog.hide();
        return false;
    }

    std::chrono::steady_clock::time_point shown;
    QString failure;
};

// From the file chosen in the builder's import to its mapping dialog on the screen: what the user waits for
// before the first choice. Argument: 0 the CSV, 1 the kvtml file of 100,000 entries, 2 the Anki package of
// 50,000 notes.
void BM_ImportMappingDialog(benchmark::State& state) {
    static const char* const kInputs[] = {"table.csv", "table.kvtml", "deck.apkg"};
    ensureApplication();
    const QString& path = kelo::bench::importInput(kInputs[state.range(0)]);
    for (auto _ : state) {
        MappingDialogClock dialogs;
        kelo::app::ListBuilderWindow window(dialogs);
        const auto chosen = std::chrono::steady_clock::now();
        window.importCollection(path);
        if (!dialogs.failure.isEmpty() || dialogs.shown < chosen) {
            state.SkipWithError("the mapping dialog did not show");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(dialogs.shown - chosen).count());
    }
}
BENCHMARK(BM_ImportMappingDialog)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);

// From «Файл → Статистика…» to its first page painted, on the store of thirty years.
void BM_StatisticsWindow(benchmark::State& state) {
    ensureApplication();
    const QString folder = kelo::bench::thirtyYearStore().folder();
    BenchDialogs dialogs({});
    kelo::SeededRandom random(1);
    kelo::app::MainWindow window(dialogs, random, folder + QStringLiteral("/kelo.set"), folder,
                                 folder + QStringLiteral("/kelomira.conf"));
    window.openReviewStore();
    auto* menuItem = window.findChild<QAction*>(QStringLiteral("statisticsAction"));
    for (auto _ : state) {
        const auto chosen = std::chrono::steady_clock::now();
        menuItem->trigger();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.statisticsWindow()->grab());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - chosen).count());
        window.statisticsWindow()->hide();
    }
}
BENCHMARK(BM_StatisticsWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
