// Writes a simulated learner's review log as our export writes it, and prints as JSON what our side makes
// of it: the training items in their order, our evaluation of several weight vectors, and our fit. The
// oracle script compares these with fsrs-rs's binding.
// fsrs_fit_tool ENTRIES SEED CSV_PATH

#include "../simulated_reviews.h"
#include "review/fsrs_fit.h"
#include "review/fsrs_items.h"
#include "review/review_log_csv.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Seventeen significant digits bring a double back exactly, so the oracle reads the very weights
// used here and not rounded ones.
std::string weightsJson(const kelo::FsrsWeights& w) {
    std::ostringstream out;
    out.precision(17);
    out << '[';
    for (std::size_t i = 0; i < w.size(); ++i) {
        out << (i ? "," : "") << w[i];
    }
    out << ']';
    return out.str();
}

// Nests three levels: the list, an item, and a [rating,deltaDays] pair for each of the item's
// reviews in order. Two items might read [[[3,0],[3,5]],[[1,0]]]; no items give [].
std::string itemsJson(const std::vector<kelo::FsrsItem>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += i ? ",[" : "[";
        for (std::size_t j = 0; j < items[i].reviews.size(); ++j) {
            const kelo::FsrsReview& r = items[i].reviews[j];
            out += (j ? ",[" : "[") + std::to_string(r.rating) + "," + std::to_string(r.deltaDays) + "]";
        }
        out += "]";
    }
    return out + "]";
}

std::string evaluationJson(const kelo::FsrsWeights& w, const std::vector<kelo::FsrsItem>& items) {
    const auto evaluation = kelo::evaluateFsrs(w, items);
    std::ostringstream out;
    out.precision(17);
    out << "{\"weights\":" << weightsJson(w) << ",\"logLoss\":" << evaluation->logLoss
        << ",\"rmseBins\":" << evaluation->rmseBins << '}';
    return out.str();
}

// Scales the half-open range, from up to but not including to. The weights come in by value, so
// the caller's vector stays as it was and can be scaled again from the same start.
kelo::FsrsWeights scaled(kelo::FsrsWeights w, double factor, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        w[i] *= factor;
    }
    return w;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: fsrs_fit_tool ENTRIES SEED CSV_PATH\n";
        return 2;
    }
    const int entries = std::stoi(argv[1]);
    const auto seed = static_cast<std::uint64_t>(std::stoull(argv[2]));
    const std::vector<kelo::ReviewLogRow> log = kelo::testing::simulateReviewLog(entries, seed);
    // The stream is a temporary, closed at the end of this statement, so the CSV is written out
    // before the fit starts. Binary mode keeps the line ends as reviewLogCsv made them.
    std::ofstream(argv[3], std::ios::binary) << kelo::reviewLogCsv(log);

    // The last day reviewed stands for today. An empty log has no row to take it from, and
    // dereferencing end() would be undefined, hence the 0.
    const kelo::Day today =
        log.empty() ? 0 : std::max_element(log.begin(), log.end(), [](const auto& a, const auto& b) {
                              return a.day < b.day;
                          })->day;
    const kelo::FsrsItemSet set = kelo::buildFsrsItems(log, today);
    const kelo::FsrsWeights defaults = kelo::kFsrsDefaultWeights;
    // The evaluations are printed in this order. The scaled vectors change weights 4 to 10 and 8
    // to 20 and leave the others at their defaults.
    const std::vector<kelo::FsrsWeights> vectors = {defaults, kelo::testing::simulatedLearner().weights,
                                                    scaled(defaults, 1.3, 4, 11),
                                                    scaled(defaults, 0.8, 8, 21)};

    // Seeded like the log, so the same ENTRIES and SEED repeat the fit's random draws too.
    std::mt19937_64 random(seed);
    const auto report = kelo::fitFsrsItems(set, defaults, random);

    std::cout << "{\"reviews\":" << log.size() << ",\"items\":" << itemsJson(set.items)
              << ",\"evaluations\":[";
    for (std::size_t i = 0; i < vectors.size(); ++i) {
        std::cout << (i ? "," : "") << evaluationJson(vectors[i], set.items);
    }
    std::cout << "],\"outcome\":" << static_cast<int>(report->outcome)
              << ",\"fitted\":" << weightsJson(report->weights) << "}\n";
    return 0;
}
