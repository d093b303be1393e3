/*
 * Estimates the four initial stabilities, one for each first rating, that a fit starts from.
 * pretrain groups the first intervals by rating and length, searches the stability that fits each
 * rating's recall, then puts the ratings in order and fills in those without data. The item counts
 * it returns are needed again by refilled, which repeats the ordering and filling on another
 * weight vector. At least one rating must have data, since the missing values are derived from the
 * known ones.
 */
#include "review/fsrs_fit_internal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace kelo::fit {

namespace {

constexpr double kInitialStabilityMax = 100;

struct RecallAt {
    double days = 0;
    double recall = 0;
    double count = 0;
};

// The first intervals' recall of the items with one interval, by first rating.
std::map<std::int32_t, std::vector<RecallAt>> firstIntervalRecall(const ItemRefs& firstIntervals) {
    // Rating, then days, then the number passed and the number in all. The sorted maps make the
    // result independent of the order of the items.
    std::map<std::int32_t, std::map<std::int32_t, std::pair<double, double>>> groups;
    for (const FsrsItem* item : firstIntervals) {
        // Dereferenced without a check: each item must hold a review with a positive delta, which
        // prepareItems ensures by picking items with exactly one.
        const auto longTerm = std::find_if(item->reviews.begin(), item->reviews.end(),
                                           [](const FsrsReview& r) { return r.deltaDays > 0; });
        auto& [passed, count] = groups[item->reviews.front().rating][longTerm->deltaDays];
        passed += longTerm->rating > 1 ? 1 : 0;
        count += 1;
    }
    std::map<std::int32_t, std::vector<RecallAt>> result;
    for (const auto& [rating, byDays] : groups) {
        for (const auto& [days, totals] : byDays) {
            result[rating].push_back(
                {static_cast<double>(days), totals.first / totals.second, totals.second});
        }
    }
    return result;
}

double initialStabilityLoss(const std::vector<RecallAt>& data, double averageRecall, double stability,
                            double defaultStability) {
    const Model defaults(kFsrsDefaultWeights);
    double loss = 0;
    // With 4 of 4 recalled and an average of 0.9, the smoothed recall is (4 + 0.9) / 5 = 0.98, so
    // a small group does not claim certainty.
    for (const RecallAt& at : data) {
        // Laplace smoothing towards the average recall, as fsrs-rs smooths.
        const double recall = (at.recall * at.count + averageRecall) / (at.count + 1);
        const double predicted = defaults.recall(at.days, stability);
        // Weighted by the group's count. The days are above 0 here, so the prediction stays below
        // 1 for ordinary stabilities and the second logarithm is finite.
        loss += -(recall * std::log(predicted) + (1 - recall) * std::log(1 - predicted)) * at.count;
    }
    // Does not grow with the data: being 16 days off the default costs 1, which holds a rating
    // with few items near the default and hardly matters for one with many.
    return loss + std::abs(stability - defaultStability) / 16;
}

// fsrs-rs's ternary search for the stability that explains one first rating's recall best.
double searchInitialStability(const std::vector<RecallAt>& data, double averageRecall,
                              double defaultStability) {
    double low = kStabilityMin;
    double high = kInitialStabilityMax;
    double best = defaultStability;
    // Each step keeps two thirds of the interval, assuming a single minimum; the first probes lie
    // near 33.3 and 66.7. Above 2, neighbouring doubles are further apart than epsilon, so there
    // the step limit is what ends the loop.
    for (int step = 0; high - low > std::numeric_limits<double>::epsilon() && step < 1000; ++step) {
        const double lower = low + (high - low) / 3;
        const double upper = high - (high - low) / 3;
        if (initialStabilityLoss(data, averageRecall, lower, defaultStability) <
            initialStabilityLoss(data, averageRecall, upper, defaultStability)) {
            high = upper;
        } else {
            low = lower;
        }
        best = (high + low) / 2;
    }
    return best;
}

using RatingValues = std::map<std::int32_t, double>;

// A lower rating never keeps a higher stability than a higher one: the better counted of the two wins.
void orderByRating(RatingValues& stability, const std::map<std::int32_t, std::int64_t>& counts) {
    constexpr std::array<std::pair<std::int32_t, std::int32_t>, 6> kPairs = {
        {{1, 2}, {2, 3}, {3, 4}, {1, 3}, {2, 4}, {1, 4}}};
    // Neighbouring ratings are settled first, then the wider pairs. Each pair sees the values that
    // earlier pairs have already changed.
    for (const auto& [small, big] : kPairs) {
        if (!stability.contains(small) || !stability.contains(big) || stability[small] <= stability[big]) {
            continue;
        }
        // On equal counts the higher rating's value wins. With stability 5 from 30 items for
        // rating 1 and 3 from 80 items for rating 2, both end at 3.
        if (counts.at(small) > counts.at(big)) {
            stability[big] = stability[small];
        } else {
            stability[small] = stability[big];
        }
    }
}

// fsrs-rs's fill-in of the ratings that never came first, from the ones that did, by its two exponents.
std::array<double, 4> fillInitialStabilities(const RatingValues& known) {
    // Two relations underlie the formulas below: S2 = S1^a · S3^(1-a) and S3 = S2^(1-b) · S4^b.
    // Each branch solves them for what is missing, so changing one exponent changes them all
    // together.
    constexpr double a = 0.41;
    constexpr double b = 0.54;
    // Indexed by the rating itself, 1 to 4; slot 0 stays empty.
    std::array<std::optional<double>, 5> s;
    for (const auto& [rating, value] : known) {
        s[static_cast<std::size_t>(rating)] = value;
    }
    // One known rating gives no ratio between ratings, so the default four are scaled by it: twice
    // its default doubles them all.
    if (known.size() == 1) {
        const auto& [rating, value] = *known.begin();
        const double factor = value / kFsrsDefaultWeights[static_cast<std::size_t>(rating - 1)];
        std::array<double, 4> scaled;
        for (std::size_t i = 0; i < 4; ++i) {
            scaled[i] = kFsrsDefaultWeights[i] * factor;
        }
        std::sort(scaled.begin(), scaled.end());
        return scaled;
    }
    const auto has = [&](std::size_t rating) { return s[rating].has_value(); };
    const auto at = [&](std::size_t rating) { return *s[rating]; };
    if (known.size() == 2) {
        if (has(3) && has(4)) {
            // The order matters: S1 is computed from the S2 just filled in.
            s[2] = std::pow(at(3), 1 / (1 - b)) * std::pow(at(4), 1 - 1 / (1 - b));
            s[1] = std::pow(at(2), 1 / a) * std::pow(at(3), 1 - 1 / a);
        } else if (has(2) && has(4)) {
            s[3] = std::pow(at(2), 1 - b) * std::pow(at(4), b);
            s[1] = std::pow(at(2), 1 / a) * std::pow(at(3), 1 - 1 / a);
        } else if (has(2) && has(3)) {
            // With S2 = 2 and S3 = 4 this gives S4 ≈ 7.2, and the next line S1 ≈ 0.74.
            s[4] = std::pow(at(2), 1 - 1 / b) * std::pow(at(3), 1 / b);
            s[1] = std::pow(at(2), 1 / a) * std::pow(at(3), 1 - 1 / a);
        } else if (has(1) && has(4)) {
            // Neither neighbour is known here, so c and e come from solving both relations at
            // once.
            const double c = a / (a + b - a * b);
            const double e = b / (a + b - a * b);
            s[2] = std::pow(at(1), c) * std::pow(at(4), 1 - c);
            s[3] = std::pow(at(1), 1 - e) * std::pow(at(4), e);
        } else if (has(1) && has(3)) {
            s[2] = std::pow(at(1), a) * std::pow(at(3), 1 - a);
            s[4] = std::pow(at(2), 1 - 1 / b) * std::pow(at(3), 1 / b);
        } else if (has(1) && has(2)) {
            s[3] = std::pow(at(1), 1 - 1 / (1 - a)) * std::pow(at(2), 1 / (1 - a));
            s[4] = std::pow(at(2), 1 - 1 / b) * std::pow(at(3), 1 / b);
        }
    } else if (known.size() == 3) {
        if (!has(1)) {
            s[1] = std::pow(at(2), 1 / a) * std::pow(at(3), 1 - 1 / a);
        } else if (!has(2)) {
            s[2] = std::pow(at(1), a) * std::pow(at(3), 1 - a);
        } else if (!has(3)) {
            s[3] = std::pow(at(2), 1 - b) * std::pow(at(4), b);
        } else {
            s[4] = std::pow(at(2), 1 - 1 / b) * std::pow(at(3), 1 / b);
        }
    }
    // With all four known, neither branch ran and the values pass through unchanged.
    return {at(1), at(2), at(3), at(4)};
}

std::array<double, 4> smoothAndFill(RatingValues stability,
                                    const std::map<std::int32_t, std::int64_t>& counts) {
    // Values without counts are dropped so that they get derived from the counted ones; it also
    // guarantees that counts.at finds each rating in orderByRating.
    std::erase_if(stability, [&](const auto& entry) { return !counts.contains(entry.first); });
    orderByRating(stability, counts);
    std::array<double, 4> filled = fillInitialStabilities(stability);
    // The fill-in extrapolates with exponents such as 1 / 0.41 ≈ 2.44 and can land far outside the
    // range.
    for (double& s : filled) {
        s = std::clamp(s, kStabilityMin, kInitialStabilityMax);
    }
    return filled;
}

} // namespace

Pretraining pretrain(const ItemRefs& firstIntervals, double averageRecall) {
    Pretraining result;
    RatingValues found;
    for (const auto& [rating, data] : firstIntervalRecall(firstIntervals)) {
        // The first rating serves as an index, so it must lie between 1 and 4.
        const double defaultStability = kFsrsDefaultWeights[static_cast<std::size_t>(rating - 1)];
        found[rating] = searchInitialStability(data, averageRecall, defaultStability);
        result.counts[rating] = static_cast<std::int64_t>(std::accumulate(
            data.begin(), data.end(), 0.0, [](double sum, const RecallAt& at) { return sum + at.count; }));
    }
    result.stability = smoothAndFill(found, result.counts);
    return result;
}

FsrsWeights withInitialStabilities(const std::array<double, 4>& stability) {
    FsrsWeights w = kFsrsDefaultWeights;
    std::copy(stability.begin(), stability.end(), w.begin());
    return w;
}

// The pre-training's counts decide which of w0–w3 are taken as known; the others are computed
// anew, and the weights from w4 on stay as they are.
FsrsWeights refilled(FsrsWeights w, const Pretraining& pretraining) {
    RatingValues stability;
    for (std::int32_t rating = 1; rating <= 4; ++rating) {
        stability[rating] = w[static_cast<std::size_t>(rating - 1)];
    }
    const std::array<double, 4> filled = smoothAndFill(stability, pretraining.counts);
    std::copy(filled.begin(), filled.end(), w.begin());
    return w;
}

} // namespace kelo::fit
