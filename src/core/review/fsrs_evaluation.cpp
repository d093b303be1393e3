/*
 * Measures how well a set of weights predicts recorded answers, as a log loss and a calibration
 * error over bins. The public entry filters the items and finds their prefixes, then hands both to
 * the shared evaluation, which the fit also calls directly with items it has already prepared. One
 * pass over the predictions fills both the loss and the bins, and the bins are reduced to one
 * figure afterwards.
 */
#include "review/fsrs_fit_internal.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace kelo {

namespace fit {

namespace {

// fsrs-rs's bin of a base raised to a whole power: round(scale · base^⌊log_base(x)⌋).
std::int64_t logBin(double x, double scale, double base) {
    // x must be above 0. Ten days lie between 3.62 and 3.62², so the power is 1 and 248 · 3.62
    // rounds to bin 898.
    return static_cast<std::int64_t>(
        std::round(scale * std::pow(base, std::floor(std::log(x) / std::log(base)))));
}

using RecallBin = std::tuple<std::int64_t, std::int64_t, std::int64_t>;

RecallBin recallBin(const FsrsItem& item) {
    const auto days = static_cast<double>(item.current().deltaDays);
    const std::int64_t daysBin = logBin(days, 2.48 * 100, 3.62);
    const std::int64_t lengthBin = logBin(static_cast<double>(item.longTermReviewCount() + 1), 1.99, 1.89);
    // The last review is the answer being predicted, so it is not counted as a past lapse. No
    // lapses get bin 0 of their own, as a logarithm of 0 has no bin; one lapse gives 2.
    const auto lapses = std::count_if(item.reviews.begin(), item.reviews.end() - 1,
                                      [](const FsrsReview& r) { return r.rating == 1 && r.deltaDays > 0; });
    const std::int64_t lapseBin = lapses == 0 ? 0 : logBin(static_cast<double>(lapses), 1.65, 1.73);
    return {daysBin, lengthBin, lapseBin};
}

struct BinTotals {
    double predicted = 0;
    double actual = 0;
    double count = 0;
    double weight = 0;
};

} // namespace

std::optional<FsrsEvaluation> evaluatePrepared(const FsrsWeights& weights, const ItemRefs& items,
                                               const std::vector<std::ptrdiff_t>& prefixes) {
    if (items.empty()) {
        return std::nullopt;
    }
    const std::vector<double> recalls = Model(weights).predictAll(items, prefixes);
    std::map<RecallBin, BinTotals> bins;
    double loss = 0;
    double weightSum = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The weight depends on the position, so the items must come in time order.
        const double weight = recencyWeight(i, items.size());
        const double predicted = recalls[i];
        const bool label = recalled(*items[i]);
        loss += weight * crossEntropy(predicted, label);
        weightSum += weight;
        BinTotals& bin = bins[recallBin(*items[i])];
        bin.predicted += predicted;
        bin.actual += label ? 1 : 0;
        bin.count += 1;
        bin.weight += weight;
    }
    double squares = 0;
    for (const auto& [key, bin] : bins) {
        // The means inside a bin are plain; recency enters only through the bin's weight. Two
        // items with predictions summing to 1.8 and one recall give a gap of 0.4.
        const double gap = bin.predicted / bin.count - bin.actual / bin.count;
        squares += gap * gap * bin.weight;
    }
    return FsrsEvaluation{loss / weightSum, std::sqrt(squares / weightSum)};
}

} // namespace fit

std::optional<FsrsEvaluation> evaluateFsrs(const FsrsWeights& weights, const std::vector<FsrsItem>& items) {
    const fit::ItemRefs kept = fit::prepareItems(items).training;
    return fit::evaluatePrepared(weights, kept, fit::earlierPrefixes(kept));
}

} // namespace kelo
