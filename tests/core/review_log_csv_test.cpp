/*
 * Compares the whole CSV text made by reviewLogCsv with the expected string, so column order,
 * separators and the last line end all count.
 */
#include "review/review_log_csv.h"

#include <gtest/gtest.h>

namespace kelo {
namespace {

TEST(ReviewLogCsv, writesFsrsToolsRevlogWithTheFirstReviewOfEachEntryNew) {
    const std::vector<ReviewLogRow> log = {
        {4, 2460000, 3, 1'700'000'000'123},
        {4, 2460003, 1, 1'700'259'200'456},
        {9, 2460001, 1, 1'700'086'400'789},
    };
    // Entry 4 goes from state 0 to 2, and entry 9 starts at 0 again.
    EXPECT_EQ(reviewLogCsv(log), "card_id,review_time,review_rating,review_state,review_duration\n"
                                 "4,1700000000123,3,0,0\n"
                                 "4,1700259200456,1,2,0\n"
                                 "9,1700086400789,1,0,0\n");
}

TEST(ReviewLogCsv, anEmptyLogIsTheHeaderAlone) {
    EXPECT_EQ(reviewLogCsv({}), "card_id,review_time,review_rating,review_state,review_duration\n");
}

} // namespace
} // namespace kelo
