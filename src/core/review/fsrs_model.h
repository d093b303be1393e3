#pragma once

#include "review/fsrs.h"
#include "review/fsrs_items.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The fit's model: FSRS-6 for one weight vector, forward over an item's reviews and back through them for
// the derivatives by the weights a fit moves. Shared by the fit's parts; no caller outside them sees it.
namespace kelo::fit {

using ItemRefs = std::vector<const FsrsItem*>;

inline constexpr double kStabilityMin = 0.001;
inline constexpr double kStabilityMax = 36500;
inline constexpr double kDifficultyMin = 1;
inline constexpr double kDifficultyMax = 10;
inline constexpr double kRecallMin = 1e-7;

inline bool within(double x, double low, double high) {
    return x > low && x < high;
}

// For each item, an earlier item whose reviews are its history, or -1.
std::vector<std::ptrdiff_t> earlierPrefixes(const ItemRefs& items);

// FSRS-6 as fsrs-rs 6 computes it for one weight vector, with what all reviews share worked out once.
class Model {
public:
    explicit Model(const FsrsWeights& weights)
        : w(weights), m_factor(std::exp(-std::log(0.9) / w[20]) - 1), m_growth(std::exp(w[8])),
          m_easyInitial(initialDifficulty(4)), m_lapseDivisor(std::exp(w[17] * w[18])) {}

    struct Memory {
        double stability = 0;
        double difficulty = 0;
    };

    // How one review's memory moves with the memory before it and with the weights (before its clamps).
    struct StepPartials {
        double stabilityByStability = 0; // R's part included
        double stabilityByDifficulty = 0;
        double stabilityByDecay = 0; // through R
        std::array<std::pair<std::size_t, double>, 4> stabilityByWeight{};
        std::size_t stabilityWeights = 0;
        double difficultyByDifficulty = 0;
        std::array<double, 4> difficultyByWeight{}; // w4 to w7
        bool stabilityHeld = false;                 // at a bound: the derivatives stop there, as in fsrs-rs
        bool difficultyHeld = false;
    };

    // R at the item's last review, from the memory its history left.
    double predict(const FsrsItem& item) const;

    // R at the last review of every item. An item whose history is an earlier item's whole review list
    // (`prefixes`) starts from that item's memory, one step on.
    std::vector<double> predictAll(const ItemRefs& items, const std::vector<std::ptrdiff_t>& prefixes) const;

    // R at the item's last review; adds to `gradient` the derivatives by the trained weights of a loss
    // whose derivative by R is `lossByRecall(R)`, worked back through the item's steps.
    template <class LossByRecall>
    double addGradient(const FsrsItem& item, LossByRecall lossByRecall, FsrsWeights& gradient,
                       std::vector<StepPartials>& steps) const {
        const std::int32_t firstRating = std::clamp(item.reviews.front().rating, 1, 4);
        Memory memory = first(firstRating);
        steps.resize(item.reviews.size());
        for (std::size_t i = 1; i + 1 < item.reviews.size(); ++i) {
            memory = step(memory, item.reviews[i], steps[i]);
        }
        const RecallPartials r = recallPartials(item.current().deltaDays, memory.stability);
        const double byRecall = lossByRecall(r.value);
        if (byRecall == 0) {
            return r.value;
        }
        gradient[20] += byRecall * r.byDecay;
        double byStability = byRecall * r.byStability;
        double byDifficulty = 0;
        for (std::size_t i = item.reviews.size() - 1; i-- > 1;) {
            const StepPartials& p = steps[i];
            const double stabilityOut = p.stabilityHeld ? 0 : byStability;
            const double difficultyOut = p.difficultyHeld ? 0 : byDifficulty;
            for (std::size_t k = 0; k < p.stabilityWeights; ++k) {
                gradient[p.stabilityByWeight[k].first] += stabilityOut * p.stabilityByWeight[k].second;
            }
            gradient[20] += stabilityOut * p.stabilityByDecay;
            for (std::size_t k = 0; k < 4; ++k) {
                gradient[4 + k] += difficultyOut * p.difficultyByWeight[k];
            }
            byStability = stabilityOut * p.stabilityByStability;
            byDifficulty = stabilityOut * p.stabilityByDifficulty + difficultyOut * p.difficultyByDifficulty;
        }
        // The first review: S is w0–w3, which the fit keeps; D comes from w4 and w5 unless held at a bound.
        if (within(initialDifficulty(firstRating), kDifficultyMin, kDifficultyMax)) {
            gradient[4] += byDifficulty;
            gradient[5] += byDifficulty * -(firstRating - 1) * std::exp(w[5] * (firstRating - 1));
        }
        return r.value;
    }

    double recall(double days, double stability) const {
        return std::pow(std::max(days, 0.0) / stability * m_factor + 1, -w[20]);
    }

private:
    double initialDifficulty(std::int32_t rating) const { return w[4] - std::exp(w[5] * (rating - 1)) + 1; }

    Memory first(std::int32_t rating) const {
        const std::int32_t r = std::clamp(rating, 1, 4);
        return {std::clamp(w[static_cast<std::size_t>(r - 1)], kStabilityMin, kStabilityMax),
                std::clamp(initialDifficulty(r), kDifficultyMin, kDifficultyMax)};
    }

    // R and its partial derivatives by S and by w20.
    struct RecallPartials {
        double value = 0;
        double byStability = 0;
        double byDecay = 0;
    };

    RecallPartials recallPartials(double days, double s) const {
        const double t = std::max(days, 0.0);
        const double base = t / s * m_factor + 1;
        const double logBase = std::log(base);
        const double r = std::exp(-w[20] * logBase);
        const double factorByDecay = (m_factor + 1) * std::log(0.9) / (w[20] * w[20]);
        return {r, w[20] * r * t * m_factor / (s * s * base),
                r * (-logBase - w[20] * t / s * factorByDecay / base)};
    }

    Memory next(const Memory& memory, const FsrsReview& review) const {
        StepPartials unused;
        return step(memory, review, unused);
    }

    Memory step(const Memory& memory, const FsrsReview& review, StepPartials& p) const {
        p.stabilityWeights = 0;
        const double stability = review.deltaDays == 0
                                     ? shortTermStability(memory.stability, review.rating, p)
                                     : longTermStability(memory, review, p);
        const double difficulty = nextDifficulty(memory.difficulty, review.rating, p);
        p.stabilityHeld = !within(stability, kStabilityMin, kStabilityMax);
        p.difficultyHeld = !within(difficulty, kDifficultyMin, kDifficultyMax);
        return {std::clamp(stability, kStabilityMin, kStabilityMax),
                std::clamp(difficulty, kDifficultyMin, kDifficultyMax)};
    }

    // Same-day reviews; only a log written by other tools has them.
    double shortTermStability(double s, std::int32_t rating, StepPartials& p) const {
        const double raw = std::exp(w[17] * (rating - 3 + w[18])) * std::pow(s, -w[19]);
        const bool floored = rating >= 2 && raw < 1;
        p.stabilityByStability = floored ? 1 : raw * (1 - w[19]);
        p.stabilityByDifficulty = 0;
        p.stabilityByDecay = 0;
        return floored ? s : s * raw;
    }

    void byWeight(StepPartials& p, std::size_t weight, double amount) const {
        p.stabilityByWeight[p.stabilityWeights++] = {weight, amount};
    }

    double longTermStability(const Memory& memory, const FsrsReview& review, StepPartials& p) const {
        const double s = memory.stability;
        const double d = memory.difficulty;
        const RecallPartials r = recallPartials(review.deltaDays, s);
        double value = 0;
        double byS = 0;
        double byD = 0;
        double byR = 0;
        if (review.rating == 1) {
            const double scale = std::pow(d, -w[12]) * std::exp((1 - r.value) * w[14]);
            const double grown = std::pow(s + 1, w[13]);
            const double raw = w[11] * scale * (grown - 1);
            if (s / m_lapseDivisor < raw) {
                value = s / m_lapseDivisor;
                byS = 1 / m_lapseDivisor;
            } else {
                value = raw;
                byS = w[11] * scale * w[13] * grown / (s + 1);
                byD = -w[12] * raw / d;
                byR = -w[14] * raw;
                byWeight(p, 11, scale * (grown - 1));
                byWeight(p, 12, -raw * std::log(d));
                byWeight(p, 13, w[11] * scale * grown * std::log(s + 1));
                byWeight(p, 14, raw * (1 - r.value));
            }
        } else {
            const double hard = review.rating == 2 ? w[15] : 1;
            const double easy = review.rating == 4 ? w[16] : 1;
            const double logS = std::log(s);
            const double power = std::exp(-w[9] * logS);
            const double surprise = std::exp((1 - r.value) * w[10]);
            const double common = m_growth * (11 - d) * power;
            const double gain = common * (surprise - 1) * hard * easy;
            value = s * (gain + 1);
            byS = 1 + gain - w[9] * gain;
            byD = -s * m_growth * power * (surprise - 1) * hard * easy;
            byR = -s * common * hard * easy * w[10] * surprise;
            byWeight(p, 8, s * gain);
            byWeight(p, 9, -s * gain * logS);
            byWeight(p, 10, s * common * hard * easy * (1 - r.value) * surprise);
            if (review.rating == 2) {
                byWeight(p, 15, s * common * (surprise - 1) * easy);
            } else if (review.rating == 4) {
                byWeight(p, 16, s * common * (surprise - 1) * hard);
            }
        }
        // R depends on the weights through S and w20.
        p.stabilityByStability = byS + byR * r.byStability;
        p.stabilityByDifficulty = byD;
        p.stabilityByDecay = byR * r.byDecay;
        return value;
    }

    // Moved by the rating, damped near 10, drawn back towards D0(Easy).
    double nextDifficulty(double d, std::int32_t rating, StepPartials& p) const {
        const double step = -w[6] * (rating - 3);
        const double damped = d + (10 - d) * step / 9;
        p.difficultyByDifficulty = (1 - w[7]) * (1 - step / 9);
        p.difficultyByWeight = {w[7], w[7] * -3 * std::exp(3 * w[5]),
                                (1 - w[7]) * (10 - d) * -(rating - 3) / 9, m_easyInitial - damped};
        return w[7] * (m_easyInitial - damped) + damped;
    }

    FsrsWeights w;
    double m_factor;
    double m_growth;
    double m_easyInitial;  // D0(Easy) before its clamp, where difficulty reverts to
    double m_lapseDivisor; // e^(w17·w18): a lapse never leaves more than S divided by this
};
inline bool recalled(const FsrsItem& item) {
    return item.current().rating > 1;
}

// Binary cross-entropy of a prediction, the recall held away from 0 and 1.
inline double crossEntropy(double predicted, bool label) {
    const double r = std::clamp(predicted, kRecallMin, 1 - kRecallMin);
    return label ? -std::log(r) : -std::log(1 - r);
}

// The derivative by R of a weighted cross-entropy; 0 where the recall is held away from 0 and 1.
inline auto logLossByRecall(bool label, double weight) {
    return [label, weight](double r) {
        if (!within(r, kRecallMin, 1 - kRecallMin)) {
            return 0.0;
        }
        return weight * (label ? -1 / r : 1 / (1 - r));
    };
}

} // namespace kelo::fit
