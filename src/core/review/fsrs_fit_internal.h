#pragma once

#include "review/fsrs_fit.h"
#include "review/fsrs_model.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <vector>

// What the fit's parts hand each other: the outlier filter's items, the pre-training's initial
// stabilities, the training loop and the evaluation. No caller outside the fit sees them.
namespace kelo::fit {

struct PreparedItems {
    ItemRefs firstIntervals; // the items with one interval that the filter kept
    ItemRefs training;       // every item the filter kept
};

// fsrs-rs's outlier filter over the items, given in time order.
PreparedItems prepareItems(const std::vector<FsrsItem>& items);

struct Pretraining {
    std::array<double, 4> stability{};
    std::map<std::int32_t, std::int64_t> counts;
};

// The initial stabilities w0–w3 that explain the recall after each first rating best, as fsrs-rs
// pre-trains them.
Pretraining pretrain(const ItemRefs& firstIntervals, double averageRecall);
FsrsWeights withInitialStabilities(const std::array<double, 4>& stability);
// fsrs-rs's last step: the fitted initial stabilities ordered and filled in again as after the
// pre-training.
FsrsWeights refilled(FsrsWeights w, const Pretraining& pretraining);

// The trained weights, from `start`, over the items in time order; the generator orders the batches.
// Nothing when cancelled.
std::optional<FsrsWeights> trainWeights(const ItemRefs& training, const FsrsWeights& start,
                                        const FsrsFitControl& control, std::mt19937_64& random);

// How much an item counts by its place in time: the latest most.
inline double recencyWeight(std::size_t index, std::size_t count) {
    const double last = std::max(static_cast<double>(count) - 1, 1.0);
    const double position = static_cast<double>(index) / last;
    return 0.25 + 0.75 * position * position * position;
}

// The evaluation of the items the outlier filter kept, with their earlierPrefixes; nothing without items.
std::optional<FsrsEvaluation> evaluatePrepared(const FsrsWeights& weights, const ItemRefs& items,
                                               const std::vector<std::ptrdiff_t>& prefixes);

} // namespace kelo::fit
