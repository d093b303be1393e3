/*
 * Runs a whole fit, from log rows to a report that compares the fitted weights with those in use.
 * The log becomes items, the items are filtered, and the weights in use are evaluated first. The
 * amount of data then decides how far the fit goes: nothing, initial stabilities only, or full
 * training on top of them. Cancelling at a checkpoint yields no report at all, not a partial one.
 */
#include "review/fsrs_fit.h"

#include "review/fsrs_fit_internal.h"

#include <algorithm>
#include <iterator>

namespace kelo {

namespace {

double averageRecall(const fit::ItemRefs& items) {
    const auto passed =
        std::count_if(items.begin(), items.end(), [](const FsrsItem* item) { return fit::recalled(*item); });
    // No items count as a recall of 0, which avoids dividing by zero.
    return items.empty() ? 0 : static_cast<double>(passed) / static_cast<double>(items.size());
}

} // namespace

std::optional<FsrsFitReport> fitFsrsItems(const FsrsItemSet& set, const FsrsWeights& inUse,
                                          std::mt19937_64& random, const FsrsFitControl& control) {
    FsrsFitReport report;
    report.reviewsUsed = set.reviewsUsed;
    report.entriesUsed = set.entriesUsed;
    // Counted before the outlier filter, whereas the thresholds below look at what the filter
    // kept.
    report.trainingItems = static_cast<std::int64_t>(set.items.size());
    report.rowsLeftOut = set.rowsLeftOut;
    report.weights = inUse;
    // A large log takes a while before the first batch too: «Отмена» is heard between the steps.
    const fit::PreparedItems prepared = fit::prepareItems(set.items);
    const std::vector<std::ptrdiff_t> prefixes = fit::earlierPrefixes(prepared.training);
    if (control.cancelled()) {
        return std::nullopt;
    }
    report.inUse = fit::evaluatePrepared(inUse, prepared.training, prefixes);
    if (control.cancelled()) {
        return std::nullopt;
    }
    const auto trainingCount = static_cast<std::int64_t>(prepared.training.size());
    // The report still holds the default outcome and the weights in use, so it can be returned as
    // it is. With 5 items kept, reviewsNeeded is 3.
    if (trainingCount < kFsrsMinItemsForAnyFit) {
        report.reviewsNeeded = kFsrsMinItemsForAnyFit - trainingCount;
        return report;
    }
    const fit::Pretraining pretraining =
        fit::pretrain(prepared.firstIntervals, averageRecall(prepared.training));
    FsrsWeights fitted = fit::withInitialStabilities(pretraining.stability);
    report.outcome = FsrsFitOutcome::InitialOnly;
    // Equal sizes mean that the filter kept only items with one interval, so there are no longer
    // histories to train on.
    if (prepared.training.size() != prepared.firstIntervals.size() &&
        trainingCount >= kFsrsMinItemsForFullFit) {
        fit::ItemRefs training;
        // Very long histories are left out of the training only. Both evaluations run over the
        // full prepared list, so their losses stay comparable.
        std::copy_if(prepared.training.begin(), prepared.training.end(), std::back_inserter(training),
                     [](const FsrsItem* item) { return item->reviews.size() <= kFsrsMaxItemReviews; });
        const std::optional<FsrsWeights> trained = fit::trainWeights(training, fitted, control, random);
        if (!trained) {
            return std::nullopt;
        }
        fitted = fit::refilled(*trained, pretraining);
        report.outcome = FsrsFitOutcome::Full;
    }
    if (control.cancelled()) {
        return std::nullopt;
    }
    report.weights = fitted;
    // The same items and prefixes as for the weights in use: the prefixes belong to this exact
    // list.
    report.fitted = fit::evaluatePrepared(fitted, prepared.training, prefixes);
    // A tie is not better, and neither is a fit where one of the evaluations is absent.
    report.better = report.fitted && report.inUse && report.fitted->logLoss < report.inUse->logLoss;
    return report;
}

std::optional<FsrsFitReport> fitFsrsWeights(const std::vector<ReviewLogRow>& log, Day today,
                                            const FsrsWeights& inUse, std::mt19937_64& random,
                                            const FsrsFitControl& control) {
    // Reading a large log takes a while: «Отмена» pressed meanwhile is heard before the items are built.
    if (control.cancelled()) {
        return std::nullopt;
    }
    const FsrsItemSet items = buildFsrsItems(log, today);
    if (control.cancelled()) {
        return std::nullopt;
    }
    return fitFsrsItems(items, inUse, random, control);
}

} // namespace kelo
