#include "killed_child.h"
#include "review/review_store.h"
#include "sqlite/sqlite_database.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace kelo {
namespace {

constexpr Day kToday = 2460000;

ReviewEntry entry(std::int64_t number) {
    return {.listName = "words.txt",
            .phrase = "p" + std::to_string(number),
            .translation = "перевод",
            .note1 = "",
            .note2 = "",
            .direction = number % 2 == 0 ? Direction::PhraseToTranslation : Direction::TranslationToPhrase};
}

ReviewStoreSettings quickWith(const ReviewModel& model = {}) {
    ReviewStoreSettings settings;
    settings.durability = ReviewDurability::Normal;
    settings.parameters.weights = model.weights;
    settings.parameters.desiredRetention = model.desiredRetention;
    return settings;
}

ReviewModel withRetention(double retention) {
    return {.desiredRetention = retention};
}

// Weights another learner might have: every one moved, all within the model's bounds.
ReviewModel otherWeights() {
    ReviewModel model;
    model.weights = {0.4, 0.9,  3.1, 15.0, 7.2, 0.5, 2.1, 0.02, 1.5, 0.3, 1.1,
                     1.9, 0.11, 0.4, 2.2,  0.5, 2.0, 0.6, 0.2,  0.1, 0.3};
    return model;
}

// The same answers for every store given the same seed: items answered on most days, right three times
// in four, and now and then a day before the last (a clock set back).
void recordHistory(ReviewRecorder& store, std::int64_t items, std::int64_t days, unsigned seed) {
    std::mt19937 random(seed);
    for (Day day = kToday; day < kToday + days; ++day) {
        for (std::int64_t item = 0; item < items; ++item) {
            if (random() % 3 == 0) {
                continue;
            }
            const Day answered = random() % 40 == 0 ? day - static_cast<Day>(random() % 6) : day;
            store.recordAnswer(entry(item), random() % 4 != 0,
                               {.day = answered, .wallMs = day * 1000 + item});
        }
    }
}

// Everything the store keeps of the items' memory and schedule, in id order.
using ItemRow = std::tuple<std::int64_t, double, double, Day, Day, std::int64_t, std::int64_t>;

std::vector<ItemRow> itemRows(const QString& folder) {
    SqliteDatabase raw(ReviewStore::pathIn(folder), {.access = SqliteAccess::ReadWrite});
    SqliteStatement query = raw.prepare(
        "SELECT id, stability, difficulty, due_day, last_review_day, reps, lapses FROM entry ORDER BY id");
    std::vector<ItemRow> rows;
    while (query.step()) {
        rows.emplace_back(query.int64(0), query.real(1), query.real(2), query.int64(3), query.int64(4),
                          query.int64(5), query.int64(6));
    }
    return rows;
}

// The due tally the due count reads, against a count of the items themselves: the rows in either but not
// in both.
std::int64_t tallyMismatches(const QString& folder) {
    SqliteDatabase raw(ReviewStore::pathIn(folder), {.access = SqliteAccess::ReadWrite});
    return raw.queryInt64("SELECT (SELECT count(*) FROM (SELECT due_day, count(*) FROM entry GROUP BY "
                          "due_day EXCEPT SELECT day, "
                          "count FROM due_tally)) + (SELECT count(*) FROM (SELECT day, count FROM due_tally "
                          "EXCEPT SELECT due_day, "
                          "count(*) FROM entry GROUP BY due_day))");
}

Day dueDaySum(const std::vector<ItemRow>& rows) {
    Day sum = 0;
    for (const ItemRow& row : rows) {
        sum += std::get<3>(row);
    }
    return sum;
}

class ReviewModelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid() && m_other.isValid()); }
    QString folder() const { return m_dir.path(); }
    QString otherFolder() const { return m_other.path(); }

    QTemporaryDir m_dir;
    QTemporaryDir m_other;
};

// A store written by the version-2 code: it steps up keeping every item, log row and due day, and keeps
// the default model, which replays to exactly the memory the old code recorded (a lapse, both directions,
// a review with the clock set back).
TEST_F(ReviewModelTest, VersionTwoFileStepsUpWithTheDefaultModelThatReplaysItsMemory) {
    const QString path = ReviewStore::pathIn(folder());
    ASSERT_TRUE(QFile::copy(QStringLiteral(KELO_TEST_DATA "/review/schema_version_2.sqlite"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    constexpr Day kWritten = 2460000;
    ReviewStore store(folder(), quickWith());
    EXPECT_EQ(store.model(), ReviewModel{});
    EXPECT_EQ(store.entryCount(), 4);
    EXPECT_EQ(store.reviewLog().size(), 9u);
    const ReviewCard cat = *store.card("animals.txt", "cat");
    EXPECT_EQ(std::make_tuple(cat.memory.stability, cat.memory.difficulty, cat.due, cat.reps, cat.lapses),
              std::make_tuple(1.61459793, 7.39223814, kWritten + 12, 2 + 1, 1));
    const ReviewCard reverse = *store.card("animals.txt", "cat", Direction::TranslationToPhrase);
    EXPECT_EQ(std::make_tuple(reverse.memory.stability, reverse.due),
              std::make_tuple(13.28163307, kWritten + 25));
    const ReviewCard house = *store.card("house.txt", "дом");
    EXPECT_EQ(std::make_tuple(house.memory.difficulty, house.due, house.lastReview),
              std::make_tuple(2.11121424, kWritten + 5, kWritten + 2))
        << "the review with the clock set back keeps its anchor";
    {
        SqliteDatabase raw(path, {.access = SqliteAccess::ReadWrite});
        EXPECT_EQ(raw.queryInt64("PRAGMA user_version"), kReviewSchemaVersion);
        EXPECT_EQ(raw.queryInt64("SELECT count(*) FROM review_model"), 1);
        EXPECT_EQ(raw.queryInt64("SELECT sum(wrong_unspaced + right_unspaced + wrong_young + right_young + "
                                 "wrong_mature + right_mature) FROM review_tally"),
                  9)
            << "the log so far is tallied by the same step";
        EXPECT_EQ(raw.queryText("PRAGMA integrity_check"), "ok");
    }

    const std::vector<ItemRow> recorded = itemRows(folder());
    ASSERT_FALSE(store.useModel(store.model()));
    EXPECT_EQ(itemRows(folder()), recorded);
    EXPECT_EQ(tallyMismatches(folder()), 0);
}

TEST_F(ReviewModelTest, ReplayWithTheKeptModelGivesTheRecordedMemory) {
    ReviewStore store(folder(), quickWith());
    recordHistory(store, 60, 90, 7);
    const std::vector<ItemRow> recorded = itemRows(folder());
    ASSERT_EQ(recorded.size(), 60u);
    ASSERT_FALSE(store.useModel(store.model()));
    EXPECT_EQ(itemRows(folder()), recorded);
    EXPECT_EQ(tallyMismatches(folder()), 0);
}

// A store changed to a model must hold exactly what a store that had the model from the start recorded of
// the same answers; due days move the way the retention says.
enum class DueDays { Later, Sooner, Either };

struct ModelChange {
    const char* name;
    ReviewModel model;
    DueDays dueDays;
};

class ReviewModelChangeTest : public ReviewModelTest, public ::testing::WithParamInterface<ModelChange> {};

TEST_P(ReviewModelChangeTest, ReplayEqualsRecordingUnderTheModel) {
    const ModelChange& change = GetParam();
    ReviewStore store(folder(), quickWith());
    recordHistory(store, 50, 80, 11);
    const std::vector<ItemRow> before = itemRows(folder());
    {
        ReviewStore fromTheStart(otherFolder(), quickWith(change.model));
        recordHistory(fromTheStart, 50, 80, 11);
    }
    ASSERT_FALSE(store.useModel(change.model));
    const std::vector<ItemRow> after = itemRows(folder());
    EXPECT_EQ(after, itemRows(otherFolder()));
    EXPECT_EQ(store.model(), change.model);
    EXPECT_EQ(tallyMismatches(folder()), 0);
    EXPECT_EQ(store.dueCount(kToday + 100),
              static_cast<std::int64_t>(std::count_if(after.begin(), after.end(), [](const ItemRow& row) {
                  return std::get<3>(row) <= kToday + 100;
              })));
    switch (change.dueDays) {
    case DueDays::Later:
        EXPECT_GT(dueDaySum(after), dueDaySum(before));
        break;
    case DueDays::Sooner:
        EXPECT_LT(dueDaySum(after), dueDaySum(before));
        break;
    case DueDays::Either:
        EXPECT_NE(after, before);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Models, ReviewModelChangeTest,
    ::testing::Values(ModelChange{"LowestRetention", withRetention(kLowestDesiredRetention), DueDays::Later},
                      ModelChange{"HighestRetention", withRetention(kHighestDesiredRetention),
                                  DueDays::Sooner},
                      ModelChange{"OtherWeights", otherWeights(), DueDays::Either},
                      ModelChange{"OtherWeightsAndRetention",
                                  {.weights = otherWeights().weights, .desiredRetention = 0.8},
                                  DueDays::Either}),
    [](const ::testing::TestParamInfo<ModelChange>& info) { return std::string(info.param.name); });

struct ModelRefusal {
    const char* name;
    ReviewModel model;
    ReviewModelFault fault;
};

ReviewModel withWeight(std::size_t index, double value) {
    ReviewModel model;
    model.weights[index] = value;
    return model;
}

class ReviewModelRefusalTest : public ReviewModelTest, public ::testing::WithParamInterface<ModelRefusal> {};

TEST_P(ReviewModelRefusalTest, ChangesNothing) {
    ReviewStore store(folder(), quickWith());
    recordHistory(store, 10, 20, 3);
    const std::vector<ItemRow> before = itemRows(folder());
    EXPECT_EQ(store.useModel(GetParam().model), GetParam().fault);
    EXPECT_EQ(store.model(), ReviewModel{});
    EXPECT_EQ(itemRows(folder()), before);
}

constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Refusals, ReviewModelRefusalTest,
    ::testing::Values(
        ModelRefusal{"FirstStabilityBelowBound", withWeight(0, 0.0001), ReviewModelFault::WeightOutOfBounds},
        ModelRefusal{"DecayAboveBound", withWeight(20, 0.81), ReviewModelFault::WeightOutOfBounds},
        ModelRefusal{"WeightNoNumber", withWeight(9, kNoNumber), ReviewModelFault::WeightOutOfBounds},
        ModelRefusal{"RetentionTooLow", withRetention(0.69), ReviewModelFault::RetentionOutOfRange},
        ModelRefusal{"RetentionTooHigh", withRetention(0.971), ReviewModelFault::RetentionOutOfRange},
        ModelRefusal{"RetentionNoNumber", withRetention(kNoNumber), ReviewModelFault::RetentionOutOfRange}),
    [](const ::testing::TestParamInfo<ModelRefusal>& info) { return std::string(info.param.name); });

// The file's model wins over the one the store is opened with, which only seeds a new file; and a trainer
// that shares the file reviews with the model another one changed.
TEST_F(ReviewModelTest, ModelTravelsWithTheFile) {
    const ReviewModel seeded = withRetention(0.8);
    { ReviewStore made(folder(), quickWith(seeded)); }
    ReviewStore store(folder(), quickWith());
    EXPECT_EQ(store.model(), seeded);
    ASSERT_TRUE(store.recordAnswer(entry(1), true, {.day = kToday}));
    FsrsParameters parameters;
    parameters.desiredRetention = 0.8;
    EXPECT_EQ(store.card("words.txt", "p1", Direction::TranslationToPhrase)->due,
              kToday + Fsrs(parameters).firstReview(Rating::Good).interval);

    ReviewStore sharing(folder(), quickWith());
    ASSERT_FALSE(store.useModel(withRetention(0.95)));
    ASSERT_TRUE(sharing.recordAnswer(entry(2), true, {.day = kToday}));
    parameters.desiredRetention = 0.95;
    EXPECT_EQ(sharing.card("words.txt", "p2")->due,
              kToday + Fsrs(parameters).firstReview(Rating::Good).interval);
    EXPECT_EQ(sharing.model(), withRetention(0.95));
}

// A child changes the model round three models until it is killed. Whatever moment the kill came, the file
// holds one model and the memory of that model, every item of it, with a due tally that adds up: the last
// model the child reported, or the next, in flight when the kill came.
TEST_F(ReviewModelTest, KilledHalfwayLeavesTheMemoryWhole) {
    const std::vector<ReviewModel> models = {ReviewModel{}, withRetention(0.8), otherWeights()};
    {
        ReviewStore store(folder(), quickWith());
        recordHistory(store, 300, 60, 5);
    }
    std::vector<std::vector<ItemRow>> memories;
    // A kill comes after a child's first reports and then some way into its next change, however slow the
    // build (sanitizers) or busy the machine.
    auto longestChange = std::chrono::steady_clock::duration::zero();
    for (const ReviewModel& model : models) {
        QFile::remove(ReviewStore::pathIn(otherFolder()));
        ASSERT_TRUE(QFile::copy(ReviewStore::pathIn(folder()), ReviewStore::pathIn(otherFolder())));
        {
            const auto start = std::chrono::steady_clock::now();
            ReviewStore copy(otherFolder(), quickWith());
            ASSERT_FALSE(copy.useModel(model));
            longestChange = std::max(longestChange, std::chrono::steady_clock::now() - start);
        }
        memories.push_back(itemRows(otherFolder()));
    }
    ASSERT_NE(memories[0], memories[1]);
    ASSERT_NE(memories[1], memories[2]);

    std::mt19937 random(31);
    std::size_t changesReported = 0;
    for (int round = 0; round < 12; ++round) {
        // The child makes change i to model (i + 1) % 3, starting from the first.
        test::KilledChild child([&](const test::KilledChild::Report& report) {
            ReviewStore store(folder());
            for (std::int64_t i = 0;; ++i) {
                store.useModel(models[static_cast<std::size_t>(i + 1) % models.size()]);
                if (!report(i)) {
                    return;
                }
            }
        });
        const auto change = std::chrono::duration_cast<std::chrono::milliseconds>(longestChange).count();
        const auto delay =
            std::chrono::milliseconds(std::uniform_int_distribution<std::int64_t>(0, change)(random));
        const std::vector<std::int64_t> reported =
            child.killAfterReports(static_cast<std::size_t>(round % 3), delay);
        changesReported += reported.size();

        ReviewStore reopened(folder(), quickWith());
        const auto kept = std::find(models.begin(), models.end(), reopened.model());
        ASSERT_NE(kept, models.end()) << "round " << round;
        const auto keptIndex = static_cast<std::int64_t>(kept - models.begin());
        EXPECT_EQ(itemRows(folder()), memories[static_cast<std::size_t>(keptIndex)]) << "round " << round;
        EXPECT_EQ(tallyMismatches(folder()), 0) << "round " << round;
        const std::int64_t last = reported.empty() ? 0 : (reported.back() + 1) % 3;
        EXPECT_TRUE(keptIndex == last || keptIndex == (last + 1) % 3)
            << "round " << round << ": model " << keptIndex << " after change " << last << " was reported";
        ASSERT_FALSE(reopened.useModel(models[0])) << "the next child starts from the first model again";
    }
    EXPECT_GT(changesReported, 0u) << "the children were killed before any change was made";
}

} // namespace
} // namespace kelo
