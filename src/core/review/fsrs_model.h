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

    RecallPartials recallPartials(double days, double s) const;

    Memory next(const Memory& memory, const FsrsReview& review) const {
        StepPartials unused;
        return step(memory, review, unused);
    }

    Memory step(const Memory& memory, const FsrsReview& review, StepPartials& p) const;

    // Same-day reviews; only a log written by other tools has them.
    double shortTermStability(double s, std::int32_t rating, StepPartials& p) const;

    void byWeight(StepPartials& p, std::size_t weight, double amount) const {
        p.stabilityByWeight[p.stabilityWeights++] = {weight, amount};
    }

    double longTermStability(const Memory& memory, const FsrsReview& review, StepPartials& p) const;

    // Moved by the rating, damped near 10, drawn back towards D0(Easy).
    double nextDifficulty(double d, std::int32_t rating, StepPartials& p) const;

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
