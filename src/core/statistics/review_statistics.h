#pragma once

#include "review/fsrs.h"
#include "review/review_day.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelo {

// The spans the forecast and the review history can show: 30 days, 3 months (90 days) or a year.
enum class StatisticsPeriod { Month, Quarter, Year };
std::int32_t periodDays(StatisticsPeriod period);

// The calendar shows the last 365 days in weeks from Monday: 53 columns of 7 days.
inline constexpr std::int32_t kCalendarDays = 365;
inline constexpr int kCalendarColumns = 53;
inline constexpr int kDaysInWeek = 7;
// Shades of a calendar day: 0 for none, up to this for the busiest days.
inline constexpr int kCalendarShades = 4;

// The reviews of one day, by outcome and by the days since the item's last review: none (a first review,
// or a clock set back), fewer than kMatureIntervalDays (young) or more (mature).
struct DayTally {
    Day day = 0;
    std::int64_t wrongUnspaced = 0;
    std::int64_t rightUnspaced = 0;
    std::int64_t wrongYoung = 0;
    std::int64_t rightYoung = 0;
    std::int64_t wrongMature = 0;
    std::int64_t rightMature = 0;

    std::int64_t right() const { return rightUnspaced + rightYoung + rightMature; }
    std::int64_t wrong() const { return wrongUnspaced + wrongYoung + wrongMature; }
    std::int64_t reviews() const { return right() + wrong(); }
    DayTally& operator+=(const DayTally& other);
};

// An item's memory and schedule, as far as the figures need them.
struct ItemMemory {
    double stability = 0;
    double difficulty = 0;
    Day due = 0;
    Day lastReview = 0;
};

// What the figures are made from: the tallies of every day with reviews (a day at most once, any order)
// and every item with a review.
struct StatisticsSource {
    std::vector<DayTally> days;
    std::vector<ItemMemory> items;
};

struct ForecastDay {
    Day day = 0;
    std::int64_t due = 0;
    std::int64_t runningTotal = 0;
};

struct ForecastFigures {
    // From today (overdue items included) to the period's last day.
    std::vector<ForecastDay> days;
    std::int64_t tomorrow = 0;
    double averagePerDay = 0;
};

struct ReviewDay {
    Day day = 0;
    std::int64_t right = 0;
    std::int64_t wrong = 0;
    // Right among the reviews with at least a day since the last one, over the 7 days up to this one, in
    // percent; nothing when there were none.
    std::optional<double> retentionPercent;
};

struct ReviewFigures {
    // The period's days up to today.
    std::vector<ReviewDay> days;
    double desiredRetentionPercent = 0;
};

struct CalendarFigures {
    Day firstDay = 0;
    // Reviews on each day from firstDay to today.
    std::vector<std::int64_t> reviews;
    // Days in a row with reviews, up to today, or up to yesterday while today has none yet.
    std::int64_t streak = 0;
    std::int64_t daysWithReviews = 0;
    // Shade of each day from firstDay, 0 to kCalendarShades.
    std::vector<int> shades;
};

// Where a day sits in the calendar: its week's column (0 the oldest) and its weekday (0 Monday).
struct CalendarPlace {
    int column = 0;
    int row = 0;
};
CalendarPlace calendarPlace(Day day, Day today);

// The first column in which a month has days, for its name over the calendar.
struct CalendarMonth {
    int column = 0;
    int month = 1;
};
std::vector<CalendarMonth> calendarMonths(Day today);

// A histogram bar: values from `from` (inside) to `to` (outside, except the last bar's, which has no end
// or holds its end), and how many items fall there.
struct HistogramBar {
    double from = 0;
    std::optional<double> to;
    std::int64_t items = 0;
};

struct MemoryFigures {
    // The sum of every item's probability of recall today, rounded.
    std::int64_t expectedKnowledge = 0;
    std::int64_t young = 0;
    std::int64_t mature = 0;
    std::vector<HistogramBar> stabilityDays;
    std::vector<HistogramBar> difficulty;
    std::vector<HistogramBar> retrievabilityPercent;
};

struct RetentionCell {
    std::int64_t right = 0;
    std::int64_t reviews = 0;
};

// The spans of the retention table, in its order.
enum class RetentionSpan { Today, Yesterday, Week, Month, Year, AllTime };
inline constexpr std::size_t kRetentionSpans = 6;

struct RetentionRow {
    RetentionCell young;
    RetentionCell mature;
    RetentionCell all;
};

// Every figure of the statistics window for one day, from the store's tallies and items. Days after
// today (a clock set back) count as today, overdue items as due today.
class ReviewStatistics {
public:
    ReviewStatistics(const StatisticsSource& source, Day today, const FsrsParameters& parameters = {});

    Day today() const { return m_today; }
    ForecastFigures forecast(StatisticsPeriod period) const;
    ReviewFigures reviews(StatisticsPeriod period) const;
    const CalendarFigures& calendar() const { return m_calendar; }
    const MemoryFigures& memory() const { return m_memory; }
    const RetentionRow& retention(RetentionSpan span) const {
        return m_retention[static_cast<std::size_t>(span)];
    }

private:
    void tallyDays(const std::vector<DayTally>& days);
    void makeCalendar(const std::vector<DayTally>& days);
    // The memory page and the due days of the forecast, from the items.
    void tallyItems(const std::vector<ItemMemory>& items, const FsrsParameters& parameters);

    Day m_today;
    double m_desiredRetention;
    // Due items on each day of the longest period, today first.
    std::vector<std::int64_t> m_dueByDay;
    // The tallies of the longest period and the six days before it, the oldest first.
    std::vector<DayTally> m_recentDays;
    CalendarFigures m_calendar;
    MemoryFigures m_memory;
    std::array<RetentionRow, kRetentionSpans> m_retention{};
};

} // namespace kelo
