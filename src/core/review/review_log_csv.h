#pragma once

#include "review/review_store.h"

#include <string>
#include <vector>

namespace kelo {

// The review log as FSRS tools read it (fsrs-rs's and its bindings' revlog CSV): one header row, then
// `card_id,review_time,review_rating,review_state,review_duration` a review: the entry's id, the moment in
// milliseconds since the epoch, the rating as stored, 0 for an entry's first review and 2 (review) after
// it, and 0 for the unknown duration. UTF-8 (ASCII in fact), LF. The log comes by entry, in recorded order.
std::string reviewLogCsv(const std::vector<ReviewLogRow>& log);

} // namespace kelo
