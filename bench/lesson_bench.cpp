#include "null_lesson_view.h"

#include "lesson/answer_check.h"
#include "lesson/drill.h"
#include "text/text_1251.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

using kelo::test::NullView;

// A generated list of the given size, loaded and selected, with a drill over it.
class BenchLesson {
public:
    BenchLesson(std::int32_t entries, bool exam, kelo::DirectionMode directions = {},
                kelo::AnswerRules answers = {})
        : drill(list, progress, rules, view, random) {
        rules.directions = directions;
        rules.answers = answers;
        // A list is examined once more lessons than this are recorded; a new record has none.
        const std::int32_t examAfter = exam ? -1 : 3;
        const QString path = dir.filePath(QStringLiteral("list.txt"));
        writeList(path, entries);
        kelo::LoadedList loaded = kelo::loadWordList(path);
        if (!loaded) {
            throw std::runtime_error("the generated list does not load");
        }
        list = std::move(loaded).value();
        if (list.count() != entries) {
            throw std::runtime_error("the generated list lost entries");
        }
        progress.selectProgress(path, examAfter);
    }

    // Runs one lesson to its end, every `wrongEvery`-th answer wrong (0: none); gives the answers.
    std::int64_t run(int wrongEvery) {
        drill.startLesson();
        std::string answer;
        std::int64_t answers = 0;
        while (drill.lessonActive()) {
            ++answers;
            if (wrongEvery != 0 && answers % wrongEvery == 0) {
                answer = "#";
            } else {
                const kelo::WordEntry& entry = *drill.currentWord();
                answer.assign(drill.currentDirection() == kelo::Direction::TranslationToPhrase
                                  ? entry.phrase()
                                  : entry.translation());
            }
            drill.checkAnswer(answer);
        }
        return answers;
    }

private:
    static void writeList(const QString& path, std::int32_t entries) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly)) {
            throw std::runtime_error("cannot write the generated list");
        }
        const std::string translation = kelo::utf8To1251("Перевод");
        std::string text;
        for (std::int32_t i = 0; i < entries; ++i) {
            const std::string n = std::to_string(i);
            text += "word" + n + "\t" + translation + n + "\tnote\n";
        }
        out.write(text.data(), static_cast<qint64>(text.size()));
    }

    QTemporaryDir dir;
    kelo::LessonRules rules{.learnCount = 5, .showLastEntry = true};
    kelo::ProgressStore progress;
    kelo::WordList list;
    NullView view;
    kelo::SeededRandom random{20240601};
    kelo::Drill drill;
};

constexpr kelo::AnswerRules kEveryOption{.ignoreAccents = true, .yoIsYe = true, .ignorePunctuation = true};

void runLessons(benchmark::State& state, bool exam, int wrongEvery, kelo::DirectionMode directions = {},
                kelo::AnswerRules answerRules = {}) {
    BenchLesson lesson(static_cast<std::int32_t>(state.range(0)), exam, directions, answerRules);
    std::int64_t answers = 0;
    for (auto _ : state) {
        answers += lesson.run(wrongEvery);
    }
    state.SetItemsProcessed(answers);
    state.counters["per_answer"] = benchmark::Counter(
        static_cast<double>(answers), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A whole training lesson, every answer right.
void BM_Lesson(benchmark::State& state) {
    runLessons(state, false, 0);
}
BENCHMARK(BM_Lesson)->Arg(100)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The same lesson both ways, every comparison option on: twice the items, every answer keyed by the rules.
const auto* const kBothWaysLesson =
    benchmark::RegisterBenchmark("BM_Lesson/both_ways_every_option", [](benchmark::State& state) {
        runLessons(state, false, 0, kelo::DirectionMode::BothWays, kEveryOption);
    }) -> Arg(1'000'000) -> Unit(benchmark::kMillisecond);

// The comparison key of a 40-character answer with every option on: accents, Ё, punctuation and spaces.
void BM_AnswerKey(benchmark::State& state) {
    const std::string answer = "Ёлка, соба\u0301ка и café — всё «рядом», да?!";
    for (auto _ : state) {
        benchmark::DoNotOptimize(kelo::answerKey(std::string_view(answer), kEveryOption));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnswerKey);

// A whole exam, every fourth answer wrong.
void BM_ExamLesson(benchmark::State& state) {
    runLessons(state, true, 4);
}
BENCHMARK(BM_ExamLesson)->Arg(100)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace
