#include "review/fsrs_model.h"

#include "review/fsrs_fit.h"

#include <span>
#include <unordered_map>

namespace kelo {

namespace fit {

namespace {

std::uint64_t hashOn(std::uint64_t hash, const FsrsReview& review) {
    for (const std::int32_t part : {review.rating, review.deltaDays}) {
        hash = (hash ^ static_cast<std::uint32_t>(part)) * 1099511628211ull;
    }
    return hash;
}

} // namespace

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

double Model::predict(const FsrsItem& item) const {
    Memory memory = first(item.reviews.front().rating);
    for (std::size_t i = 1; i + 1 < item.reviews.size(); ++i) {
        memory = next(memory, item.reviews[i]);
    }
    return recall(item.current().deltaDays, memory.stability);
}

std::vector<double> Model::predictAll(const ItemRefs& items,
                                      const std::vector<std::ptrdiff_t>& prefixes) const {
    std::vector<Memory> memories(items.size());
    std::vector<double> recalls(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const FsrsItem& item = *items[i];
        if (const std::ptrdiff_t p = prefixes[i]; p >= 0) {
            memories[i] =
                next(memories[static_cast<std::size_t>(p)], items[static_cast<std::size_t>(p)]->current());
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

Model::RecallPartials Model::recallPartials(double days, double s) const {
    const double t = std::max(days, 0.0);
    const double base = t / s * m_factor + 1;
    const double logBase = std::log(base);
    const double r = std::exp(-w[20] * logBase);
    const double factorByDecay = (m_factor + 1) * std::log(0.9) / (w[20] * w[20]);
    return {r, w[20] * r * t * m_factor / (s * s * base),
            r * (-logBase - w[20] * t / s * factorByDecay / base)};
}

Model::Memory Model::step(const Memory& memory, const FsrsReview& review, StepPartials& p) const {
    p.stabilityWeights = 0;
    const double stability = review.deltaDays == 0 ? shortTermStability(memory.stability, review.rating, p)
                                                   : longTermStability(memory, review, p);
    const double difficulty = nextDifficulty(memory.difficulty, review.rating, p);
    p.stabilityHeld = !within(stability, kStabilityMin, kStabilityMax);
    p.difficultyHeld = !within(difficulty, kDifficultyMin, kDifficultyMax);
    return {std::clamp(stability, kStabilityMin, kStabilityMax),
            std::clamp(difficulty, kDifficultyMin, kDifficultyMax)};
}

double Model::shortTermStability(double s, std::int32_t rating, StepPartials& p) const {
    const double raw = std::exp(w[17] * (rating - 3 + w[18])) * std::pow(s, -w[19]);
    const bool floored = rating >= 2 && raw < 1;
    p.stabilityByStability = floored ? 1 : raw * (1 - w[19]);
    p.stabilityByDifficulty = 0;
    p.stabilityByDecay = 0;
    return floored ? s : s * raw;
}

double Model::longTermStability(const Memory& memory, const FsrsReview& review, StepPartials& p) const {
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

double Model::nextDifficulty(double d, std::int32_t rating, StepPartials& p) const {
    const double step = -w[6] * (rating - 3);
    const double damped = d + (10 - d) * step / 9;
    p.difficultyByDifficulty = (1 - w[7]) * (1 - step / 9);
    p.difficultyByWeight = {w[7], w[7] * -3 * std::exp(3 * w[5]), (1 - w[7]) * (10 - d) * -(rating - 3) / 9,
                            m_easyInitial - damped};
    return w[7] * (m_easyInitial - damped) + damped;
}

} // namespace fit

FsrsWeights fsrsLogLossGradient(const FsrsWeights& weights, const std::vector<FsrsItem>& items) {
    const fit::Model model(weights);
    FsrsWeights gradient{};
    std::vector<fit::Model::StepPartials> steps;
    for (const FsrsItem& item : items) {
        model.addGradient(item, fit::logLossByRecall(fit::recalled(item), 1), gradient, steps);
    }
    return gradient;
}

double predictedRecall(const FsrsWeights& weights, const FsrsItem& item) {
    return fit::Model(weights).predict(item);
}

} // namespace kelo
