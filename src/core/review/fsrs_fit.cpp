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
#include <tuple>

namespace kelo {

namespace {

// ---- The model, for plain numbers and for numbers that carry their derivatives ----

// The weights a fit with short-term memory off moves: w0–w3 come from the pre-training, w17–w19 belong to
// same-day reviews, which the log never holds.
constexpr std::array<std::size_t, 14> kTrainedWeights = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20};
constexpr std::size_t kTrained = kTrainedWeights.size();

// A value with its derivatives by the trained weights (forward-mode differentiation).
struct Dual {
    double v = 0;
    std::array<double, kTrained> d{};

    Dual() = default;
    Dual(double value) : v(value) {}
};

Dual operator+(Dual a, const Dual& b) {
    a.v += b.v;
    for (std::size_t i = 0; i < kTrained; ++i) {
        a.d[i] += b.d[i];
    }
    return a;
}
Dual operator-(Dual a, const Dual& b) {
    a.v -= b.v;
    for (std::size_t i = 0; i < kTrained; ++i) {
        a.d[i] -= b.d[i];
    }
    return a;
}
Dual operator-(Dual a) {
    a.v = -a.v;
    for (double& x : a.d) {
        x = -x;
    }
    return a;
}
Dual operator*(const Dual& a, const Dual& b) {
    Dual r(a.v * b.v);
    for (std::size_t i = 0; i < kTrained; ++i) {
        r.d[i] = a.d[i] * b.v + a.v * b.d[i];
    }
    return r;
}
Dual operator/(const Dual& a, const Dual& b) {
    Dual r(a.v / b.v);
    for (std::size_t i = 0; i < kTrained; ++i) {
        r.d[i] = (a.d[i] - r.v * b.d[i]) / b.v;
    }
    return r;
}
// The value f(a.v) with the derivative f'(a.v) = slope.
Dual chain(const Dual& a, double value, double slope) {
    Dual r(value);
    for (std::size_t i = 0; i < kTrained; ++i) {
        r.d[i] = slope * a.d[i];
    }
    return r;
}
Dual exp(const Dual& a) {
    const double e = std::exp(a.v);
    return chain(a, e, e);
}
Dual log(const Dual& a) {
    return chain(a, std::log(a.v), 1 / a.v);
}
Dual pow(const Dual& base, const Dual& exponent) {
    return exp(exponent * log(base));
}
double value(double x) {
    return x;
}
double value(const Dual& x) {
    return x.v;
}

// Held within [low, high]; the derivative stops at a bound, as fsrs-rs's clamps stop the gradient.
template <class T> T clampTo(const T& x, double low, double high) {
    if (value(x) < low) {
        return T(low);
    }
    if (value(x) > high) {
        return T(high);
    }
    return x;
}

constexpr double kStabilityMin = 0.001;
constexpr double kStabilityMax = 36500;
constexpr double kDifficultyMin = 1;
constexpr double kDifficultyMax = 10;
constexpr double kRecallMin = 1e-7;

template <class T> using Weights = std::array<T, kFsrsWeightCount>;

// What every review of one weight vector shares, worked out once.
template <class T> struct Model {
    Weights<T> w;
    T decay;
    T factor;
    T growth;       // e^w8
    T easyInitial;  // D0(Easy) before its clamp, where difficulty reverts to
    T lapseDivisor; // e^(w17·w18): a lapse never leaves more than S divided by this

    explicit Model(const Weights<T>& weights) : w(weights) {
        using std::exp;
        using std::log;
        decay = -w[20];
        factor = exp(T(std::log(0.9)) / decay) - T(1);
        growth = exp(w[8]);
        easyInitial = initialDifficulty(4);
        lapseDivisor = exp(w[17] * w[18]);
    }

    T initialDifficulty(std::int32_t rating) const {
        using std::exp;
        return w[4] - exp(w[5] * T(rating - 1)) + T(1);
    }

    T recall(double days, const T& stability) const {
        using std::pow;
        return pow(T(std::max(days, 0.0)) / stability * factor + T(1), decay);
    }

    struct Memory {
        T stability;
        T difficulty;
    };

    Memory first(std::int32_t rating) const {
        const auto index = static_cast<std::size_t>(std::clamp(rating, 1, 4) - 1);
        return {clampTo(w[index], kStabilityMin, kStabilityMax),
                clampTo(initialDifficulty(std::clamp(rating, 1, 4)), kDifficultyMin, kDifficultyMax)};
    }

    Memory next(const Memory& memory, const FsrsReview& review) const {
        using std::exp;
        using std::pow;
        const T s = clampTo(memory.stability, kStabilityMin, kStabilityMax);
        const T d = clampTo(memory.difficulty, kDifficultyMin, kDifficultyMax);
        const T r = recall(review.deltaDays, s);
        T stability;
        if (review.deltaDays == 0) {
            stability = s * shortTermFactor(s, review.rating);
        } else if (review.rating == 1) {
            const T lapse = w[11] * pow(d, -w[12]) * (pow(s + T(1), w[13]) - T(1)) * exp((T(1) - r) * w[14]);
            const T floor = s / lapseDivisor;
            stability = value(floor) < value(lapse) ? floor : lapse;
        } else {
            T increase = growth * (T(11) - d) * pow(s, -w[9]) * (exp((T(1) - r) * w[10]) - T(1));
            if (review.rating == 2) {
                increase = increase * w[15];
            } else if (review.rating == 4) {
                increase = increase * w[16];
            }
            stability = s * (increase + T(1));
        }
        const T damped = d + (T(10) - d) * (-w[6] * T(review.rating - 3)) / T(9);
        const T reverted = w[7] * (easyInitial - damped) + damped;
        return {clampTo(stability, kStabilityMin, kStabilityMax),
                clampTo(reverted, kDifficultyMin, kDifficultyMax)};
    }

    // Same-day reviews; only a log written by other tools has them.
    T shortTermFactor(const T& s, std::int32_t rating) const {
        using std::exp;
        using std::pow;
        const T raw = exp(w[17] * (T(rating - 3) + w[18])) * pow(s, -w[19]);
        return rating >= 2 && value(raw) < 1 ? T(1) : raw;
    }

    // R at the item's last review, from the memory its history left.
    T predict(const FsrsItem& item) const {
        Memory memory = first(item.reviews.front().rating);
        for (std::size_t i = 1; i + 1 < item.reviews.size(); ++i) {
            memory = next(memory, item.reviews[i]);
        }
        return recall(item.current().deltaDays, clampTo(memory.stability, kStabilityMin, kStabilityMax));
    }
};

bool recalled(const FsrsItem& item) {
    return item.current().rating > 1;
}

// Binary cross-entropy of a prediction, the recall held away from 0 and 1.
double crossEntropy(double predicted, bool label) {
    const double r = std::clamp(predicted, kRecallMin, 1 - kRecallMin);
    return label ? -std::log(r) : -std::log(1 - r);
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
std::map<std::int32_t, std::vector<RecallAt>>
firstIntervalRecall(const std::vector<FsrsItem>& firstIntervals) {
    std::map<std::int32_t, std::map<std::int32_t, std::pair<double, double>>> groups;
    for (const FsrsItem& item : firstIntervals) {
        const auto longTerm = std::find_if(item.reviews.begin(), item.reviews.end(),
                                           [](const FsrsReview& r) { return r.deltaDays > 0; });
        auto& [passed, count] = groups[item.reviews.front().rating][longTerm->deltaDays];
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
    const Model<double> defaults(kFsrsDefaultWeights);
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

Pretraining pretrain(const std::vector<FsrsItem>& firstIntervals, double averageRecall) {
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
    std::vector<FsrsItem> firstIntervals; // the items with one interval that the filter kept
    std::vector<FsrsItem> training;       // every item the filter kept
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
        // Smallest groups first, the longer interval first among equals.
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
                        prepared.firstIntervals.push_back(*item);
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
            prepared.training.push_back(item);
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

Weights<Dual> seeded(const FsrsWeights& w) {
    Weights<Dual> duals;
    for (std::size_t i = 0; i < kFsrsWeightCount; ++i) {
        duals[i] = Dual(w[i]);
    }
    for (std::size_t k = 0; k < kTrained; ++k) {
        duals[kTrainedWeights[k]].d[k] = 1;
    }
    return duals;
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
    void step(FsrsWeights& w, const std::array<double, kTrained>& gradient, double rate) {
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
    Trainer(const std::vector<FsrsItem>& training, const FsrsWeights& start, const FsrsFitControl& control)
        : m_start(start), m_control(control) {
        for (std::size_t i = 0; i < training.size(); ++i) {
            m_items.push_back({&training[i], recencyWeight(i, training.size())});
        }
        // fsrs-rs batches items of like length together, so the sort is stable by length.
        std::stable_sort(m_items.begin(), m_items.end(), [](const WeightedItem& a, const WeightedItem& b) {
            return a.item->reviews.size() < b.item->reviews.size();
        });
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
                if (cancelled()) {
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
    bool cancelled() const { return m_control.cancel != nullptr && m_control.cancel->load(); }

    double pullScale(std::size_t batchSize) const {
        return kPull * static_cast<double>(batchSize) / static_cast<double>(m_items.size());
    }

    std::array<double, kTrained> gradient(const FsrsWeights& w, std::size_t begin, std::size_t end) const {
        const Model<Dual> model(seeded(w));
        std::array<double, kTrained> sum{};
        for (std::size_t i = begin; i < end; ++i) {
            const Dual r = model.predict(*m_items[i].item);
            if (r.v <= kRecallMin || r.v >= 1 - kRecallMin) {
                continue;
            }
            const double slope = m_items[i].weight * (recalled(*m_items[i].item) ? -1 / r.v : 1 / (1 - r.v));
            for (std::size_t k = 0; k < kTrained; ++k) {
                sum[k] += slope * r.d[k];
            }
        }
        const double scale = pullScale(end - begin);
        for (std::size_t k = 0; k < kTrained; ++k) {
            const std::size_t i = kTrainedWeights[k];
            sum[k] += 2 * (w[i] - m_start[i]) / (kWeightSpread[i] * kWeightSpread[i]) * scale;
        }
        return sum;
    }

    // The loss fsrs-rs keeps the best epoch by: every item's weighted loss and the whole pull, per item.
    std::optional<double> epochLoss(const FsrsWeights& w) const {
        const Model<double> model(w);
        double loss = 0;
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (i % kBatchSize == 0 && cancelled()) {
                return std::nullopt;
            }
            loss +=
                m_items[i].weight * crossEntropy(model.predict(*m_items[i].item), recalled(*m_items[i].item));
        }
        double pull = 0;
        for (std::size_t i = 0; i < kFsrsWeightCount; ++i) {
            pull += (w[i] - m_start[i]) * (w[i] - m_start[i]) / (kWeightSpread[i] * kWeightSpread[i]);
        }
        return (loss + pull * kPull) / static_cast<double>(m_items.size());
    }

    std::vector<WeightedItem> m_items;
    FsrsWeights m_start;
    const FsrsFitControl& m_control;
};

double averageRecall(const std::vector<FsrsItem>& items) {
    const auto passed = std::count_if(items.begin(), items.end(), recalled);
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

std::optional<FsrsEvaluation> evaluatePrepared(const FsrsWeights& weights,
                                               const std::vector<FsrsItem>& items) {
    if (items.empty()) {
        return std::nullopt;
    }
    const Model<double> model(weights);
    std::map<RecallBin, BinTotals> bins;
    double loss = 0;
    double weightSum = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const double weight = recencyWeight(i, items.size());
        const double predicted = model.predict(items[i]);
        const bool label = recalled(items[i]);
        loss += weight * crossEntropy(predicted, label);
        weightSum += weight;
        BinTotals& bin = bins[recallBin(items[i])];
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

double predictedRecall(const FsrsWeights& weights, const FsrsItem& item) {
    return Model<double>(weights).predict(item);
}

std::optional<FsrsEvaluation> evaluateFsrs(const FsrsWeights& weights, const std::vector<FsrsItem>& items) {
    return evaluatePrepared(weights, prepareItems(items).training);
}

std::optional<FsrsFitReport> fitFsrsItems(const FsrsItemSet& set, const FsrsWeights& inUse,
                                          std::mt19937_64& random, const FsrsFitControl& control) {
    FsrsFitReport report;
    report.reviewsUsed = set.reviewsUsed;
    report.entriesUsed = set.entriesUsed;
    report.trainingItems = static_cast<std::int64_t>(set.items.size());
    report.rowsLeftOut = set.rowsLeftOut;
    report.weights = inUse;
    const PreparedItems prepared = prepareItems(set.items);
    report.inUse = evaluatePrepared(inUse, prepared.training);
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
        std::vector<FsrsItem> training;
        std::copy_if(prepared.training.begin(), prepared.training.end(), std::back_inserter(training),
                     [](const FsrsItem& item) { return item.reviews.size() <= kFsrsMaxItemReviews; });
        const std::optional<FsrsWeights> trained = Trainer(training, fitted, control).run(random);
        if (!trained) {
            return std::nullopt;
        }
        fitted = refilled(*trained, pretraining);
        report.outcome = FsrsFitOutcome::Full;
    }
    if (control.cancel != nullptr && control.cancel->load()) {
        return std::nullopt;
    }
    report.weights = fitted;
    report.fitted = evaluatePrepared(fitted, prepared.training);
    report.better = report.fitted && report.inUse && report.fitted->logLoss < report.inUse->logLoss;
    return report;
}

std::optional<FsrsFitReport> fitFsrsWeights(const std::vector<ReviewLogRow>& log, Day today,
                                            const FsrsWeights& inUse, std::mt19937_64& random,
                                            const FsrsFitControl& control) {
    return fitFsrsItems(buildFsrsItems(log, today), inUse, random, control);
}

namespace {

QString fourPlaces(double x) {
    return QString::number(x, 'f', 4);
}

} // namespace

QString fsrsFitSummary(const FsrsFitReport& report) {
    if (report.outcome == FsrsFitOutcome::TooLittleData) {
        return QCoreApplication::translate("kelo::FsrsFit",
                                           "Для подбора параметров мало повторений: нужно ещё не меньше %n.",
                                           nullptr, static_cast<int>(report.reviewsNeeded));
    }
    QStringList lines;
    lines << QCoreApplication::translate("kelo::FsrsFit", "Использовано повторений: %1, записей: %2.")
                 .arg(report.reviewsUsed)
                 .arg(report.entriesUsed);
    if (report.rowsLeftOut > 0) {
        lines << QCoreApplication::translate(
            "kelo::FsrsFit", "Пропущено строк журнала: %n.", nullptr,
            static_cast<int>(std::min<std::int64_t>(report.rowsLeftOut, INT_MAX)));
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
