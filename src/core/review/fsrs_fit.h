#pragma once

#include "review/fsrs.h"
#include "review/fsrs_items.h"
#include "review/review_day.h"
#include "review/review_store.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace kelo {

// FSRS-6 fitted to a learner's review log as fsrs-rs 6 fits it with short-term memory off: its training
// items, outlier filter and thresholds, its pre-training of the initial stabilities, then 5 epochs of Adam
// over batches of 512 items sorted by length, with recency weights, a pull towards the starting weights
// and fsrs-rs's bounds after every step. Only the order of the batches differs, since it comes from our
// own generator.

// fsrs-rs 6's default weights, where every fit starts.
inline constexpr FsrsWeights kFsrsDefaultWeights = FsrsParameters{}.weights;

struct FsrsEvaluation {
    double logLoss = 0;
    double rmseBins = 0;
};

// Log loss (weighted by recency) and RMSE over fsrs-rs's bins of interval, review count and lapses, as
// fsrs-rs evaluates weights on items given in time order: on the items its outlier filter keeps. Nothing
// when it keeps none.
std::optional<FsrsEvaluation> evaluateFsrs(const FsrsWeights& weights, const std::vector<FsrsItem>& items);

// R after the item's history, `current().deltaDays` days after its last review.
double predictedRecall(const FsrsWeights& weights, const FsrsItem& item);

// The derivatives of the summed log loss of the items by the weights a fit moves (w4–w16 and w20); 0 for
// the others.
FsrsWeights fsrsLogLossGradient(const FsrsWeights& weights, const std::vector<FsrsItem>& items);

enum class FsrsFitOutcome {
    TooLittleData, // fewer training items than a fit needs: nothing fitted
    InitialOnly,   // only the initial stabilities w0–w3 from the pre-training, the rest the defaults
    Full,          // every weight the learner's reviews say anything about
};

inline constexpr std::int64_t kFsrsMinItemsForAnyFit = 8;
inline constexpr std::int64_t kFsrsMinItemsForFullFit = 64;

struct FsrsFitReport {
    FsrsFitOutcome outcome = FsrsFitOutcome::TooLittleData;
    // TooLittleData: how many more reviews a fit needs at least.
    std::int64_t reviewsNeeded = 0;
    std::int64_t reviewsUsed = 0;
    std::int64_t entriesUsed = 0;
    std::int64_t trainingItems = 0;
    std::int64_t rowsLeftOut = 0;
    // Of the weights in use and of the fitted ones, on the training items; nothing without items.
    std::optional<FsrsEvaluation> inUse;
    std::optional<FsrsEvaluation> fitted;
    // The weights in use where nothing was fitted.
    FsrsWeights weights{};
    // The fitted weights predict the log better (lower log loss) than the ones in use.
    bool better = false;
};

// What a fit is told from outside: a flag that stops it (checked at least every batch of 512 items) and
// where it reports how far it got.
struct FsrsFitControl {
    const std::atomic<bool>* cancel = nullptr;
    std::function<void(std::int64_t done, std::int64_t total)> progress;

    bool cancelled() const { return cancel != nullptr && cancel->load(); }
};

// Fits the weights to the log (by entry, then in recorded order) as of `today`. The generator orders the
// batches. Nothing when cancelled. Writes nothing anywhere.
std::optional<FsrsFitReport> fitFsrsWeights(const std::vector<ReviewLogRow>& log, Day today,
                                            const FsrsWeights& inUse, std::mt19937_64& random,
                                            const FsrsFitControl& control = {});
std::optional<FsrsFitReport> fitFsrsItems(const FsrsItemSet& items, const FsrsWeights& inUse,
                                          std::mt19937_64& random, const FsrsFitControl& control = {});

// What the result box says of a report, translated, with four decimals in every language.
QString fsrsFitSummary(const FsrsFitReport& report);

} // namespace kelo
