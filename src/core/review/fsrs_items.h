#pragma once

#include "review/review_day.h"
#include "review/review_store.h"

#include <cstdint>
#include <vector>

namespace kelo {

// One review as FSRS trainers see it: the rating (1 Again, 3 Good from this program) and the days since
// the review before (0 for an entry's first).
struct FsrsReview {
    std::int32_t rating = 0;
    std::int32_t deltaDays = 0;

    friend bool operator==(const FsrsReview&, const FsrsReview&) = default;
};

// What fsrs-rs trains on: one review of an entry (the last) with all its earlier reviews.
struct FsrsItem {
    std::vector<FsrsReview> reviews;

    const FsrsReview& current() const { return reviews.back(); }
    // The reviews with at least one day since the one before.
    std::int64_t longTermReviewCount() const;
    friend bool operator==(const FsrsItem&, const FsrsItem&) = default;
};

// fsrs-rs leaves out of its training a review whose history is longer than this.
inline constexpr std::size_t kFsrsMaxItemReviews = 256;

struct FsrsItemSet {
    // In the order of their last reviews' moments.
    std::vector<FsrsItem> items;
    std::int64_t entriesUsed = 0;
    // Every review of the entries used, their first ones too.
    std::int64_t reviewsUsed = 0;
    // Rows that are not reviews the model can learn from: a rating other than Again or Good, a day after
    // `today`, a day not after the entry's review before (a clock set back, or a row dated before the
    // entry's first), and the reviews of an entry beyond the longest history fsrs-rs trains on.
    std::int64_t rowsLeftOut = 0;
};

// The training items of a review log given by entry and then in recorded order.
FsrsItemSet buildFsrsItems(const std::vector<ReviewLogRow>& log, Day today);

} // namespace kelo
