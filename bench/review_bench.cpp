#include "null_lesson_view.h"

#include "review/review_lesson.h"
#include "review/review_store.h"
#include "sqlite/sqlite_database.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using kelo::Day;

constexpr Day kToday = 2460500;
constexpr std::int64_t kRememberedEntries = 1'000'000;

using kelo::test::NullView;

class SetClock : public kelo::ReviewClock {
public:
    kelo::ReviewTime now() override { return {.day = day, .wallMs = 0}; }
    Day day = kToday;
};

kelo::ReviewStoreSettings withDurability(kelo::ReviewDurability durability) {
    kelo::ReviewStoreSettings settings;
    settings.durability = durability;
    return settings;
}

// Makes an empty review store in `dir` and gives its path, for a benchmark to fill beside the store's schema.
QString newStore(const QTemporaryDir& dir) {
    if (!dir.isValid()) {
        throw std::runtime_error("no temporary folder");
    }
    { kelo::ReviewStore created(dir.path()); }
    return kelo::ReviewStore::pathIn(dir.path());
}

// A store of a million remembered entries from 1,000 lists, due days spread over 200 days either side of
// today, so that half of them are due. Filled in one transaction beside the store's own schema.
class MillionEntryStore {
public:
    MillionEntryStore() {
        kelo::SqliteDatabase raw(newStore(m_dir), {.access = kelo::SqliteAccess::ReadWrite});
        kelo::SqliteTransaction transaction(raw);
        kelo::SqliteStatement insert = raw.prepare(
            "INSERT INTO entry (list_name, phrase, translation, note1, note2, stability, difficulty, "
            "due_day, "
            "last_review_day, reps, lapses) VALUES (?1, ?2, ?3, 'note', '', ?4, 5.0, ?5, ?6, 3, 0)");
        std::mt19937_64 random(42);
        std::uniform_int_distribution<Day> dueOffset(-200, 199);
        for (std::int64_t i = 0; i < kRememberedEntries; ++i) {
            const Day due = kToday + dueOffset(random);
            insert.reset();
            insert.bind(1, "list" + std::to_string(i % 1000) + ".txt").bind(2, "word" + std::to_string(i));
            insert.bind(3, "перевод" + std::to_string(i)).bind(4, 10.0).bind(5, due).bind(6, due - 10);
            insert.step();
        }
        transaction.commit();
    }

    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

MillionEntryStore& millionEntries() {
    static MillionEntryStore store;
    return store;
}

std::vector<kelo::ReviewEntry> entriesOf(std::vector<kelo::ReviewCard> cards) {
    std::vector<kelo::ReviewEntry> entries;
    entries.reserve(cards.size());
    for (kelo::ReviewCard& card : cards) {
        entries.push_back(std::move(card.entry));
    }
    return entries;
}

// Opening checks the whole file (PRAGMA quick_check) before anything is written to it.
void BM_OpenStore(benchmark::State& state) {
    const QString folder = millionEntries().folder();
    for (auto _ : state) {
        kelo::ReviewStore store(folder);
        benchmark::DoNotOptimize(&store);
    }
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DueCount(benchmark::State& state) {
    kelo::ReviewStore store(millionEntries().folder());
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.dueCount(kToday));
    }
    state.counters["due"] = static_cast<double>(store.dueCount(kToday));
}
BENCHMARK(BM_DueCount)->Unit(benchmark::kMillisecond);

void BM_BuildReview(benchmark::State& state) {
    kelo::ReviewStore store(millionEntries().folder());
    NullView view;
    SetClock clock;
    for (auto _ : state) {
        kelo::ReviewLesson lesson(store, view, clock);
        lesson.start(entriesOf(store.dueEntries(kToday, kelo::kDefaultDailyReviewLimit)));
        benchmark::DoNotOptimize(lesson.currentEntry());
    }
}
BENCHMARK(BM_BuildReview)->Unit(benchmark::kMillisecond);

double percentile(const std::vector<double>& values, double share) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted[static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1))];
}

// A review lesson on the million-entry store kept across repetitions: each repetition is one right answer,
// its review written (a new day for every lesson, so each answer is a counted review) and the next
// question shown. Argument 0: synchronous=FULL, as the program runs; 1: NORMAL.
struct AnswerRun {
    explicit AnswerRun(kelo::ReviewDurability durability)
        : store(millionEntries().folder(), withDurability(durability)), lesson(store, view, clock) {
        clock.day = kToday + 1000;
    }
    void answerOne() {
        if (!lesson.lessonActive()) {
            ++clock.day;
            lesson.start(entriesOf(store.dueEntries(clock.day, kelo::kDefaultDailyReviewLimit)));
        }
        lesson.checkAnswer(lesson.currentEntry()->translation);
    }

    kelo::ReviewStore store;
    NullView view;
    SetClock clock;
    kelo::ReviewLesson lesson;
};

void BM_AnswerWithReview(benchmark::State& state) {
    static std::unique_ptr<AnswerRun> runs[2];
    auto& run = runs[state.range(0)];
    if (!run) {
        run = std::make_unique<AnswerRun>(state.range(0) == 0 ? kelo::ReviewDurability::Full
                                                              : kelo::ReviewDurability::Normal);
    }
    for (auto _ : state) {
        run->answerOne();
    }
}
BENCHMARK(BM_AnswerWithReview)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(2000)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p50", [](const std::vector<double>& v) { return percentile(v, 0.50); })
    ->ComputeStatistics("p99", [](const std::vector<double>& v) { return percentile(v, 0.99); })
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return percentile(v, 1.0); })
    ->Unit(benchmark::kMillisecond);

// A year of daily use of 10,000 entries: 200 new entries a day feed the memory as lesson answers do until
// all are known, and every day a review lesson (limit 200) asks what is due, 85 % answered right.
void BM_SimulateYear(benchmark::State& state) {
    constexpr int kEntries = 10'000;
    constexpr int kNewPerDay = 200;
    std::int64_t answers = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        kelo::ReviewStore store(dir.path(), withDurability(kelo::ReviewDurability::Normal));
        NullView view;
        SetClock clock;
        kelo::ReviewLesson lesson(store, view, clock);
        std::mt19937 random(7);
        std::bernoulli_distribution right(0.85);
        int introduced = 0;
        for (Day day = kToday; day < kToday + 365; ++day) {
            clock.day = day;
            for (int i = 0; i < kNewPerDay && introduced < kEntries; ++i, ++introduced) {
                const std::string n = std::to_string(introduced);
                store.recordAnswer({.listName = "list" + std::to_string(introduced % 20) + ".txt",
                                    .phrase = "word" + n,
                                    .translation = "перевод" + n,
                                    .note1 = "",
                                    .note2 = ""},
                                   right(random), {.day = day, .wallMs = 0});
                ++answers;
            }
            std::vector<kelo::ReviewEntry> due =
                entriesOf(store.dueEntries(day, kelo::kDefaultDailyReviewLimit));
            if (due.empty()) {
                continue;
            }
            lesson.start(std::move(due));
            while (lesson.lessonActive()) {
                lesson.checkAnswer(right(random) ? lesson.currentEntry()->translation : std::string("?"));
                ++answers;
            }
        }
    }
    state.counters["answers"] = static_cast<double>(answers);
}
BENCHMARK(BM_SimulateYear)->Unit(benchmark::kSecond)->Iterations(1);

// 10,000 items with 110 reviews each, a review every few days over years, right three times in four. The log
// is written beside the store's own schema in one transaction; the items' memory is what a replay makes.
class LongHistoryStore {
public:
    static constexpr std::int64_t kItems = 10'000;
    static constexpr std::int64_t kReviewsPerItem = 110;

    LongHistoryStore() {
        kelo::SqliteDatabase raw(newStore(m_dir), {.access = kelo::SqliteAccess::ReadWrite});
        kelo::SqliteTransaction transaction(raw);
        kelo::SqliteStatement review = raw.prepare("INSERT INTO review_log (entry_id, day, rating, "
                                                   "elapsed_days, scheduled_days, stability, difficulty, "
                                                   "wall_time_ms) VALUES (?1, ?2, ?3, 0, 0, 1.0, 5.0, 0)");
        std::mt19937_64 random(11);
        for (std::int64_t id = 1; id <= kItems; ++id) {
            Day day = kToday - 4000 + static_cast<Day>(random() % 100);
            for (std::int64_t i = 0; i < kReviewsPerItem; ++i) {
                review.reset();
                review.bind(1, id).bind(2, day).bind(3, std::int64_t{random() % 4 == 0 ? 1 : 3});
                review.step();
                day += 1 + static_cast<Day>(random() % 60);
            }
        }
        raw.execute(
            "INSERT INTO entry (id, list_name, phrase, translation, note1, note2, stability, difficulty, "
            "due_day, last_review_day, reps, lapses) SELECT entry_id, 'list.txt', 'word' || entry_id, "
            "'перевод', '', '', 1.0, 5.0, max(day), max(day), count(*), 0 FROM review_log GROUP BY entry_id");
        transaction.commit();
    }

    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// A change of the desired retention: 1,100,000 reviews replayed, every item's memory and due day written in
// one transaction that waits for the disk. Each run moves every due day, since the retention alternates.
void BM_Reschedule(benchmark::State& state) {
    static LongHistoryStore history;
    kelo::ReviewStore store(history.folder());
    bool lower = false;
    for (auto _ : state) {
        lower = !lower;
        kelo::ReviewModel model;
        model.desiredRetention = lower ? 0.85 : 0.9;
        if (store.useModel(model)) {
            state.SkipWithError("the model was refused");
        }
    }
    state.counters["reviews"] =
        static_cast<double>(LongHistoryStore::kItems * LongHistoryStore::kReviewsPerItem);
}
BENCHMARK(BM_Reschedule)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
