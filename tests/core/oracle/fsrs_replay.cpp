// Replays review histories through Kelomira's FSRS and prints every step, for the ts-fsrs comparison.
// Input, one history a line: the first rating, then "gap:rating" for each later review (gap in days).
// Output, one line a review: history number, interval, stability and difficulty.
#include "review/fsrs.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

kelo::Rating ratingOf(int value) {
    return static_cast<kelo::Rating>(value);
}

void print(std::size_t history, const kelo::ScheduledReview& step) {
    std::printf("%zu %d %.17g %.17g\n", history, step.interval, step.memory.stability,
                step.memory.difficulty);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fsrs_replay HISTORIES\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 2;
    }
    const kelo::Fsrs fsrs;
    std::string line;
    for (std::size_t history = 0; std::getline(in, line); ++history) {
        std::istringstream tokens(line);
        int first = 0;
        tokens >> first;
        kelo::ScheduledReview step = fsrs.firstReview(ratingOf(first));
        print(history, step);
        std::string token;
        while (tokens >> token) {
            const auto colon = token.find(':');
            const long long gap = std::stoll(token.substr(0, colon));
            step = fsrs.review(step.memory, gap, ratingOf(std::stoi(token.substr(colon + 1))));
            print(history, step);
        }
    }
    return 0;
}
