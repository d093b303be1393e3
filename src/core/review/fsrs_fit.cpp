#include "review/fsrs_fit.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <numeric>
#include <span>
#include <tuple>
#include <unordered_map>

namespace kelo {

namespace {

// ---- The model, and its derivatives by the weights a fit moves ----

// The weights a fit with short-term memory off moves: w0–w3 come from the pre-training, w17–w19 belong to
// same-day reviews, which the log never holds.
constexpr std::array<std::size_t, 14> kTrainedWeights = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20};
constexpr std::size_t kTrained = kTrainedWeights.size();
using Gradient = std::array<double, kTrained>;
using ItemRefs = std::vector<const FsrsItem*>;

constexpr double kStabilityMin = 0.001;
constexpr double kStabilityMax = 36500;
constexpr double kDifficultyMin = 1;
constexpr double kDifficultyMax = 10;
constexpr double kRecallMin = 1e-7;

bool within(double x, double low, double high) {
    return x > low && x < high;
}

std::uint64_t hashOn(std::uint64_t hash, const FsrsReview& review) {
    for (const std::int32_t part : {review.rating, review.deltaDays}) {
        hash = (hash ^ static_cast<std::uint32_t>(part)) * 1099511628211ull;
    }
    return hash;
}

// For each item, an earlier item whose reviews are its history, or -1.
std::vector<std::ptrdiff_t> earlierPrefixes(const ItemRefs& items) {
    std::unordered_map<std::uint64_t, std::size_t> seen;
    seen.reserve(items.size());
    std::vector<std::ptrdiff_t> prefixes(items.size(), -1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::vector<FsrsReview>& reviews = items[i]->reviews;
        std::uint64_t hash = 14695981039346656037ull;
        for (std::size_t k = 0; k + 1 < reviews.size(); ++k) {
            hash = hashOn(hash, reviews[k]);
        }
        const std::span<const FsrsReview> history(reviews.data(), reviews.size() - 1);
        if (const auto found = seen.find(hash);
            found != seen.end() && std::ranges::equal(items[found->second]->reviews, history)) {
            prefixes[i] = static_cast<std::ptrdiff_t>(found->second);
        }
        seen.emplace(hashOn(hash, reviews.back()), i);
    }
    return prefixes;
}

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
    double predict(const FsrsItem& item) const {
        Memory memory = first(item.reviews.front().rating);
        for (std::size_t i = 1; i + 1 < item.reviews.size(); ++i) {
            memory = next(memory, item.reviews[i]);
        }
        return recall(item.current().deltaDays, memory.stability);
    }

    // R at the last review of every item. An item whose history is an earlier item's whole review list
    // (`prefixes`) starts from that item's memory, one step on.
    std::vector<double> predictAll(const ItemRefs& items, const std::vector<std::ptrdiff_t>& prefixes) const {
        std::vector<Memory> memories(items.size());
        std::vector<double> recalls(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            const FsrsItem& item = *items[i];
            if (const std::ptrdiff_t p = prefixes[i]; p >= 0) {
                memories[i] = next(memories[static_cast<std::size_t>(p)],
                                   items[static_cast<std::size_t>(p)]->current());
            } else {
                memories[i] = first(item.reviews.front().rating);
                for (std::size_t k = 1; k + 1 < item.reviews.size(); ++k) {
                    memories[i] = next(memories[i], item.reviews[k]);
                }
            }
            recalls[i] = recall(item.current().deltaDays, memories[i].stability);
        }
        return recalls;
    }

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

bool recalled(const FsrsItem& item) {
    return item.current().rating > 1;
}

// Binary cross-entropy of a prediction, the recall held away from 0 and 1.
double crossEntropy(double predicted, bool label) {
    const double r = std::clamp(predicted, kRecallMin, 1 - kRecallMin);
    return label ? -std::log(r) : -std::log(1 - r);
}

// The derivative by R of a weighted cross-entropy; 0 where the recall is held away from 0 and 1.
auto logLossByRecall(bool label, double weight) {
    return [label, weight](double r) {
        if (!within(r, kRecallMin, 1 - kRecallMin)) {
            return 0.0;
        }
        return weight * (label ? -1 / r : 1 / (1 - r));
    };
}

double recencyWeight(std::size_t index, std::size_t count) {
    const double last = std::max(static_cast<double>(count) - 1, 1.0);
    const double position = static_cast<double>(index) / last;
    return 0.25 + 0.75 * position * position * position;
}

// ---- Evaluation ----

// fsrs-rs's bin of a base raised to a whole power: round(scale · base^⌊log_base(x)⌋).
std::int64_t logBin(double x, double scale, double base) {
    return static_cast<std::int64_t>(
        std::round(scale * std::pow(base, std::floor(std::log(x) / std::log(base)))));
}

using RecallBin = std::tuple<std::int64_t, std::int64_t, std::int64_t>;

RecallBin recallBin(const FsrsItem& item) {
    const auto days = static_cast<double>(item.current().deltaDays);
    const std::int64_t daysBin = logBin(days, 2.48 * 100, 3.62);
    const std::int64_t lengthBin = logBin(static_cast<double>(item.longTermReviewCount() + 1), 1.99, 1.89);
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

// ---- Pre-training of the initial stabilities ----

constexpr double kInitialStabilityMax = 100;

struct RecallAt {
    double days = 0;
    double recall = 0;
    double count = 0;
};

// The first intervals' recall of the items with one interval, by first rating.
std::map<std::int32_t, std::vector<RecallAt>> firstIntervalRecall(const ItemRefs& firstIntervals) {
    std::map<std::int32_t, std::map<std::int32_t, std::pair<double, double>>> groups;
    for (const FsrsItem* item : firstIntervals) {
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
    for (const RecallAt& at : data) {
        // Laplace smoothing towards the average recall, as fsrs-rs smooths.
        const double recall = (at.recall * at.count + averageRecall) / (at.count + 1);
        const double predicted = defaults.recall(at.days, stability);
        loss += -(recall * std::log(predicted) + (1 - recall) * std::log(1 - predicted)) * at.count;
    }
    return loss + std::abs(stability - defaultStability) / 16;
}

// fsrs-rs's ternary search for the stability that explains one first rating's recall best.
double searchInitialStability(const std::vector<RecallAt>& data, double averageRecall,
                              double defaultStability) {
    double low = kStabilityMin;
    double high = kInitialStabilityMax;
    double best = defaultStability;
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
    for (const auto& [small, big] : kPairs) {
        if (!stability.contains(small) || !stability.contains(big) || stability[small] <= stability[big]) {
            continue;
        }
        if (counts.at(small) > counts.at(big)) {
            stability[big] = stability[small];
        } else {
            stability[small] = stability[big];
        }
    }
}

// fsrs-rs's fill-in of the ratings that never came first, from the ones that did, by its two exponents.
std::array<double, 4> fillInitialStabilities(const RatingValues& known) {
    constexpr double a = 0.41;
    constexpr double b = 0.54;
    std::array<std::optional<double>, 5> s;
    for (const auto& [rating, value] : known) {
        s[static_cast<std::size_t>(rating)] = value;
    }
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
            s[2] = std::pow(at(3), 1 / (1 - b)) * std::pow(at(4), 1 - 1 / (1 - b));
            s[1] = std::pow(at(2), 1 / a) * std::pow(at(3), 1 - 1 / a);
        } else if (has(2) && has(4)) {
            s[3] = std::pow(at(2), 1 - b) * std::pow(at(4), b);
            s[1] = std::pow(at(2), 1 / a) * std::pow(at(3), 1 - 1 / a);
        } else if (has(2) && has(3)) {
            s[4] = std::pow(at(2), 1 - 1 / b) * std::pow(at(3), 1 / b);
            s[1] = std::pow(at(2), 1 / a) * std::pow(at(3), 1 - 1 / a);
        } else if (has(1) && has(4)) {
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
    return {at(1), at(2), at(3), at(4)};
}

std::array<double, 4> smoothAndFill(RatingValues stability,
                                    const std::map<std::int32_t, std::int64_t>& counts) {
    std::erase_if(stability, [&](const auto& entry) { return !counts.contains(entry.first); });
    orderByRating(stability, counts);
    std::array<double, 4> filled = fillInitialStabilities(stability);
    for (double& s : filled) {
        s = std::clamp(s, kStabilityMin, kInitialStabilityMax);
    }
    return filled;
}

struct Pretraining {
    std::array<double, 4> stability{};
    std::map<std::int32_t, std::int64_t> counts;
};

Pretraining pretrain(const ItemRefs& firstIntervals, double averageRecall) {
    Pretraining result;
    RatingValues found;
    for (const auto& [rating, data] : firstIntervalRecall(firstIntervals)) {
        const double defaultStability = kFsrsDefaultWeights[static_cast<std::size_t>(rating - 1)];
        found[rating] = searchInitialStability(data, averageRecall, defaultStability);
        result.counts[rating] = static_cast<std::int64_t>(std::accumulate(
            data.begin(), data.end(), 0.0, [](double sum, const RecallAt& at) { return sum + at.count; }));
    }
    result.stability = smoothAndFill(found, result.counts);
    return result;
}

// ---- fsrs-rs's outlier filter ----

struct PreparedItems {
    ItemRefs firstIntervals; // the items with one interval that the filter kept
    ItemRefs training;       // every item the filter kept
};

std::int32_t firstLongTermDays(const FsrsItem& item) {
    const auto found = std::find_if(item.reviews.begin(), item.reviews.end(),
                                    [](const FsrsReview& r) { return r.deltaDays > 0; });
    return found == item.reviews.end() ? 0 : found->deltaDays;
}

// By first rating, the smallest groups of first intervals (5 % of the items, 20 at least) and the groups
// that are small or far out go; the items of every length that started so go with them.
PreparedItems prepareItems(const std::vector<FsrsItem>& items) {
    std::map<std::int32_t, std::map<std::int32_t, std::vector<const FsrsItem*>>> groups;
    for (const FsrsItem& item : items) {
        if (item.longTermReviewCount() == 1) {
            groups[item.reviews.front().rating][item.current().deltaDays].push_back(&item);
        }
    }
    PreparedItems prepared;
    std::map<std::int32_t, std::vector<std::int32_t>> removed;
    for (const auto& [rating, byDays] : groups) {
        std::vector<std::pair<std::int32_t, const std::vector<const FsrsItem*>*>> ordered;
        std::size_t total = 0;
        for (const auto& [days, group] : byDays) {
            ordered.emplace_back(days, &group);
            total += group.size();
        }
        // Smallest groups first, the shorter interval first among equals.
        std::sort(ordered.begin(), ordered.end(), [](const auto& x, const auto& y) {
            return x.second->size() != y.second->size() ? x.second->size() < y.second->size()
                                                        : x.first < y.first;
        });
        std::size_t dropped = 0;
        const std::size_t quota = std::max<std::size_t>(20, total / 20);
        const std::int32_t farthest = rating == 4 ? 365 : 100;
        for (const auto& [days, group] : ordered) {
            if (dropped + group->size() >= quota) {
                if (group->size() >= 6 && days <= farthest) {
                    for (const FsrsItem* item : *group) {
                        prepared.firstIntervals.push_back(item);
                    }
                } else {
                    removed[rating].push_back(days);
                }
            } else {
                dropped += group->size();
                removed[rating].push_back(days);
            }
        }
    }
    // fsrs-rs trains on the kept first intervals (in the order of their groups) and then the longer items.
    prepared.training = prepared.firstIntervals;
    for (const FsrsItem& item : items) {
        if (item.longTermReviewCount() == 1) {
            continue;
        }
        const auto gone = removed.find(item.reviews.front().rating);
        if (gone == removed.end() || std::find(gone->second.begin(), gone->second.end(),
                                               firstLongTermDays(item)) == gone->second.end()) {
            prepared.training.push_back(&item);
        }
    }
    return prepared;
}

// ---- Training ----

constexpr std::array<double, kFsrsWeightCount> kWeightSpread = {
    6.43, 9.66, 17.58, 27.85, 0.57, 0.28, 0.6,  0.12, 0.39, 0.18, 0.33,
    0.3,  0.09, 0.16,  0.57,  0.25, 1.03, 0.31, 0.32, 0.14, 0.27,
};

constexpr std::size_t kBatchSize = 512;
constexpr int kEpochs = 5;
constexpr double kLearningRate = 0.04;
constexpr double kPull = 1.0;

struct WeightedItem {
    const FsrsItem* item = nullptr;
    double weight = 0;
};

FsrsWeights clampToBounds(FsrsWeights w) {
    for (std::size_t i = 0; i < kFsrsWeightCount; ++i) {
        w[i] = std::clamp(w[i], kFsrsWeightBounds[i].low, kFsrsWeightBounds[i].high);
    }
    return w;
}

// The cosine schedule fsrs-rs anneals the learning rate by, one step a batch.
class CosineSchedule {
public:
    explicit CosineSchedule(double steps) : m_steps(steps) {}
    double next() {
        ++m_step;
        if (m_step > 0) {
            m_rate *= (1 + std::cos(std::numbers::pi * m_step / m_steps)) /
                      (1 + std::cos(std::numbers::pi * (m_step - 1) / m_steps));
        }
        return m_rate;
    }

private:
    double m_steps;
    double m_step = -1;
    double m_rate = kLearningRate;
};

class Adam {
public:
    void step(FsrsWeights& w, const Gradient& gradient, double rate) {
        ++m_t;
        const double firstBias = 1 - std::pow(kBeta1, m_t);
        const double secondBias = 1 - std::pow(kBeta2, m_t);
        for (std::size_t k = 0; k < kTrained; ++k) {
            m_first[k] = kBeta1 * m_first[k] + (1 - kBeta1) * gradient[k];
            m_second[k] = kBeta2 * m_second[k] + (1 - kBeta2) * gradient[k] * gradient[k];
            const double corrected = m_first[k] / firstBias;
            w[kTrainedWeights[k]] -= rate * corrected / (std::sqrt(m_second[k] / secondBias) + kEpsilon);
        }
    }

private:
    static constexpr double kBeta1 = 0.9;
    static constexpr double kBeta2 = 0.999;
    static constexpr double kEpsilon = 1e-8;
    std::array<double, kTrained> m_first{};
    std::array<double, kTrained> m_second{};
    int m_t = 0;
};

class Trainer {
public:
    Trainer(const ItemRefs& training, const FsrsWeights& start, const FsrsFitControl& control)
        : m_start(start), m_control(control) {
        for (std::size_t i = 0; i < training.size(); ++i) {
            m_items.push_back({training[i], recencyWeight(i, training.size())});
        }
        // fsrs-rs batches items of like length together, so the sort is stable by length.
        std::stable_sort(m_items.begin(), m_items.end(), [](const WeightedItem& a, const WeightedItem& b) {
            return a.item->reviews.size() < b.item->reviews.size();
        });
        for (const WeightedItem& weighted : m_items) {
            m_refs.push_back(weighted.item);
        }
        m_prefixes = earlierPrefixes(m_refs);
    }

    // Nothing when cancelled.
    std::optional<FsrsWeights> run(std::mt19937_64& random) {
        const std::size_t batches = (m_items.size() + kBatchSize - 1) / kBatchSize;
        CosineSchedule schedule(static_cast<double>((m_items.size() / kBatchSize + 1) * kEpochs));
        Adam adam;
        FsrsWeights w = m_start;
        FsrsWeights best = w;
        double bestLoss = std::numeric_limits<double>::infinity();
        std::vector<std::size_t> order(batches);
        std::int64_t done = 0;
        const auto total = static_cast<std::int64_t>(m_items.size()) * kEpochs;
        for (int epoch = 0; epoch < kEpochs; ++epoch) {
            std::iota(order.begin(), order.end(), 0);
            std::shuffle(order.begin(), order.end(), random);
            for (std::size_t batch : order) {
                if (m_control.cancelled()) {
                    return std::nullopt;
                }
                const std::size_t begin = batch * kBatchSize;
                const std::size_t end = std::min(begin + kBatchSize, m_items.size());
                adam.step(w, gradient(w, begin, end), schedule.next());
                w = clampToBounds(w);
                done += static_cast<std::int64_t>(end - begin);
                if (m_control.progress) {
                    m_control.progress(done, total);
                }
            }
            const std::optional<double> loss = epochLoss(w);
            if (!loss) {
                return std::nullopt;
            }
            if (*loss < bestLoss) {
                bestLoss = *loss;
                best = w;
            }
        }
        return best;
    }

private:
    double pullScale(std::size_t batchSize) const {
        return kPull * static_cast<double>(batchSize) / static_cast<double>(m_items.size());
    }

    Gradient lossGradient(const Model& model, std::size_t begin, std::size_t end) const {
        FsrsWeights byWeight{};
        for (std::size_t i = begin; i < end; ++i) {
            const WeightedItem& weighted = m_items[i];
            model.addGradient(*weighted.item, logLossByRecall(recalled(*weighted.item), weighted.weight),
                              byWeight, m_steps);
        }
        Gradient sum{};
        for (std::size_t k = 0; k < kTrained; ++k) {
            sum[k] = byWeight[kTrainedWeights[k]];
        }
        return sum;
    }

    // The loss's gradient over the batch [begin, end) and the pull's.
    Gradient gradient(const FsrsWeights& w, std::size_t begin, std::size_t end) const {
        Gradient sum = lossGradient(Model(w), begin, end);
        const double scale = pullScale(end - begin);
        for (std::size_t k = 0; k < kTrained; ++k) {
            const std::size_t i = kTrainedWeights[k];
            sum[k] += 2 * (w[i] - m_start[i]) / (kWeightSpread[i] * kWeightSpread[i]) * scale;
        }
        return sum;
    }

    // The loss fsrs-rs keeps the best epoch by: every item's weighted loss and the whole pull, per item.
    std::optional<double> epochLoss(const FsrsWeights& w) const {
        if (m_control.cancelled()) {
            return std::nullopt;
        }
        const std::vector<double> recalls = Model(w).predictAll(m_refs, m_prefixes);
        double loss = 0;
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            loss += m_items[i].weight * crossEntropy(recalls[i], recalled(*m_items[i].item));
        }
        double pull = 0;
        for (std::size_t i = 0; i < kFsrsWeightCount; ++i) {
            pull += (w[i] - m_start[i]) * (w[i] - m_start[i]) / (kWeightSpread[i] * kWeightSpread[i]);
        }
        return (loss + pull * kPull) / static_cast<double>(m_items.size());
    }

    std::vector<WeightedItem> m_items;
    ItemRefs m_refs; // the same items, for the loss of an epoch
    std::vector<std::ptrdiff_t> m_prefixes;
    mutable std::vector<Model::StepPartials> m_steps; // one item's steps, kept between items
    FsrsWeights m_start;
    const FsrsFitControl& m_control;
};

double averageRecall(const ItemRefs& items) {
    const auto passed =
        std::count_if(items.begin(), items.end(), [](const FsrsItem* item) { return recalled(*item); });
    return items.empty() ? 0 : static_cast<double>(passed) / static_cast<double>(items.size());
}

FsrsWeights withInitialStabilities(const std::array<double, 4>& stability) {
    FsrsWeights w = kFsrsDefaultWeights;
    std::copy(stability.begin(), stability.end(), w.begin());
    return w;
}

// fsrs-rs's last step: the fitted initial stabilities ordered and filled in again as after the
// pre-training.
FsrsWeights refilled(FsrsWeights w, const Pretraining& pretraining) {
    RatingValues stability;
    for (std::int32_t rating = 1; rating <= 4; ++rating) {
        stability[rating] = w[static_cast<std::size_t>(rating - 1)];
    }
    const std::array<double, 4> filled = smoothAndFill(stability, pretraining.counts);
    std::copy(filled.begin(), filled.end(), w.begin());
    return w;
}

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
        const double gap = bin.predicted / bin.count - bin.actual / bin.count;
        squares += gap * gap * bin.weight;
    }
    return FsrsEvaluation{loss / weightSum, std::sqrt(squares / weightSum)};
}

} // namespace

FsrsWeights fsrsLogLossGradient(const FsrsWeights& weights, const std::vector<FsrsItem>& items) {
    const Model model(weights);
    FsrsWeights gradient{};
    std::vector<Model::StepPartials> steps;
    for (const FsrsItem& item : items) {
        model.addGradient(item, logLossByRecall(recalled(item), 1), gradient, steps);
    }
    return gradient;
}

double predictedRecall(const FsrsWeights& weights, const FsrsItem& item) {
    return Model(weights).predict(item);
}

std::optional<FsrsEvaluation> evaluateFsrs(const FsrsWeights& weights, const std::vector<FsrsItem>& items) {
    const ItemRefs kept = prepareItems(items).training;
    return evaluatePrepared(weights, kept, earlierPrefixes(kept));
}

std::optional<FsrsFitReport> fitFsrsItems(const FsrsItemSet& set, const FsrsWeights& inUse,
                                          std::mt19937_64& random, const FsrsFitControl& control) {
    FsrsFitReport report;
    report.reviewsUsed = set.reviewsUsed;
    report.entriesUsed = set.entriesUsed;
    report.trainingItems = static_cast<std::int64_t>(set.items.size());
    report.rowsLeftOut = set.rowsLeftOut;
    report.weights = inUse;
    // A large log takes a while before the first batch too: «Отмена» is heard between the steps.
    const PreparedItems prepared = prepareItems(set.items);
    const std::vector<std::ptrdiff_t> prefixes = earlierPrefixes(prepared.training);
    if (control.cancelled()) {
        return std::nullopt;
    }
    report.inUse = evaluatePrepared(inUse, prepared.training, prefixes);
    if (control.cancelled()) {
        return std::nullopt;
    }
    const auto trainingCount = static_cast<std::int64_t>(prepared.training.size());
    if (trainingCount < kFsrsMinItemsForAnyFit) {
        report.reviewsNeeded = kFsrsMinItemsForAnyFit - trainingCount;
        return report;
    }
    const Pretraining pretraining = pretrain(prepared.firstIntervals, averageRecall(prepared.training));
    FsrsWeights fitted = withInitialStabilities(pretraining.stability);
    report.outcome = FsrsFitOutcome::InitialOnly;
    if (prepared.training.size() != prepared.firstIntervals.size() &&
        trainingCount >= kFsrsMinItemsForFullFit) {
        ItemRefs training;
        std::copy_if(prepared.training.begin(), prepared.training.end(), std::back_inserter(training),
                     [](const FsrsItem* item) { return item->reviews.size() <= kFsrsMaxItemReviews; });
        const std::optional<FsrsWeights> trained = Trainer(training, fitted, control).run(random);
        if (!trained) {
            return std::nullopt;
        }
        fitted = refilled(*trained, pretraining);
        report.outcome = FsrsFitOutcome::Full;
    }
    if (control.cancelled()) {
        return std::nullopt;
    }
    report.weights = fitted;
    report.fitted = evaluatePrepared(fitted, prepared.training, prefixes);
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

namespace {

QString fourPlaces(double x) {
    return QString::number(x, 'f', 4);
}

} // namespace

QString fsrsFitSummary(const FsrsFitReport& report) {
    // lupdate reads a count only as a plain name.
    const int needed = static_cast<int>(report.reviewsNeeded);
    const int leftOut = static_cast<int>(std::min<std::int64_t>(report.rowsLeftOut, INT_MAX));
    if (report.outcome == FsrsFitOutcome::TooLittleData) {
        return QCoreApplication::translate("kelo::FsrsFit",
                                           "Для подбора параметров мало повторений: нужно ещё не меньше %n.",
                                           nullptr, needed);
    }
    QStringList lines;
    lines << QCoreApplication::translate("kelo::FsrsFit", "Использовано повторений: %1, записей: %2.")
                 .arg(report.reviewsUsed)
                 .arg(report.entriesUsed);
    if (report.rowsLeftOut > 0) {
        lines << QCoreApplication::translate("kelo::FsrsFit", "Пропущено строк журнала: %n.", nullptr,
                                             leftOut);
    }
    if (report.outcome == FsrsFitOutcome::InitialOnly) {
        lines << QCoreApplication::translate("kelo::FsrsFit",
                                             "Повторений хватило только на начальные стабильности (w0–w3).");
    }
    if (report.inUse && report.fitted) {
        lines << QCoreApplication::translate("kelo::FsrsFit",
                                             "Логарифмическая потеря: в работе %1, подобранные %2.")
                     .arg(fourPlaces(report.inUse->logLoss), fourPlaces(report.fitted->logLoss));
        lines << QCoreApplication::translate("kelo::FsrsFit",
                                             "RMSE (по группам): в работе %1, подобранные %2.")
                     .arg(fourPlaces(report.inUse->rmseBins), fourPlaces(report.fitted->rmseBins));
    }
    lines << (report.better
                  ? QCoreApplication::translate(
                        "kelo::FsrsFit", "Подобранные параметры лучше: они подставлены в «Параметры памяти».")
                  : QCoreApplication::translate(
                        "kelo::FsrsFit",
                        "Подобранные параметры не лучше: оставлены параметры, что в работе."));
    return lines.join(QLatin1Char('\n'));
}

} // namespace kelo
