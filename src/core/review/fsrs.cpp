/*
 * Turns a rating and the days since the last review into new memory and the next interval. A first
 * or later review works out the memory for all four ratings, then one shared step makes intervals
 * of them, puts these in order and returns the pair for the rating given. A replay takes a shorter
 * path that computes one rating's memory and no interval. The formulas round their results to 8
 * decimal places as they go, so moving or dropping a rounding changes later states. After
 * construction nothing in the model is modified.
 */
#include "review/fsrs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kelo {
namespace {

constexpr double kMinimumStability = 0.001;
constexpr double kMaximumStability = 36500;
constexpr double kMinimumInitialStability = 0.1;

// Ratings start at 1 and arrays at 0, so Again maps to slot 0 and Easy to slot 3.
std::size_t index(Rating rating) {
    return static_cast<std::size_t>(rating) - 1;
}

double ratingValue(Rating rating) {
    return static_cast<double>(static_cast<int>(rating));
}

// The slow road of roundTo8Places for x of 0 or more whose product with 1e8 lies too near a half to trust.
double roundTo8PlacesExactly(double x) {
    // An exact half at the 9th decimal place needs x to be a multiple of 1/512; then x·1e8 is exact too.
    const double times512 = x * 512;
    if (times512 == std::floor(times512) && times512 < 0x1p40) {
        // 195312.5 is 1e8 / 512. For x = 1/512 the product is exactly 195312.5, a tie that goes up
        // and gives 0.00195313.
        const double scaled = times512 * 195312.5;
        const double below = std::floor(scaled);
        return (scaled - below >= 0.5 ? below + 1 : below) / 1e8;
    }
    // No tie: the C library rounds the exact binary value correctly, as JavaScript does.
    char text[64];
    std::snprintf(text, sizeof text, "%.8f", x);
    return std::strtod(text, nullptr);
}

} // namespace

double roundTo8Places(double x) {
    // JavaScript rounds the magnitude and puts the sign back, so a tie goes away from zero.
    if (x < 0) {
        return -roundTo8Places(-x);
    }
    const double scaled = x * 1e8;
    // From 2^52 on, neighbouring doubles are at least 1 apart, so the product has no fraction left
    // to judge. Infinity and NaN also leave here, before the floor arithmetic.
    if (!std::isfinite(scaled) || scaled >= 0x1p52) {
        return roundTo8PlacesExactly(x);
    }
    const double below = std::floor(scaled);
    const double fraction = scaled - below;
    // The product carries at most half a unit of rounding; away from a half it cannot change the result.
    const double unit = std::nextafter(scaled, INFINITY) - scaled;
    // The width of the doubtful band grows with the spacing of doubles around the product; the
    // constant keeps it from vanishing for tiny products.
    if (std::fabs(fraction - 0.5) <= 4 * unit + 0x1p-40) {
        return roundTo8PlacesExactly(x);
    }
    return (fraction > 0.5 ? below + 1 : below) / 1e8;
}

// Ties go towards plus infinity, unlike in roundTo8Places: 2.5 gives 3, but -2.5 gives -2.
double roundHalfUp(double x) {
    const double below = std::floor(x);
    return x - below >= 0.5 ? below + 1 : below;
}

// Each derived member uses the ones before it, so the declaration order in the class matters.
// Weight 20 must not be 0, since the decay is inverted. With the default weights the factor is
// about 0.98, and a desired retention of 0.9 makes the modifier about 1, so an interval is then
// roughly the stability itself.
Fsrs::Fsrs(const FsrsParameters& parameters)
    : m_parameters(parameters), m_decay(-parameters.weights[20]),
      m_factor(roundTo8Places(std::exp(std::pow(m_decay, -1) * std::log(0.9)) - 1)),
      m_intervalModifier(
          roundTo8Places((std::pow(parameters.desiredRetention, 1 / m_decay) - 1) / m_factor)) {}

// Zero elapsed days give 1, and as many days as the stability give about 0.9. The stability must
// be above 0.
double Fsrs::retrievability(double elapsedDays, double stability) const {
    return roundTo8Places(std::pow(1 + m_factor * elapsedDays / stability, m_decay));
}

// With the default parameters a stability of 2.3065 gives 2 days, and 0.212 rounds to 0 and is
// raised to 1.
std::int32_t Fsrs::interval(double stability) const {
    const double days = std::max(1.0, roundHalfUp(stability * m_intervalModifier));
    return static_cast<std::int32_t>(std::min(days, static_cast<double>(m_parameters.maximumInterval)));
}

double Fsrs::initialStability(Rating rating) const {
    return std::max(w(index(rating)), kMinimumInitialStability);
}

// Left unclamped on purpose of its two uses: firstReview clamps it, while nextDifficulty needs the
// raw value as its target. With the default weights Easy gives about -4.77, which firstReview
// turns into 1.
double Fsrs::initialDifficulty(Rating rating) const {
    return roundTo8Places(w(4) - std::exp((ratingValue(rating) - 1) * w(5)) + 1);
}

double Fsrs::nextDifficulty(double difficulty, Rating rating) const {
    // Again moves the difficulty up by twice w(6), Hard by once, Good not at all, and Easy moves
    // it down. With the default weights, Again at difficulty 5 adds 6.0388 · 5 / 9, about 3.35,
    // and the pull back leaves about 8.34.
    const double delta = -w(6) * (ratingValue(rating) - 3);
    // Linear damping: the step shrinks as the difficulty nears 10.
    const double next = difficulty + roundTo8Places(delta * (10 - difficulty) / 9);
    const double reverted = roundTo8Places(w(7) * initialDifficulty(Rating::Easy) + (1 - w(7)) * next);
    return std::clamp(reverted, 1.0, 10.0);
}

double Fsrs::recallStability(const MemoryState& memory, double retrievability, Rating rating) const {
    const double hardPenalty = rating == Rating::Hard ? w(15) : 1;
    const double easyBonus = rating == Rating::Easy ? w(16) : 1;
    const double s = memory.stability;
    // At a retrievability of 1 the exponential term is 0, so a review on the same day leaves the
    // stability as it was, within the limits. A difficulty of at most 10 keeps the factor 11 -
    // difficulty positive.
    const double growth = std::exp(w(8)) * (11 - memory.difficulty) * std::pow(s, -w(9)) *
                          (std::exp((1 - retrievability) * w(10)) - 1) * hardPenalty * easyBonus;
    return roundTo8Places(std::clamp(s * (1 + growth), kMinimumStability, kMaximumStability));
}

double Fsrs::lapseStability(const MemoryState& memory, double retrievability) const {
    // With the default weights, a stability of 100 at difficulty 5, forgotten when recall stood at
    // 0.9, drops to about 3.7 days.
    const double forgotten = w(11) * std::pow(memory.difficulty, -w(12)) *
                             (std::pow(memory.stability + 1, w(13)) - 1) *
                             std::exp((1 - retrievability) * w(14));
    const double afterFail = roundTo8Places(std::clamp(forgotten, kMinimumStability, kMaximumStability));
    // Without the short-term terms a lapse never raises stability.
    return std::min(std::max(memory.stability, kMinimumStability), afterFail);
}

ScheduledReview Fsrs::firstReview(Rating rating) const {
    FourStates states;
    // All four states are needed even though one is returned, because pick may move the chosen
    // interval to keep it apart from its neighbours.
    for (Rating each : {Rating::Again, Rating::Hard, Rating::Good, Rating::Easy}) {
        states[index(each)] = {.stability = initialStability(each),
                               .difficulty = std::clamp(initialDifficulty(each), 1.0, 10.0)};
    }
    return pick(states, rating);
}

double Fsrs::retrievabilityAfter(std::int64_t elapsedDays, double stability) const {
    // A negative day count is taken as 0, which gives full recall.
    return retrievability(static_cast<double>(std::max<std::int64_t>(elapsedDays, 0)), stability);
}

MemoryState Fsrs::stateAfter(const MemoryState& memory, double retrievability, Rating rating) const {
    // Both results come from the memory before the review: the stability formulas see the old
    // difficulty, not the new one.
    return {.stability = rating == Rating::Again ? lapseStability(memory, retrievability)
                                                 : recallStability(memory, retrievability, rating),
            .difficulty = nextDifficulty(memory.difficulty, rating)};
}

ScheduledReview Fsrs::review(const MemoryState& memory, std::int64_t elapsedDays, Rating rating) const {
    const double r = retrievabilityAfter(elapsedDays, memory.stability);
    FourStates states;
    for (Rating each : {Rating::Again, Rating::Hard, Rating::Good, Rating::Easy}) {
        states[index(each)] = stateAfter(memory, r, each);
    }
    return pick(states, rating);
}

MemoryState Fsrs::nextMemory(const MemoryState& memory, std::int64_t elapsedDays, Rating rating) const {
    return stateAfter(memory, retrievabilityAfter(elapsedDays, memory.stability), rating);
}

ScheduledReview Fsrs::pick(const FourStates& states, Rating rating) const {
    std::int32_t again = interval(states[0].stability);
    std::int32_t hard = interval(states[1].stability);
    std::int32_t good = interval(states[2].stability);
    std::int32_t easy = interval(states[3].stability);
    // The order matters, as each line builds on the one before. With the default parameters a
    // first review starts from 1, 1, 2 and 8 days and ends as 1, 2, 3 and 8, so Good gives 3 days,
    // not 2. Only the intervals move; the stabilities stay as computed.
    again = std::min(again, hard);
    hard = std::max(hard, again + 1);
    good = std::max(good, hard + 1);
    easy = std::max(easy, good + 1);
    const std::array<std::int32_t, 4> intervals = {again, hard, good, easy};
    return {.memory = states[index(rating)], .interval = intervals[index(rating)]};
}

} // namespace kelo
