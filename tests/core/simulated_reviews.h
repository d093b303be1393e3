#pragma once

// A seeded learner who answers typed questions: its memory follows FSRS-6 with weights of its own, the
// trainer schedules it with the defaults, and it comes back late at random. What the review store would
// log of it.

#include "review/fsrs.h"
#include "review/review_day.h"
#include "review/review_store.h"

#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace kelo::testing {

// The simulated learner's own memory: first memories weaker and forgetting faster than the defaults say.
inline FsrsParameters simulatedLearner() {
    FsrsParameters learner;
    learner.weights = {0.35, 1.1,  1.6,  6.0, 6.9,    0.6,    2.4,    0.01,   1.55,   0.22, 1.05,
                       1.7,  0.09, 0.33, 1.9, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.22};
    return learner;
}

// `entries` entries, a twentieth of them new each day over the first months, reviewed until `days` days
// after `firstDay`. Rows come by entry and in recorded order, as ReviewStore::reviewLog gives them.
inline std::vector<ReviewLogRow> simulateReviewLog(int entries, std::uint64_t seed, Day firstDay = 2460000,
                                                   int days = 350) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    const Fsrs scheduler;
    const Fsrs learner(simulatedLearner());
    const Day lastDay = firstDay + days;
    const int newPerDay = std::max(1, entries / 120);
    std::vector<ReviewLogRow> log;
    const auto record = [&](std::int64_t id, Day day, Rating rating) {
        const QTime time(8 + static_cast<int>(unit(random) * 14), static_cast<int>(unit(random) * 60));
        const QDateTime moment(dateOf(day), time);
        log.push_back({id, day, static_cast<std::int64_t>(rating), moment.toMSecsSinceEpoch()});
    };
    for (int entry = 0; entry < entries; ++entry) {
        const std::int64_t id = entry + 1;
        Day day = firstDay + entry / newPerDay;
        // A new entry is learned in a lesson first; its first judged answer is right more often than not.
        Rating rating = unit(random) < 0.75 ? Rating::Good : Rating::Again;
        record(id, day, rating);
        ScheduledReview planned = scheduler.firstReview(rating);
        ScheduledReview real = learner.firstReview(rating);
        for (;;) {
            const int late = unit(random) < 0.6 ? 0 : 1 + static_cast<int>(unit(random) * unit(random) * 12);
            const Day next = day + planned.interval + late;
            if (next > lastDay) {
                break;
            }
            const std::int64_t elapsed = next - day;
            const double recall = learner.retrievability(static_cast<double>(elapsed), real.memory.stability);
            rating = unit(random) < recall ? Rating::Good : Rating::Again;
            record(id, next, rating);
            planned = scheduler.review(planned.memory, elapsed, rating);
            real = learner.review(real.memory, elapsed, rating);
            day = next;
        }
    }
    return log;
}

} // namespace kelo::testing
