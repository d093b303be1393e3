/*
 * Runs the FSRS model over items. Model::predict replays one item alone, while predictAll handles
 * a whole list and saves work by starting from the memory of an earlier item that earlierPrefixes
 * found. The prefix indexes fit just the list they were made from, in the same order. The two
 * functions at the end build a model for a single call.
 */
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
        // The reviews are compared as well, because different histories may share a hash; a
        // mismatch leaves -1, which costs a full replay and nothing else.
        if (const auto found = seen.find(hash);
            found != seen.end() && std::ranges::equal(items[found->second]->reviews, history)) {
            prefixes[i] = static_cast<std::ptrdiff_t>(found->second);
        }
        // Entered after the lookup, so a found index is below i, as predictAll needs. emplace
        // keeps the first item entered under a hash.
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
        // memories holds the state before an item's last review, so that review is applied here:
        // for A B followed by A B C, the memory after A moves on by B.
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

} // namespace fit

FsrsWeights fsrsLogLossGradient(const FsrsWeights& weights, const std::vector<FsrsItem>& items) {
    const fit::Model model(weights);
    FsrsWeights gradient{};
    std::vector<fit::Model::StepPartials> steps;
    // A plain sum with weight 1 for each item; the entries for w0–w3 and w17–w19 stay 0, since
    // addGradient never writes them.
    for (const FsrsItem& item : items) {
        model.addGradient(item, fit::logLossByRecall(fit::recalled(item), 1), gradient, steps);
    }
    return gradient;
}

double predictedRecall(const FsrsWeights& weights, const FsrsItem& item) {
    return fit::Model(weights).predict(item);
}

} // namespace kelo
