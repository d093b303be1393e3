/*
 * Tests the path from a review log to fitted FSRS weights. Log rows first become training items,
 * each a history that ends in the review to be predicted; the items are then evaluated,
 * differentiated and fitted, and the report is put into words. The early tests use small hand-made
 * logs with results that can be worked out on paper. The later ones run the whole fit on one
 * simulated log shared by their suite, with a freshly seeded random engine in each test so that
 * runs can be repeated.
 */
#include "review/fsrs_fit.h"
#include "review/fsrs_items.h"

#include "simulated_reviews.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace kelo {
namespace {

// A fixed current day, later than the hand-made good rows, so that only rows dated past it on
// purpose count as being in the future.
constexpr Day kToday = 2460500;

// Each pair is a rating and the days since the review before it, so the first pair of a history
// has 0 there.
FsrsItem item(std::initializer_list<std::pair<int, int>> reviews) {
    FsrsItem made;
    for (const auto& [rating, delta] : reviews) {
        made.reviews.push_back({rating, delta});
    }
    return made;
}

// The wall time is derived from the day number, so ordering rows by either gives the same result.
std::vector<ReviewLogRow> rowsOf(std::int64_t entry, std::initializer_list<std::pair<Day, int>> reviews) {
    std::vector<ReviewLogRow> rows;
    for (const auto& [day, rating] : reviews) {
        rows.push_back({entry, day, rating, day * 86'400'000});
    }
    return rows;
}

// ---- Training items ----

TEST(FsrsItems, everyLaterReviewCarriesItsHistoryAndItemsGoByTime) {
    std::vector<ReviewLogRow> log = rowsOf(1, {{100, 3}, {103, 1}, {110, 3}});
    const std::vector<ReviewLogRow> second = rowsOf(2, {{101, 1}, {102, 3}});
    log.insert(log.end(), second.begin(), second.end());

    // Entry 1 is reviewed on days 100, 103 and 110, entry 2 on 101 and 102. A first review only
    // starts a history, so five reviews give three items. Entry 2's item of day 102 comes before
    // entry 1's of day 103, although its rows stand later in the log.
    const FsrsItemSet set = buildFsrsItems(log, kToday);

    const std::vector<FsrsItem> expected = {
        item({{1, 0}, {3, 1}}),
        item({{3, 0}, {1, 3}}),
        item({{3, 0}, {1, 3}, {3, 7}}),
    };
    EXPECT_EQ(set.items, expected);
    EXPECT_EQ(set.entriesUsed, 2);
    EXPECT_EQ(set.reviewsUsed, 5);
    EXPECT_EQ(set.rowsLeftOut, 0);
}

// A log with the items that must survive from it and the number of rows that must be counted as
// left out.
struct BadRows {
    const char* name;
    std::vector<ReviewLogRow> log;
    std::vector<FsrsItem> items;
    std::int64_t leftOut;
};

class FsrsItemsLeaveOut : public ::testing::TestWithParam<BadRows> {};

TEST_P(FsrsItemsLeaveOut, badRowsAndCountsThem) {
    const FsrsItemSet set = buildFsrsItems(GetParam().log, kToday);
    EXPECT_EQ(set.items, GetParam().items);
    EXPECT_EQ(set.rowsLeftOut, GetParam().leftOut);
}

// A left-out row does not move the day the next interval is counted from: with days 102, 104 and
// 105 dropped, the review on day 106 is 6 days after day 100. Likewise day 104 is 4 days after day
// 100 when day 90 is dropped. A lone review gives no item, but it is not a bad row, so it is not
// counted.
INSTANTIATE_TEST_SUITE_P(
    Rows, FsrsItemsLeaveOut,
    ::testing::Values(
        BadRows{"ratingNotAgainOrGood",
                rowsOf(1, {{100, 3}, {102, 2}, {104, 4}, {105, 0}, {106, 1}}),
                {item({{3, 0}, {1, 6}})},
                3},
        BadRows{
            "dayAfterToday", rowsOf(1, {{100, 3}, {103, 3}, {kToday + 1, 3}}), {item({{3, 0}, {3, 3}})}, 1},
        BadRows{"dayBeforeTheFirst", rowsOf(1, {{100, 3}, {90, 1}, {104, 3}}), {item({{3, 0}, {3, 4}})}, 1},
        BadRows{"sameDayAfterClockSetBack",
                rowsOf(1, {{100, 3}, {100, 1}, {101, 3}}),
                {item({{3, 0}, {3, 1}})},
                1},
        BadRows{"onlyOneReview", rowsOf(1, {{100, 3}}), {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FsrsItems, anEntryWithThousandsOfReviewsKeepsTheHistoryFsrsRsTrainsOn) {
    std::vector<ReviewLogRow> log;
    for (Day day = 1000; day < 4000; ++day) {
        log.push_back({7, day, 3, day * 86'400'000});
    }
    const FsrsItemSet set = buildFsrsItems(log, kToday);
    // n kept reviews of one entry give n - 1 items, the longest of which holds all n. The rest of
    // the 3000 rows must be reported as left out, not vanish silently.
    ASSERT_EQ(set.items.size(), kFsrsMaxItemReviews - 1);
    EXPECT_EQ(set.items.back().reviews.size(), kFsrsMaxItemReviews);
    EXPECT_EQ(set.rowsLeftOut, 3000 - static_cast<std::int64_t>(kFsrsMaxItemReviews));
}

// ---- Evaluation, worked out by hand from the FSRS-6 formulas and the default weights ----

// R at the last review of [Good, Good 3 days later, 6 days later] and of [Again, Again 5 days later, 4 days
// later]: items with two intervals, which fsrs-rs's outlier filter (of first intervals) keeps.
constexpr double kGoodGood6Days = 0.9468094079757651;
constexpr double kAgainAgain4Days = 0.5884439574482556;

TEST(FsrsEvaluation, weighsLogLossByRecencyAndBinsByIntervalLengthAndLapses) {
    const std::vector<FsrsItem> items = {item({{3, 0}, {3, 3}, {3, 6}}), item({{1, 0}, {1, 5}, {1, 4}})};
    EXPECT_NEAR(predictedRecall(kFsrsDefaultWeights, items[0]), kGoodGood6Days, 1e-12);
    EXPECT_NEAR(predictedRecall(kFsrsDefaultWeights, items[1]), kAgainAgain4Days, 1e-12);

    // The first item was recalled and costs -ln 0.9468 = 0.0547; the second was forgotten and
    // costs -ln(1 - 0.5884) = 0.8878. Weighted, (0.25 × 0.0547 + 1 × 0.8878) / 1.25 = 0.7212.
    const auto evaluation = evaluateFsrs(kFsrsDefaultWeights, items);

    ASSERT_TRUE(evaluation);
    // Recency weights 0.25 and 1; one lapse puts the second item into a bin of its own.
    EXPECT_NEAR(evaluation->logLoss, 0.7211795547552555, 1e-12);
    // Each bin holds one item, so its error is 1 - 0.9468 = 0.0532 or 0.5884. The root of (0.25 ×
    // 0.0532² + 0.5884²) / 1.25 is 0.5269.
    EXPECT_NEAR(evaluation->rmseBins, 0.5268575525337653, 1e-12);
}

TEST(FsrsEvaluation, averagesABinBeforeSquaring) {
    const std::vector<FsrsItem> items = {item({{3, 0}, {3, 3}, {3, 6}}), item({{3, 0}, {3, 3}, {1, 6}})};
    const auto evaluation = evaluateFsrs(kFsrsDefaultWeights, items);
    ASSERT_TRUE(evaluation);
    // Both items share a history up to the last answer, so they fall into one bin. One of the two
    // was recalled, which makes the observed rate a plain 0.5; recency does not weigh inside the
    // bin. Squaring item by item would give a larger error.
    EXPECT_NEAR(evaluation->rmseBins, kGoodGood6Days - 0.5, 1e-12);
    // Unlike the bin's average, the log loss does use the recency weights 0.25 and 1: (0.25 ×
    // 0.0547 + 2.9339) / 1.25 = 2.3580.
    EXPECT_NEAR(evaluation->logLoss, 2.358030484895795, 1e-12);
}

TEST(FsrsEvaluation, leavesOutWhatTheOutlierFilterDrops) {
    // Ten first intervals of one length are fewer than the 20 fsrs-rs drops at least.
    const std::vector<FsrsItem> rare(10, item({{3, 0}, {3, 3}}));
    EXPECT_FALSE(evaluateFsrs(kFsrsDefaultWeights, rare));
    EXPECT_FALSE(evaluateFsrs(kFsrsDefaultWeights, {}));

    std::vector<FsrsItem> common(20, item({{3, 0}, {3, 3}}));
    common.push_back(item({{3, 0}, {3, 40}})); // the rarest first interval goes, and its later items with it
    common.push_back(item({{3, 0}, {3, 40}, {3, 6}}));
    const auto evaluation = evaluateFsrs(kFsrsDefaultWeights, common);
    ASSERT_TRUE(evaluation);
    const double goodAfter3Days = predictedRecall(kFsrsDefaultWeights, common.front());
    // The 20 items that remain are identical and all recalled, so the recency weights cancel out
    // and both figures are those of a single item. Either 40-day item, if kept, would change them.
    EXPECT_NEAR(evaluation->logLoss, -std::log(goodAfter3Days), 1e-12);
    EXPECT_NEAR(evaluation->rmseBins, 1 - goodAfter3Days, 1e-12);
}

// ---- The gradient the fit steps by ----

double summedLogLoss(const FsrsWeights& w, const std::vector<FsrsItem>& items) {
    double loss = 0;
    for (const FsrsItem& it : items) {
        const double r = predictedRecall(w, it);
        // Hard, Good and Easy all count as recalled; only rating 1 is a lapse. The sum has no
        // recency weights, and the gradient must match it in that form.
        loss -= it.current().rating > 1 ? std::log(r) : std::log(1 - r);
    }
    return loss;
}

TEST(FsrsGradient, agreesWithCentralDifferencesForEveryRatingAndBranch) {
    const std::vector<FsrsItem> items = {
        item({{3, 0}, {3, 3}, {3, 9}, {1, 30}, {3, 2}, {3, 6}}), // success and lapse (its formula)
        item({{1, 0}, {2, 1}, {4, 4}, {3, 12}}),                 // Hard and Easy
        item({{3, 0}, {3, 4}, {1, 1}, {3, 3}}),                  // a lapse soon after: its floor
        item({{3, 0}, {3, 0}, {1, 0}, {3, 2}}),                  // same-day reviews from another tool
        item({{4, 0}, {1, 300}}),
    };
    FsrsWeights w = kFsrsDefaultWeights;
    w[17] = 0.3; // a lapse floor that one item reaches
    const FsrsWeights gradient = fsrsLogLossGradient(w, items);
    for (std::size_t i = 0; i < kFsrsWeightCount; ++i) {
        // The gradient covers only w4 to w16 and w20. The others must be exactly 0 even where the
        // loss depends on them, as it does on w2 through each history that starts with Good, so
        // that a step along the gradient leaves them in place.
        const bool moved = (i >= 4 && i <= 16) || i == 20;
        if (!moved) {
            EXPECT_EQ(gradient[i], 0) << "w" << i;
            continue;
        }
        // The step grows with the weight, 6.4e-6 for a weight of 6.4, but never falls below 1e-6;
        // a smaller one would drown the difference of the two sums in rounding error.
        const double h = 1e-6 * std::max(1.0, std::abs(w[i]));
        FsrsWeights up = w;
        FsrsWeights down = w;
        up[i] += h;
        down[i] -= h;
        const double numeric = (summedLogLoss(up, items) - summedLogLoss(down, items)) / (2 * h);
        EXPECT_NEAR(gradient[i], numeric, 1e-5 * std::max(1.0, std::abs(numeric))) << "w" << i;
    }
}

// ---- Thresholds ----

// `entries` entries first answered right, the second time 3 days later, each with `reviews` reviews.
FsrsItemSet entriesOf(int entries, int reviews) {
    std::vector<ReviewLogRow> log;
    for (int entry = 0; entry < entries; ++entry) {
        // Each entry starts a day after the one before, so the items are spread over time.
        Day day = 100 + entry;
        for (int review = 0; review < reviews; ++review) {
            // Every third review is a lapse and the gaps grow by 3 days: four reviews fall on days
            // 0, 3, 9 and 18 from the start, rated 3, 3, 1, 3. The result is entries × (reviews -
            // 1) items, all sharing a first interval of 3 days.
            log.push_back({entry + 1, day, review % 3 == 2 ? 1 : 3, day * 86'400'000});
            day += 3 * (review + 1);
        }
    }
    return buildFsrsItems(log, kToday);
}

// The size of a log made by entriesOf and how far the fit may go with it.
struct Threshold {
    const char* name;
    int entries;
    int reviews;
    FsrsFitOutcome outcome;
};

class FsrsFitThresholds : public ::testing::TestWithParam<Threshold> {};

TEST_P(FsrsFitThresholds, decideWhatIsFitted) {
    std::mt19937_64 random(1);
    const auto report =
        fitFsrsItems(entriesOf(GetParam().entries, GetParam().reviews), kFsrsDefaultWeights, random);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->outcome, GetParam().outcome);
    // w2 is the stability after a first Good, the only first answer entriesOf gives, so it shows
    // whether the initial fit ran. w8 is among the weights that only the gradient steps move, so
    // it shows whether the full fit ran.
    const bool initialMoved = report->weights[2] != kFsrsDefaultWeights[2];
    EXPECT_EQ(initialMoved, GetParam().outcome != FsrsFitOutcome::TooLittleData);
    const bool laterMoved = report->weights[8] != kFsrsDefaultWeights[8];
    EXPECT_EQ(laterMoved, GetParam().outcome == FsrsFitOutcome::Full);
}

// 31 entries of 3 reviews give 62 items and stop at the initial fit; 32 give 64 and reach the full
// one. Number alone is not enough: 80 entries of 2 reviews give 80 items, but none has a second
// interval to learn the later weights from.
INSTANTIATE_TEST_SUITE_P(Items, FsrsFitThresholds,
                         ::testing::Values(
                             // fsrs-rs's outlier filter drops first intervals shared by fewer than 20 items,
                             // and with them every item.
                             Threshold{"sevenItems", 7, 2, FsrsFitOutcome::TooLittleData},
                             Threshold{"nineteenSharingAFirstInterval", 19, 2, FsrsFitOutcome::TooLittleData},
                             Threshold{"twentySharingAFirstInterval", 20, 2, FsrsFitOutcome::InitialOnly},
                             Threshold{"onlyFirstIntervals", 80, 2, FsrsFitOutcome::InitialOnly},
                             Threshold{"fewerThan64", 30, 3, FsrsFitOutcome::InitialOnly},
                             Threshold{"sixtyTwoItems", 31, 3, FsrsFitOutcome::InitialOnly},
                             Threshold{"sixtyFourItems", 32, 3, FsrsFitOutcome::Full},
                             Threshold{"enoughForTheFullFit", 30, 4, FsrsFitOutcome::Full}),
                         [](const auto& info) { return std::string(info.param.name); });

// Too little data is an outcome, not a failure: a report still comes back, with the weights it was
// given unchanged and not marked as better.
TEST(FsrsFit, tooLittleDataSaysHowManyMoreReviewsItNeeds) {
    std::mt19937_64 random(1);
    const auto report = fitFsrsItems(entriesOf(7, 2), kFsrsDefaultWeights, random);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->reviewsNeeded, 8);
    EXPECT_EQ(report->weights, kFsrsDefaultWeights);
    EXPECT_FALSE(report->better);
}

// ---- The full fit ----

class FsrsFitOnASimulatedLearner : public ::testing::Test {
protected:
    // The log is built once for the whole suite and deleted after its last test. The tests share
    // it, so one that needs other rows must change a copy.
    static void SetUpTestSuite() {
        s_log = new std::vector<ReviewLogRow>(testing::simulateReviewLog(400, 5));
    }
    static void TearDownTestSuite() { delete s_log; }
    static std::vector<ReviewLogRow>* s_log;
};
std::vector<ReviewLogRow>* FsrsFitOnASimulatedLearner::s_log = nullptr;

TEST_F(FsrsFitOnASimulatedLearner, lowersTheLogLossAndKeepsEveryWeightWithinItsBounds) {
    std::mt19937_64 random(2023);
    const auto report = fitFsrsWeights(*s_log, kToday, kFsrsDefaultWeights, random);
    ASSERT_TRUE(report);
    ASSERT_EQ(report->outcome, FsrsFitOutcome::Full);
    ASSERT_TRUE(report->inUse && report->fitted);
    // Merely being lower is not enough here: the fit has to gain more than 0.005 in log loss over
    // the default weights.
    EXPECT_LT(report->fitted->logLoss, report->inUse->logLoss - 0.005);
    EXPECT_TRUE(report->better);
    for (std::size_t i = 0; i < kFsrsWeightCount; ++i) {
        EXPECT_GE(report->weights[i], kFsrsWeightBounds[i].low) << "w" << i;
        EXPECT_LE(report->weights[i], kFsrsWeightBounds[i].high) << "w" << i;
    }
    // Hard and Easy never occur, and same-day memory is not fitted: these keep their values.
    for (std::size_t i : {15, 16, 17, 18, 19}) {
        EXPECT_EQ(report->weights[i], kFsrsDefaultWeights[i]) << "w" << i;
    }
    EXPECT_EQ(report->reviewsUsed, static_cast<std::int64_t>(s_log->size()));
    EXPECT_EQ(report->rowsLeftOut, 0);
}

// The fit starts from the simulated learner's weights, which leave little to gain. Whichever side
// wins, the flag must agree with a strict comparison of the two log losses, so a tie is not
// better.
TEST_F(FsrsFitOnASimulatedLearner, keepsTheWeightsInUseWhenTheyAreAlreadyBetter) {
    std::mt19937_64 random(2023);
    const auto report = fitFsrsWeights(*s_log, kToday, testing::simulatedLearner().weights, random);
    ASSERT_TRUE(report && report->inUse && report->fitted);
    EXPECT_EQ(report->better, report->fitted->logLoss < report->inUse->logLoss);
}

TEST_F(FsrsFitOnASimulatedLearner, leavesOutBadRowsAndCountsThem) {
    std::vector<ReviewLogRow> log = *s_log;
    // This has to be a copy: the insert below may move the vector's storage, and a reference into
    // it would dangle.
    const ReviewLogRow first = log.front();
    log.insert(log.begin() + 1, {first.entryId, first.day - 5, 3, first.wallMs}); // before the entry's first
    log.push_back({first.entryId + 100000, kToday + 3, 3, 0});                    // in the future
    log.push_back({first.entryId + 100000, kToday + 4, 9, 0});                    // no such rating
    for (Day day = 0; day < 3000; ++day) {
        log.push_back({first.entryId + 200000, 1000 + day, day % 2 == 0 ? 3 : 1, 0});
    }
    std::mt19937_64 random(2023);
    const auto report = fitFsrsWeights(log, kToday, kFsrsDefaultWeights, random);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->outcome, FsrsFitOutcome::Full);
    // The three bad rows are counted together with whatever the entry of 3000 reviews has beyond
    // the limit for one history.
    EXPECT_EQ(report->rowsLeftOut, 3 + 3000 - static_cast<std::int64_t>(kFsrsMaxItemReviews));
}

// The flag is raised from inside the first progress report. The fit must notice it before a second
// report and return no result rather than half-fitted weights. The control holds only a pointer to
// the flag, so the flag must outlive the call.
TEST_F(FsrsFitOnASimulatedLearner, stopsSoonAfterItIsCancelled) {
    std::atomic<bool> cancel = false;
    std::int64_t reports = 0;
    FsrsFitControl control;
    control.cancel = &cancel;
    control.progress = [&](std::int64_t done, std::int64_t total) {
        ++reports;
        EXPECT_LE(done, total);
        cancel = true;
    };
    std::mt19937_64 random(2023);
    EXPECT_FALSE(fitFsrsWeights(*s_log, kToday, kFsrsDefaultWeights, random, control));
    EXPECT_EQ(reports, 1);
}

TEST_F(FsrsFitOnASimulatedLearner, reportsProgressUpToTheWhole) {
    std::int64_t last = 0;
    // Starting at -1 makes the final comparison fail if progress is never reported, since last
    // would still be 0.
    std::int64_t whole = -1;
    FsrsFitControl control;
    control.progress = [&](std::int64_t done, std::int64_t total) {
        EXPECT_GT(done, last);
        last = done;
        whole = total;
    };
    std::mt19937_64 random(2023);
    ASSERT_TRUE(fitFsrsWeights(*s_log, kToday, kFsrsDefaultWeights, random, control));
    EXPECT_EQ(last, whole);
}

TEST(FsrsFitSummary, namesTheReviewsNeededOrBothEvaluations) {
    FsrsFitReport little;
    little.reviewsNeeded = 5;
    EXPECT_TRUE(fsrsFitSummary(little).contains(QStringLiteral("5")));

    FsrsFitReport full;
    full.outcome = FsrsFitOutcome::Full;
    full.reviewsUsed = 27000;
    full.entriesUsed = 3000;
    full.inUse = FsrsEvaluation{0.34567, 0.071234};
    full.fitted = FsrsEvaluation{0.32111, 0.046789};
    full.better = true;
    const QString text = fsrsFitSummary(full);
    // The evaluations are shown rounded to four decimals: 0.34567 as 0.3457 and 0.046789 as
    // 0.0468.
    for (const char* shown : {"27000", "3000", "0.3457", "0.0712", "0.3211", "0.0468"}) {
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << " in " << text.toStdString();
    }
    // The same figures with the opposite verdict must read differently, or the user could not tell
    // whether the new weights are worth taking.
    full.better = false;
    EXPECT_NE(fsrsFitSummary(full), text);
}

} // namespace
} // namespace kelo
