#include "review/fsrs_fit_internal.h"

#include <algorithm>

namespace kelo::fit {

namespace {

std::int32_t firstLongTermDays(const FsrsItem& item) {
    const auto found = std::find_if(item.reviews.begin(), item.reviews.end(),
                                    [](const FsrsReview& r) { return r.deltaDays > 0; });
    return found == item.reviews.end() ? 0 : found->deltaDays;
}

} // namespace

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

} // namespace kelo::fit
