/*
 * Pins the numbers the scheduler works with: memory states and intervals from Fsrs, rounding to
 * eight places, local day numbers and the text form of the weights. Most tests are tables whose
 * rows pair an input or a small function with the expected result, so a new case is one more row.
 * Memory values are compared with a small tolerance, while intervals, rounded values and day
 * numbers must match exactly. The day tests also depend on the time zone the process runs in.
 */
#include "review/fsrs.h"
#include "review/fsrs_weights_text.h"
#include "review/review_day.h"

#include <QStringList>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace kelo {
namespace {

// Values worked out by hand from the published FSRS-6 formulas with the default weights (no rounding).
struct HandValue {
    // Each row carries its own function, so one test body can check quite different members of
    // Fsrs.
    const char* name;
    std::function<double(const Fsrs&)> compute;
    double expected;
};

class FsrsHandValueTest : public ::testing::TestWithParam<HandValue> {};

TEST_P(FsrsHandValueTest, AgreesWithTheFormula) {
    const Fsrs fsrs;
    const double got = GetParam().compute(fsrs);
    // The tolerance is relative above 1 and absolute below it: 23.88 may be off by 2.4e-5, 0.9 by
    // 1e-6.
    EXPECT_NEAR(got, GetParam().expected, 1e-6 * std::max(1.0, std::fabs(GetParam().expected)));
}

// The states left by a first Good and a first Again under the default weights. They are written
// out so that the cases for a second review do not depend on firstReview being right; the
// first-review cases check the same numbers.
const MemoryState kAfterFirstGood{.stability = 2.3065, .difficulty = 2.118103970459015};
const MemoryState kAfterFirstAgain{.stability = 0.212, .difficulty = 6.4133};

// Recall after t days at stability S is (1 + factor × t / S) to the power -w20, with w20 = 0.1542.
// The factor 0.9803 is chosen so that t = S gives exactly 0.9. Ten days at 2.3065 give 5.2504 to
// that power, which is 0.7744.
INSTANTIATE_TEST_SUITE_P(
    Defaults, FsrsHandValueTest,
    ::testing::Values(
        HandValue{"DecayFactor", [](const Fsrs& f) { return f.decayFactor(); }, 0.9803464944134797},
        HandValue{"RecallIsCertainRightAfterAReview", [](const Fsrs& f) { return f.retrievability(0, 5); },
                  1.0},
        HandValue{"RecallIsNinetyPercentAfterStabilityDays",
                  [](const Fsrs& f) { return f.retrievability(5, 5); }, 0.9},
        HandValue{"RecallTenDaysAfterAFirstGood", [](const Fsrs& f) { return f.retrievability(10, 2.3065); },
                  0.7743669167614039},
        HandValue{"RecallFallsSlowlyUnderThePowerLaw", [](const Fsrs& f) { return f.retrievability(100, 1); },
                  0.4923224255829389},
        HandValue{"FirstGoodStability",
                  [](const Fsrs& f) { return f.firstReview(Rating::Good).memory.stability; }, 2.3065},
        HandValue{"FirstGoodDifficulty",
                  [](const Fsrs& f) { return f.firstReview(Rating::Good).memory.difficulty; },
                  2.118103970459015},
        HandValue{"FirstAgainDifficultyIsW4",
                  [](const Fsrs& f) { return f.firstReview(Rating::Again).memory.difficulty; }, 6.4133},
        HandValue{"FirstEasyDifficultyIsClampedToOne",
                  [](const Fsrs& f) { return f.firstReview(Rating::Easy).memory.difficulty; }, 1.0},
        HandValue{"GoodAfterThreeDaysStability",
                  [](const Fsrs& f) { return f.review(kAfterFirstGood, 3, Rating::Good).memory.stability; },
                  13.826903694354572},
        HandValue{"GoodKeepsDifficultyButForMeanReversion",
                  [](const Fsrs& f) { return f.review(kAfterFirstGood, 3, Rating::Good).memory.difficulty; },
                  2.1112142357853942},
        HandValue{"HardAfterThreeDaysStability",
                  [](const Fsrs& f) {
                      // Three days at stability 2.3065 leave a recall of about 0.881, which goes
                      // straight into the stability formula. The same memory then grows to 9.23
                      // days with Hard, 13.83 with Good and 23.88 with Easy.
                      return f.recallStability(kAfterFirstGood, f.retrievability(3, 2.3065), Rating::Hard);
                  },
                  9.234870781784839},
        HandValue{"EasyAfterThreeDaysStability",
                  [](const Fsrs& f) {
                      return f.recallStability(kAfterFirstGood, f.retrievability(3, 2.3065), Rating::Easy);
                  },
                  23.883064079156675},
        HandValue{"LapseAfterThreeDaysStability",
                  [](const Fsrs& f) { return f.review(kAfterFirstGood, 3, Rating::Again).memory.stability; },
                  0.6368506992409603},
        HandValue{"LapseRaisesDifficultyWithLinearDamping",
                  [](const Fsrs& f) { return f.review(kAfterFirstGood, 3, Rating::Again).memory.difficulty; },
                  7.394502741279718},
        HandValue{"SameDayGoodLeavesStability",
                  [](const Fsrs& f) { return f.review(kAfterFirstGood, 0, Rating::Good).memory.stability; },
                  2.3065},
        HandValue{"GoodAfterALapseDayStability",
                  [](const Fsrs& f) { return f.review(kAfterFirstAgain, 1, Rating::Good).memory.stability; },
                  1.8867876195204154},
        HandValue{"GoodAfterALapseDayDifficulty",
                  [](const Fsrs& f) { return f.review(kAfterFirstAgain, 1, Rating::Good).memory.difficulty; },
                  6.402115069296838}),
    [](const auto& info) { return info.param.name; });

// Intervals are whole days, so these rows are compared without a tolerance.
struct IntervalCase {
    const char* name;
    std::function<std::int32_t(const Fsrs&)> compute;
    std::int32_t expected;
};

class FsrsIntervalTest : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(FsrsIntervalTest, FollowsTheReference) {
    EXPECT_EQ(GetParam().compute(Fsrs()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, FsrsIntervalTest,
    ::testing::Values(
        // round(2.3065) is 2, but Good must come after Hard's 2 days: the reference's ordering gives 3.
        IntervalCase{"NewEntryRightIsDueInThreeDays",
                     [](const Fsrs& f) { return f.firstReview(Rating::Good).interval; }, 3},
        IntervalCase{"NewEntryWrongIsDueTomorrow",
                     [](const Fsrs& f) { return f.firstReview(Rating::Again).interval; }, 1},
        IntervalCase{"NewEntryHardComesAfterAgain",
                     [](const Fsrs& f) { return f.firstReview(Rating::Hard).interval; }, 2},
        IntervalCase{"GoodAfterThreeDaysIsRoundedStability",
                     [](const Fsrs& f) { return f.review(kAfterFirstGood, 3, Rating::Good).interval; }, 14},
        IntervalCase{"LapseIsAtLeastOneDay",
                     [](const Fsrs& f) { return f.review(kAfterFirstGood, 3, Rating::Again).interval; }, 1},
        IntervalCase{"TinyStabilityIsOneDay", [](const Fsrs& f) { return f.interval(0.001); }, 1},
        IntervalCase{"HalfDayRoundsUp", [](const Fsrs& f) { return f.interval(2.5); }, 3},
        IntervalCase{"HugeStabilityStopsAtAHundredYears", [](const Fsrs& f) { return f.interval(1e6); },
                     36500}),
    [](const auto& info) { return info.param.name; });

struct RoundingCase {
    const char* name;
    double value;
    double expected;
};

class RoundTo8PlacesTest : public ::testing::TestWithParam<RoundingCase> {};

// The comparison is exact on purpose: the result must be the very double that the shorter decimal
// stands for, since one that is off by the last bit would print with extra digits.
TEST_P(RoundTo8PlacesTest, AsJavaScriptToFixed) {
    EXPECT_EQ(roundTo8Places(GetParam().value), GetParam().expected);
}

// Scaling by 1e8 and rounding would not do for all of these: the multiplication rounds as well and
// can lift a value stored just below a tie onto it. The choice has to follow the exact stored
// value.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTo8PlacesTest,
    ::testing::Values(RoundingCase{"ShortValueStays", 0.5, 0.5},
                      RoundingCase{"NinthPlaceRoundsDown", 1.234567891, 1.23456789},
                      RoundingCase{"NinthPlaceRoundsUp", 1.234567896, 1.2345679},
                      // 1/512 = 0.001953125 exactly: a true tie, which JavaScript breaks away from zero.
                      RoundingCase{"ExactTieGoesUp", 0.001953125, 0.00195313},
                      RoundingCase{"NegativeExactTieGoesDown", -0.001953125, -0.00195313},
                      // These look like ties in decimal but are stored a little below one.
                      RoundingCase{"StoredBelowATieRoundsDown", 2.000000005, 2.0},
                      RoundingCase{"StoredBelowATieRoundsDownToo", 1.000000015, 1.00000001},
                      RoundingCase{"SmallValueStoredBelowATie", 0.123456785, 0.12345678}),
    [](const auto& info) { return info.param.name; });

// Day numbers follow the local calendar: the review tests run with TZ=Europe/Moscow (UTC+3, no summer time).
TEST(ReviewDayTest, DaysChangeAtLocalMidnight) {
    const QDate date(2024, 3, 10);
    const Day day = dayOf(date);
    // Midnight already belongs to the new day, and the last millisecond before the next midnight
    // still to the old one.
    EXPECT_EQ(dayOf(QDateTime(date, QTime(0, 0))), day);
    EXPECT_EQ(dayOf(QDateTime(date, QTime(23, 59, 59, 999))), day);
    EXPECT_EQ(dayOf(QDateTime(date.addDays(1), QTime(0, 0))), day + 1);
    EXPECT_EQ(dateOf(day), date);

    // 21:30 UTC is already half past midnight of the next day in Moscow.
    const QDateTime utcEvening(date, QTime(21, 30), QTimeZone::utc());
    EXPECT_EQ(dayOf(utcEvening), day + 1);
    // 20:59 UTC is 23:59 in Moscow, the last minute of the same local day.
    EXPECT_EQ(dayOf(QDateTime(date, QTime(20, 59), QTimeZone::utc())), day);
    // The wall time is an instant counted from the epoch and does not depend on the zone, unlike
    // the day number taken from the same moment.
    EXPECT_EQ(reviewTimeOf(utcEvening).wallMs, utcEvening.toMSecsSinceEpoch());
}

// February 28 to March 1 is 2 days in 2024, which has a February 29, and 1 day in 2023. A whole
// leap year is 366.
TEST(ReviewDayTest, DifferenceOfDaysCountsMidnightsAcrossMonthsAndLeapYears) {
    EXPECT_EQ(dayOf(QDate(2024, 3, 1)) - dayOf(QDate(2024, 2, 28)), 2);
    EXPECT_EQ(dayOf(QDate(2023, 3, 1)) - dayOf(QDate(2023, 2, 28)), 1);
    EXPECT_EQ(dayOf(QDate(2025, 1, 1)) - dayOf(QDate(2024, 1, 1)), 366);
}

} // namespace
} // namespace kelo

namespace kelo {
namespace {

TEST(WeightsTextTest, DefaultsAreWrittenWithFourDecimalsAndReadBack) {
    const FsrsWeights defaults = FsrsParameters{}.weights;
    const QString text = weightsText(defaults);
    EXPECT_TRUE(text.startsWith(QStringLiteral("0.2120, 1.2931, 2.3065, 8.2956, ")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(", 0.0658, 0.1542")));
    const auto read = parseWeights(text);
    ASSERT_TRUE(read);
    for (std::size_t i = 0; i < kFsrsWeightCount; ++i) {
        // Four decimals can shift a weight by half a unit of the last place at most, which is
        // 0.00005.
        EXPECT_NEAR((*read)[i], defaults[i], 0.00005) << "w" << i;
    }
    // parseWeights refuses values outside these bounds, so defaults beyond them could be written
    // but not read back.
    for (std::size_t i = 0; i < kFsrsWeightCount; ++i) {
        EXPECT_GE(defaults[i], kFsrsWeightBounds[i].low) << "w" << i;
        EXPECT_LE(defaults[i], kFsrsWeightBounds[i].high) << "w" << i;
    }
}

// Line breaks take the place of the commas, and there are blanks at both ends as well. None of
// them may count as an empty number, or the total would no longer be 21. The results are compared
// as text, which ignores differences below the fourth decimal.
TEST(WeightsTextTest, BlanksAndNewlinesSeparateToo) {
    QString text = weightsText(FsrsParameters{}.weights);
    text.replace(QStringLiteral(", "), QStringLiteral("\n "));
    const auto read = parseWeights(QStringLiteral("\n") + text + QStringLiteral("  "));
    ASSERT_TRUE(read);
    EXPECT_EQ(weightsText(*read), weightsText(FsrsParameters{}.weights));
}

// The index is the position of the weight at fault, counted from 0 as in the w3 of the messages.
// It stays 0 when the count is wrong, as no single weight is to blame then.
struct WeightsRefusal {
    const char* name;
    QString text;
    WeightsFaultKind kind;
    std::size_t index;
    const char* message;
};

class WeightsRefusalTest : public ::testing::TestWithParam<WeightsRefusal> {};

TEST_P(WeightsRefusalTest, NamesWhatIsWrong) {
    const auto read = parseWeights(GetParam().text);
    // This has to stop the test when the text is accepted, because there is no fault to read in
    // that case.
    ASSERT_FALSE(read);
    EXPECT_EQ(read.fault().kind, GetParam().kind);
    EXPECT_EQ(read.fault().index, GetParam().index);
    EXPECT_EQ(weightsFaultText(read.fault()), QString::fromUtf8(GetParam().message));
}

// Swaps one number in an otherwise valid text, so the count stays at 21 and the refusal can only
// come from that number. The index must be below 21, as the list is indexed directly.
QString defaultsWith(std::size_t index, const QString& replacement) {
    QStringList parts = weightsText(FsrsParameters{}.weights).split(QStringLiteral(", "));
    parts[static_cast<qsizetype>(index)] = replacement;
    return parts.join(QStringLiteral(", "));
}

// A semicolon does not separate numbers, so "8;3" stays in one piece and is quoted whole. "inf"
// needs its own case because Qt's number parsing accepts it as a double. The last two rows lie
// just outside one end of the range: 0.5 is below w4's floor of 1, and 0.9 is above w20's ceiling
// of 0.8.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeightsRefusalTest,
    ::testing::Values(
        WeightsRefusal{"Empty", QString(), WeightsFaultKind::Count, 0,
                       "Нужно 21 число через запятую, а написано: 0"},
        WeightsRefusal{"Twenty", weightsText(FsrsParameters{}.weights).section(QStringLiteral(", "), 0, 19),
                       WeightsFaultKind::Count, 0, "Нужно 21 число через запятую, а написано: 20"},
        WeightsRefusal{"DecimalComma", defaultsWith(3, QStringLiteral("8;3")), WeightsFaultKind::NotANumber,
                       3, "w3 — не число: «8;3»"},
        WeightsRefusal{"Infinity", defaultsWith(0, QStringLiteral("inf")), WeightsFaultKind::NotANumber, 0,
                       "w0 — не число: «inf»"},
        WeightsRefusal{"BelowFloor", defaultsWith(4, QStringLiteral("0.5")), WeightsFaultKind::OutOfRange, 4,
                       "w4 = 0.5 вне допустимых пределов от 1 до 10"},
        WeightsRefusal{"AboveCeiling", defaultsWith(20, QStringLiteral("0.9")), WeightsFaultKind::OutOfRange,
                       20, "w20 = 0.9 вне допустимых пределов от 0.1 до 0.8"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kelo
