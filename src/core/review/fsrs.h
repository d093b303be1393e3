#pragma once

#include <array>
#include <cstdint>

namespace kelo {

// The four answers FSRS knows. Kelomira gives only Again (a wrong answer) and Good (a right one).
enum class Rating { Again = 1, Hard = 2, Good = 3, Easy = 4 };

inline constexpr std::size_t kFsrsWeightCount = 21;
using FsrsWeights = std::array<double, kFsrsWeightCount>;

struct WeightBounds {
    double low;
    double high;

    // Written so that no number (NaN) is outside too.
    bool holds(double weight) const { return weight >= low && weight <= high; }
};

// The range fsrs-rs 6 holds each weight in: initial stabilities 0.001 to 100 days, initial difficulty 1 to
// 10, and the ceiling of w17 and w18 that applies with at most one relearning step (Kelomira has none).
inline constexpr std::array<WeightBounds, kFsrsWeightCount> kFsrsWeightBounds = {{
    {0.001, 100.0}, {0.001, 100.0}, {0.001, 100.0}, {0.001, 100.0}, {1.0, 10.0},  {0.001, 4.0},  {0.001, 4.0},
    {0.001, 0.75},  {0.0, 4.5},     {0.0, 0.8},     {0.001, 3.5},   {0.001, 5.0}, {0.001, 0.25}, {0.001, 0.9},
    {0.0, 4.0},     {0.0, 1.0},     {1.0, 6.0},     {0.0, 2.0},     {0.0, 2.0},   {0.0, 0.8},    {0.1, 0.8},
}};

// FSRS-6 as ts-fsrs 5.2.3 computes it with enable_short_term false and enable_fuzz false: its 21 default
// weights, desired retention 0.9 and intervals of 1 to 36,500 days.
struct FsrsParameters {
    FsrsWeights weights = {
        0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
        1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542,
    };
    double desiredRetention = 0.9;
    std::int32_t maximumInterval = 36500;
};

// What the model remembers of an entry: stability in days (the time after which recall falls to 90 %)
// and difficulty from 1 to 10.
struct MemoryState {
    double stability = 0;
    double difficulty = 0;
};

// The outcome of one review: the new memory and the days until the next review.
struct ScheduledReview {
    MemoryState memory;
    std::int32_t interval = 0;
};

// The model. Every step rounds where ts-fsrs rounds (to 8 decimal places, as JavaScript's toFixed(8)),
// so that the intervals agree with the reference to the day and the states to the last printed digit.
class Fsrs {
public:
    explicit Fsrs(const FsrsParameters& parameters = {});

    // The review of an entry never reviewed before.
    ScheduledReview firstReview(Rating rating) const;
    // A later review, `elapsedDays` (0 or more) after the last one.
    ScheduledReview review(const MemoryState& memory, std::int64_t elapsedDays, Rating rating) const;
    // The memory `review` gives, without the four intervals it orders: a replay needs only the last ones.
    MemoryState nextMemory(const MemoryState& memory, std::int64_t elapsedDays, Rating rating) const;

    // R(t, S) = (1 + f·t/S)^(−w20), with f = 0.9^(−1/w20) − 1.
    double retrievability(double elapsedDays, double stability) const;
    // The days until recall falls to the desired retention, rounded and kept within 1 and the maximum.
    std::int32_t interval(double stability) const;

    double initialStability(Rating rating) const;
    double initialDifficulty(Rating rating) const;
    // Difficulty after a review: moved by the rating, damped near 10, drawn back towards D0(Easy).
    double nextDifficulty(double difficulty, Rating rating) const;
    double recallStability(const MemoryState& memory, double retrievability, Rating rating) const;
    double lapseStability(const MemoryState& memory, double retrievability) const;

    double decayFactor() const { return m_factor; }
    double intervalModifier() const { return m_intervalModifier; }

private:
    using FourStates = std::array<MemoryState, 4>;
    // The four ratings' intervals in the reference's order: Again ≤ Hard < Good < Easy.
    ScheduledReview pick(const FourStates& states, Rating rating) const;
    MemoryState stateAfter(const MemoryState& memory, double retrievability, Rating rating) const;
    double retrievabilityAfter(std::int64_t elapsedDays, double stability) const;
    double w(std::size_t index) const { return m_parameters.weights[index]; }

    FsrsParameters m_parameters;
    double m_decay;
    double m_factor;
    double m_intervalModifier;
};

// JavaScript's +x.toFixed(8): the double nearest to x rounded to 8 decimal places, a tie going away from 0.
double roundTo8Places(double x);
// JavaScript's Math.round: the nearest integer, a tie going up.
double roundHalfUp(double x);

} // namespace kelo
