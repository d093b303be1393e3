/*
 * Fits the trained weights by Adam over batches of items, pulled towards the weights it starts
 * from. The Trainer weights the items, sorts them by length and cuts them into fixed batches; each
 * epoch visits these in a new random order and then measures the loss over all items. The weights
 * of the epoch with the lowest loss are returned, which need not be the last. Cancelling is
 * checked before each batch and each epoch's loss, and discards the whole run.
 */
#include "review/fsrs_fit_internal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>

namespace kelo::fit {

namespace {

// The weights a fit with short-term memory off moves: w0–w3 come from the pre-training, w17–w19 belong to
// same-day reviews, which the log never holds.
constexpr std::array<std::size_t, 14> kTrainedWeights = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20};
constexpr std::size_t kTrained = kTrainedWeights.size();
using Gradient = std::array<double, kTrained>;

// Indexed by weight. The smaller the spread, the harder the pull: moving w12 by 0.09 costs as much
// as moving w4 by 0.57, namely 1. It is used as a divisor, so no entry may be 0.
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

// Covers the weights that are not trained too, so a start outside the bounds is brought inside
// after the first batch.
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
        // The first call moves the step from -1 to 0 and returns the full rate. The later factors
        // multiply up to 0.04 · (1 + cos(π · step / steps)) / 2, so step 5 of 10 gives 0.02. There
        // must be no more calls than steps, or the divisor can reach 0.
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
        // Counted before use, as the bias terms would be 0 at t = 0. On the first step the
        // corrections cancel the averages' slow start, so a weight with a clearly nonzero gradient
        // moves by about the rate, whatever the gradient's size.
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
            // The weight depends on the position in the caller's list, so it has to be taken
            // before the sort.
            m_items.push_back({training[i], recencyWeight(i, training.size())});
        }
        // fsrs-rs batches items of like length together, so the sort is stable by length.
        std::stable_sort(m_items.begin(), m_items.end(), [](const WeightedItem& a, const WeightedItem& b) {
            return a.item->reviews.size() < b.item->reviews.size();
        });
        // m_refs and m_prefixes match m_items index by index, so m_items must not be reordered
        // after this. Sorting by length has put a history before the items that extend it, and
        // earlierPrefixes looks only backwards.
        for (const WeightedItem& weighted : m_items) {
            m_refs.push_back(weighted.item);
        }
        m_prefixes = earlierPrefixes(m_refs);
    }

    // Nothing when cancelled.
    std::optional<FsrsWeights> run(std::mt19937_64& random) {
        // Rounded up: 1025 items make 3 batches, the last with one item.
        const std::size_t batches = (m_items.size() + kBatchSize - 1) / kBatchSize;
        // Whole batches plus one: 1000 items give 10 steps for 10 calls, 1024 items give 15 steps
        // for 10 calls. The steps never fall short of the calls.
        CosineSchedule schedule(static_cast<double>((m_items.size() / kBatchSize + 1) * kEpochs));
        Adam adam;
        FsrsWeights w = m_start;
        FsrsWeights best = w;
        double bestLoss = std::numeric_limits<double>::infinity();
        std::vector<std::size_t> order(batches);
        std::int64_t done = 0;
        const auto total = static_cast<std::int64_t>(m_items.size()) * kEpochs;
        for (int epoch = 0; epoch < kEpochs; ++epoch) {
            // Only the order of the batches is random; which items share a batch stays fixed for
            // the run.
            std::iota(order.begin(), order.end(), 0);
            std::shuffle(order.begin(), order.end(), random);
            for (std::size_t batch : order) {
                if (m_control.cancelled()) {
                    return std::nullopt;
                }
                const std::size_t begin = batch * kBatchSize;
                const std::size_t end = std::min(begin + kBatchSize, m_items.size());
                adam.step(w, gradient(w, begin, end), schedule.next());
                // Before the next batch, whose model is built from these weights.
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
            // Strictly less, so the earlier epoch wins a tie and a NaN loss is never taken. With
            // no items the loss is 0 / 0, and the start weights come back.
            if (*loss < bestLoss) {
                bestLoss = *loss;
                best = w;
            }
        }
        return best;
    }

private:
    double pullScale(std::size_t batchSize) const {
        // The batch's share of the items, so that the batches of an epoch add up to one whole
        // pull: 512 of 1024 items carry half.
        return kPull * static_cast<double>(batchSize) / static_cast<double>(m_items.size());
    }

    Gradient lossGradient(const Model& model, std::size_t begin, std::size_t end) const {
        FsrsWeights byWeight{};
        for (std::size_t i = begin; i < end; ++i) {
            const WeightedItem& weighted = m_items[i];
            model.addGradient(*weighted.item, logLossByRecall(recalled(*weighted.item), weighted.weight),
                              byWeight, m_steps);
        }
        // Packs the full vector into the trained weights' order, the order Adam keeps its averages
        // in.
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
            // The derivative of ((w - start) / spread)², scaled to the batch; it is 0 at the start
            // weights.
            sum[k] += 2 * (w[i] - m_start[i]) / (kWeightSpread[i] * kWeightSpread[i]) * scale;
        }
        return sum;
    }

    // The loss fsrs-rs keeps the best epoch by: every item's weighted loss and the whole pull, per item.
    std::optional<double> epochLoss(const FsrsWeights& w) const {
        if (m_control.cancelled()) {
            return std::nullopt;
        }
        // One model with the epoch's final weights for all items, so epochs are compared on equal
        // terms, unlike losses gathered while the weights were moving.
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
    // Mutable so that the const gradient methods can reuse the allocation; it carries no result
    // from one item to the next.
    mutable std::vector<Model::StepPartials> m_steps; // one item's steps, kept between items
    FsrsWeights m_start;
    // Held by reference, so the control must outlive the trainer.
    const FsrsFitControl& m_control;
};
} // namespace

std::optional<FsrsWeights> trainWeights(const ItemRefs& training, const FsrsWeights& start,
                                        const FsrsFitControl& control, std::mt19937_64& random) {
    return Trainer(training, start, control).run(random);
}

} // namespace kelo::fit
