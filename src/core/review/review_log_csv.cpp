/*
 * Writes the log as CSV in one pass, telling an entry's first review by comparing its id with the
 * row before, so an entry's rows must stand together.
 */
#include "review/review_log_csv.h"

namespace kelo {

namespace {

// fsrs-rs's revlog states.
constexpr int kStateNew = 0;
constexpr int kStateReview = 2;

} // namespace

std::string reviewLogCsv(const std::vector<ReviewLogRow>& log) {
    std::string csv = "card_id,review_time,review_rating,review_state,review_duration\n";
    csv.reserve(csv.size() + log.size() * 32);
    for (std::size_t i = 0; i < log.size(); ++i) {
        const ReviewLogRow& row = log[i];
        // Ids 7, 7, 9 give the states 0, 2, 0.
        const bool first = i == 0 || log[i - 1].entryId != row.entryId;
        csv += std::to_string(row.entryId);
        csv += ',';
        csv += std::to_string(row.wallMs);
        csv += ',';
        csv += std::to_string(row.rating);
        csv += ',';
        csv += std::to_string(first ? kStateNew : kStateReview);
        csv += ",0\n";
    }
    return csv;
}

} // namespace kelo
