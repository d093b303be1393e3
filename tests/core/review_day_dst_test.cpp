#include "review/review_day.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace kelo {
namespace {

// Run with TZ=Europe/Berlin, where summer time began on 2026-03-29 and ended on 2026-10-25: the day
// boundary stays at local midnight whatever the offset, so a short or a long day is still one day.
TEST(ReviewDayDst, MidnightMovesWithTheOffset) {
    const QDate shortDay(2026, 3, 29);
    // 22:30 UTC is 23:30 of the same day in winter time (UTC+1) but 00:30 of the next in summer time (UTC+2).
    EXPECT_EQ(dayOf(QDateTime(shortDay.addDays(-1), QTime(22, 30), QTimeZone::utc())), dayOf(shortDay) - 1);
    EXPECT_EQ(dayOf(QDateTime(shortDay, QTime(22, 30), QTimeZone::utc())), dayOf(shortDay) + 1);
    EXPECT_EQ(dayOf(QDateTime(shortDay, QTime(21, 59), QTimeZone::utc())), dayOf(shortDay));

    const QDate longDay(2026, 10, 25);
    EXPECT_EQ(dayOf(QDateTime(longDay.addDays(-1), QTime(22, 30), QTimeZone::utc())), dayOf(longDay));
    EXPECT_EQ(dayOf(QDateTime(longDay, QTime(22, 30), QTimeZone::utc())), dayOf(longDay));
    EXPECT_EQ(dayOf(QDateTime(longDay, QTime(23, 0), QTimeZone::utc())), dayOf(longDay) + 1);
}

// The 23-hour and the 25-hour day each count as one day between reviews.
TEST(ReviewDayDst, ElapsedDaysCountMidnights) {
    const QDateTime beforeSpring(QDate(2026, 3, 28), QTime(12, 0));
    const QDateTime afterSpring(QDate(2026, 3, 30), QTime(11, 30));
    EXPECT_EQ(reviewTimeOf(afterSpring).day - reviewTimeOf(beforeSpring).day, 2);
    const QDateTime beforeAutumn(QDate(2026, 10, 24), QTime(23, 59));
    const QDateTime afterAutumn(QDate(2026, 10, 25), QTime(0, 1));
    EXPECT_EQ(reviewTimeOf(afterAutumn).day - reviewTimeOf(beforeAutumn).day, 1);
}

} // namespace
} // namespace kelo
