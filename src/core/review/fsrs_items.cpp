/*
 * Turns a review log into training items. Each run of rows with one entryId is filtered down to
 * usable reviews, and each kept review after the first becomes an item together with the kept
 * reviews before it. The items of all runs are then merged into one order by the moment of their
 * last review. The rows of an entry must stand side by side, since a second run of the same id
 * would start a new history.
 */
#include "review/fsrs_items.h"

#include <algorithm>
#include <span>

namespace kelo {

namespace {

struct TimedItem {
    std::int64_t wallMs = 0;
    FsrsItem item;
};

bool isJudgedRating(std::int64_t rating) {
    return rating == static_cast<std::int64_t>(Rating::Again) ||
           rating == static_cast<std::int64_t>(Rating::Good);
}

// One entry's rows: the reviews kept (with their moments) and how many rows were left out.
struct EntryReviews {
    std::vector<FsrsReview> reviews;
    std::vector<std::int64_t> moments;
    std::int64_t leftOut = 0;
};

EntryReviews entryReviews(std::span<const ReviewLogRow> rows, Day today) {
    EntryReviews kept;
    Day lastDay = 0;
    for (const ReviewLogRow& row : rows) {
        const bool first = kept.reviews.empty();
        // Days are compared with the last kept row, so a left-out row does not shift the next gap:
        // days 5, 5, 9 keep 5 and 9 with a delta of 4.
        const bool usable = isJudgedRating(row.rating) && row.day <= today && (first || row.day > lastDay) &&
                            kept.reviews.size() < kFsrsMaxItemReviews;
        if (!usable) {
            ++kept.leftOut;
            continue;
        }
        // Capped before the cast, so a gap too wide for 32 bits becomes INT32_MAX.
        const auto delta = first ? 0 : static_cast<std::int32_t>(std::min<Day>(row.day - lastDay, INT32_MAX));
        kept.reviews.push_back({static_cast<std::int32_t>(row.rating), delta});
        kept.moments.push_back(row.wallMs);
        lastDay = row.day;
    }
    return kept;
}

void addEntry(std::span<const ReviewLogRow> rows, Day today, FsrsItemSet& set,
              std::vector<TimedItem>& items) {
    const EntryReviews kept = entryReviews(rows, today);
    set.rowsLeftOut += kept.leftOut;
    if (kept.reviews.size() < 2) {
        return;
    }
    ++set.entriesUsed;
    set.reviewsUsed += static_cast<std::int64_t>(kept.reviews.size());
    // Three kept reviews A, B, C give two items: A B and A B C.
    for (std::size_t last = 1; last < kept.reviews.size(); ++last) {
        items.push_back(
            {kept.moments[last], FsrsItem{{kept.reviews.begin(), kept.reviews.begin() + last + 1}}});
    }
}

} // namespace

std::int64_t FsrsItem::longTermReviewCount() const {
    return std::count_if(reviews.begin(), reviews.end(), [](const FsrsReview& r) { return r.deltaDays > 0; });
}

FsrsItemSet buildFsrsItems(const std::vector<ReviewLogRow>& log, Day today) {
    FsrsItemSet set;
    std::vector<TimedItem> items;
    for (auto begin = log.begin(); begin != log.end();) {
        const auto end = std::find_if(begin, log.end(),
                                      [&](const ReviewLogRow& r) { return r.entryId != begin->entryId; });
        addEntry({begin, end}, today, set, items);
        begin = end;
    }
    // Stable, so items with equal moments stay in log order.
    std::stable_sort(items.begin(), items.end(),
                     [](const TimedItem& a, const TimedItem& b) { return a.wallMs < b.wallMs; });
    set.items.reserve(items.size());
    for (TimedItem& timed : items) {
        set.items.push_back(std::move(timed.item));
    }
    return set;
}

} // namespace kelo
