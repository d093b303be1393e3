#include "core/drill.h"
#include "core/text_1251.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

// Takes every window call and does nothing, so that only the lesson itself is measured.
class NullView : public kelo::LessonView {
public:
    void ShowQuestion(std::string_view) override {}
    void ShowNewWord(std::string_view, std::string_view) override {}
    void ClearNewWord() override {}
    void AddSuggestion(std::string_view) override {}
    void RemoveSuggestion(std::string_view) override {}
    void ShowStatus(std::string_view) override {}
    void ShowLastEntry(std::string_view) override {}
    void ResetInput() override {}
    void EndLesson() override {}
    void ShowMessage(std::string_view) override {}
};

// A generated list of the given size, loaded and selected, with a drill over it.
class BenchLesson {
public:
    BenchLesson(std::int32_t entries, bool exam) : drill(list, progress, options, view, random) {
        options.ShowLastWord = true;
        options.ExamAfter = exam ? -1 : 3;
        const QString path = dir.filePath(QStringLiteral("list.txt"));
        WriteList(path, entries);
        std::int32_t count = 0;
        if (!kelo::LoadWordList(path, list, count, view) || count != entries) {
            throw std::runtime_error("the generated list does not load");
        }
        progress.SelectProgress(path, options);
    }

    // Runs one lesson to its end, every `wrongEvery`-th answer wrong (0: none); gives the answers.
    std::int64_t Run(int wrongEvery) {
        drill.StartLesson();
        std::string answer;
        std::int64_t answers = 0;
        while (drill.LessonActive()) {
            ++answers;
            if (wrongEvery != 0 && answers % wrongEvery == 0) {
                answer = "#";
            } else {
                answer.assign(drill.CurrentWord()->Translation());
            }
            drill.CheckAnswer(answer);
        }
        return answers;
    }

private:
    static void WriteList(const QString& path, std::int32_t entries) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly)) {
            throw std::runtime_error("cannot write the generated list");
        }
        const std::string translation = kelo::Utf8To1251("Перевод");
        std::string text;
        for (std::int32_t i = 0; i < entries; ++i) {
            const std::string n = std::to_string(i);
            text += "word" + n + "\t" + translation + n + "\tnote\n";
        }
        out.write(text.data(), static_cast<qint64>(text.size()));
    }

    QTemporaryDir dir;
    kelo::Options options;
    kelo::ProgressStore progress;
    kelo::WordList list;
    NullView view;
    kelo::SeededRandom random{20240601};
    kelo::Drill drill;
};

void RunLessons(benchmark::State& state, bool exam, int wrongEvery) {
    BenchLesson lesson(static_cast<std::int32_t>(state.range(0)), exam);
    std::int64_t answers = 0;
    for (auto _ : state) {
        answers += lesson.Run(wrongEvery);
    }
    state.SetItemsProcessed(answers);
    state.counters["per_answer"] = benchmark::Counter(
        static_cast<double>(answers), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A whole training lesson, every answer right.
void BM_Lesson(benchmark::State& state) {
    RunLessons(state, false, 0);
}
BENCHMARK(BM_Lesson)->Arg(100)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A whole exam, every fourth answer wrong.
void BM_ExamLesson(benchmark::State& state) {
    RunLessons(state, true, 4);
}
BENCHMARK(BM_ExamLesson)->Arg(100)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace
