/*
 * Turns daily answer tallies and the memory state of items into forecast, review, retention,
 * calendar and histogram figures. The constructor does the counting: tallyDays fills the window of
 * recent days and the retention table, makeCalendar reads that window and so must come after it,
 * and tallyItems sorts the items into due days and bars. forecast and reviews then only cut a
 * period out of the stored days, so another period needs no new pass over the source.
 */
#include "statistics/review_statistics.h"

#include "review/review_store.h"

#include <algorithm>
#include <cmath>

namespace kelo {
namespace {

// Sizes both day arrays. periodDays must not return more than this, or forecast and reviews would
// read outside them.
constexpr std::int32_t kLongestPeriod = 365;
// The review history's retention looks back over a week, so the longest period needs six days more.
constexpr std::int32_t kRetentionWindow = 7;

// Each bound is the lower edge of a bar. The bounds must ascend, as count searches them by halves.
constexpr std::array<double, 9> kStabilityBounds = {0, 1, 3, 7, 14, 30, 90, 180, 365};
constexpr std::array<double, 9> kDifficultyBounds = {1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr double kHighestDifficulty = 10;
constexpr std::array<double, 10> kRetrievabilityBounds = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90};
constexpr double kPercent = 100;

// Bars from each bound to the next; the last ends at `last` or nowhere. A value below the first bound
// counts in the first bar, one beyond the last in the last.
template <std::size_t N>
std::vector<HistogramBar> emptyBars(const std::array<double, N>& bounds, std::optional<double> last) {
    std::vector<HistogramBar> bars;
    for (std::size_t i = 0; i < N; ++i) {
        // Bounds 0, 1 and 3 without a last value give the bars 0 to 1, 1 to 3, and 3 upwards.
        bars.push_back({.from = bounds[i], .to = i + 1 < N ? std::optional<double>(bounds[i + 1]) : last});
    }
    return bars;
}

template <std::size_t N>
void count(std::vector<HistogramBar>& bars, const std::array<double, N>& bounds, double value) {
    const auto above = std::upper_bound(bounds.begin(), bounds.end(), value);
    // The bar is the one before the first bound above the value, so a value on a bound belongs to
    // the bar it opens: a stability of 3 finds 7 at index 3 and counts in bar 2, from 3 to 7. A
    // difficulty of 0.5 would give -1 and is raised to 0.
    const std::ptrdiff_t index = std::max<std::ptrdiff_t>(above - bounds.begin() - 1, 0);
    ++bars[static_cast<std::size_t>(index)].items;
}

void add(RetentionCell& cell, std::int64_t right, std::int64_t wrong) {
    cell.right += right;
    cell.reviews += right + wrong;
}

// Only reviews with at least a day since the item's last one count.
void add(RetentionRow& row, const DayTally& day) {
    add(row.young, day.rightYoung, day.wrongYoung);
    add(row.mature, day.rightMature, day.wrongMature);
    add(row.all, day.rightYoung + day.rightMature, day.wrongYoung + day.wrongMature);
}

// The first day of each span of the retention table; all time has none.
std::optional<Day> spanStart(RetentionSpan span, Day today) {
    switch (span) {
    case RetentionSpan::Today:
        return today;
    case RetentionSpan::Yesterday:
        return today - 1;
    case RetentionSpan::Week:
        // Today is one of the seven days, hence 6; the month and the year are counted the same
        // way.
        return today - 6;
    case RetentionSpan::Month:
        return today - 29;
    case RetentionSpan::Year:
        return today - (kCalendarDays - 1);
    case RetentionSpan::AllTime:
        return std::nullopt;
    }
    return std::nullopt;
}

bool inSpan(RetentionSpan span, Day day, Day today) {
    const std::optional<Day> start = spanStart(span, today);
    // Yesterday is the only span that does not run up to today.
    const Day end = span == RetentionSpan::Yesterday ? today - 1 : today;
    return (!start || day >= *start) && day <= end;
}

int weekdayOf(Day day) {
    // Qt numbers the days from Monday as 1 to Sunday as 7; this gives 0 to 6, the calendar's rows.
    return dateOf(day).dayOfWeek() - 1;
}

} // namespace

std::int32_t periodDays(StatisticsPeriod period) {
    switch (period) {
    case StatisticsPeriod::Month:
        return 30;
    case StatisticsPeriod::Quarter:
        return 90;
    case StatisticsPeriod::Year:
        return kLongestPeriod;
    }
    return kLongestPeriod;
}

// Adds the counts but leaves the day alone. tallyDays relies on this when it adds a tally to a
// slot that already has its date.
DayTally& DayTally::operator+=(const DayTally& other) {
    wrongUnspaced += other.wrongUnspaced;
    rightUnspaced += other.rightUnspaced;
    wrongYoung += other.wrongYoung;
    rightYoung += other.rightYoung;
    wrongMature += other.wrongMature;
    rightMature += other.rightMature;
    return *this;
}

CalendarPlace calendarPlace(Day day, Day today) {
    const Day firstDay = today - (kCalendarDays - 1);
    // Columns are weeks from Monday. If the first day is a Wednesday, it stands in column 0, row
    // 2, and the Monday five days later in column 1, row 0. Days before this Monday would give
    // negative places.
    const Day firstMonday = firstDay - weekdayOf(firstDay);
    return {.column = static_cast<int>((day - firstMonday) / kDaysInWeek),
            .row = static_cast<int>((day - firstMonday) % kDaysInWeek)};
}

std::vector<CalendarMonth> calendarMonths(Day today) {
    std::vector<CalendarMonth> months;
    for (Day day = today - (kCalendarDays - 1); day <= today; ++day) {
        const QDate date = dateOf(day);
        // A month is labelled where its first day stands, so one already running when the calendar
        // starts gets no label.
        if (date.day() == 1) {
            months.push_back({.column = calendarPlace(day, today).column, .month = date.month()});
        }
    }
    return months;
}

ReviewStatistics::ReviewStatistics(const StatisticsSource& source, Day today,
                                   const FsrsParameters& parameters)
    : m_today(today), m_desiredRetention(parameters.desiredRetention),
      m_dueByDay(static_cast<std::size_t>(kLongestPeriod), 0),
      m_recentDays(static_cast<std::size_t>(kLongestPeriod + kRetentionWindow - 1)) {
    tallyDays(source.days);
    makeCalendar(source.days);
    tallyItems(source.items, parameters);
}

void ReviewStatistics::tallyDays(const std::vector<DayTally>& days) {
    // The window ends today: with 371 slots and today as day 1000 it starts at day 630, and today
    // is index 370.
    const Day firstRecent = m_today - static_cast<Day>(m_recentDays.size()) + 1;
    for (std::size_t i = 0; i < m_recentDays.size(); ++i) {
        m_recentDays[i].day = firstRecent + static_cast<Day>(i);
    }
    for (const DayTally& tally : days) {
        // A tally dated after today counts as today's, which also keeps the index inside the
        // window. Several tallies may thus share a slot.
        const Day day = std::min(tally.day, m_today);
        if (day >= firstRecent) {
            m_recentDays[static_cast<std::size_t>(day - firstRecent)] += tally;
        }
        // This runs for tallies older than the window too, since the all-time span needs them. The
        // span's number is its index in the table.
        for (std::size_t span = 0; span < kRetentionSpans; ++span) {
            if (inSpan(static_cast<RetentionSpan>(span), day, m_today)) {
                add(m_retention[span], tally);
            }
        }
    }
}

void ReviewStatistics::makeCalendar(const std::vector<DayTally>& days) {
    m_calendar.firstDay = m_today - (kCalendarDays - 1);
    // The window and the calendar both end today, so the last kCalendarDays slots begin at the
    // calendar's first day.
    const auto first = m_recentDays.end() - kCalendarDays;
    std::int64_t busiest = 0;
    for (auto day = first; day != m_recentDays.end(); ++day) {
        m_calendar.reviews.push_back(day->reviews());
        busiest = std::max(busiest, day->reviews());
        m_calendar.daysWithReviews += day->reviews() > 0 ? 1 : 0;
    }
    for (const std::int64_t reviews : m_calendar.reviews) {
        // Rounds up, so a day with a single review still gets shade 1 and the busiest gets the
        // darkest. With 4 shades and a busiest day of 10, 1 review gives (4 + 9) / 10 = 1, 5 give
        // 2 and 10 give 4.
        m_calendar.shades.push_back(
            busiest == 0 ? 0 : static_cast<int>((reviews * kCalendarShades + busiest - 1) / busiest));
    }
    // The streak may reach back beyond the calendar.
    std::vector<Day> active;
    for (const DayTally& tally : days) {
        if (tally.reviews() > 0) {
            active.push_back(std::min(tally.day, m_today));
        }
    }
    std::sort(active.begin(), active.end());
    // unique drops only neighbours, hence the sort before it. A day left in twice would break the
    // streak, because the walk below expects each day one less than the last.
    active.erase(std::unique(active.begin(), active.end()), active.end());
    // A day without reviews so far does not end the streak: with today as day 100 and reviews on
    // 97, 98 and 99, it starts from 99 and gives 3. If 99 is missing too, it is 0.
    Day expected = !active.empty() && active.back() == m_today ? m_today : m_today - 1;
    for (auto day = active.rbegin(); day != active.rend() && *day == expected; ++day, --expected) {
        ++m_calendar.streak;
    }
}

// Whether an item is young or mature depends on its interval from last review to due day, not on
// how far off the due day is now.
void ReviewStatistics::tallyItems(const std::vector<ItemMemory>& items, const FsrsParameters& parameters) {
    const Fsrs fsrs(parameters);
    m_memory.stabilityDays = emptyBars(kStabilityBounds, std::nullopt);
    m_memory.difficulty = emptyBars(kDifficultyBounds, kHighestDifficulty);
    m_memory.retrievabilityPercent = emptyBars(kRetrievabilityBounds, kPercent);
    double knowledge = 0;
    for (const ItemMemory& item : items) {
        const double elapsed = static_cast<double>(std::max<Day>(m_today - item.lastReview, 0));
        // Without a positive stability the formula is not asked; such an item counts as forgotten
        // and lands in the lowest bar.
        const double recall = item.stability > 0 ? fsrs.retrievability(elapsed, item.stability) : 0;
        knowledge += recall;
        // Overdue items count as due today. Those due 365 or more days ahead are left out of the
        // forecast but still enter the bars.
        const Day dueIn = std::max<Day>(item.due - m_today, 0);
        if (dueIn < kLongestPeriod) {
            ++m_dueByDay[static_cast<std::size_t>(dueIn)];
        }
        (item.due - item.lastReview < kMatureIntervalDays ? m_memory.young : m_memory.mature) += 1;
        count(m_memory.stabilityDays, kStabilityBounds, item.stability);
        count(m_memory.difficulty, kDifficultyBounds, item.difficulty);
        count(m_memory.retrievabilityPercent, kRetrievabilityBounds, recall * kPercent);
    }
    // The sum of recall chances is the number of items expected to be known: ten items at 0.9 make
    // 9. Rounding waits until the end so that fractions add up.
    m_memory.expectedKnowledge = std::llround(knowledge);
}

ForecastFigures ReviewStatistics::forecast(StatisticsPeriod period) const {
    ForecastFigures figures;
    const std::int32_t days = periodDays(period);
    std::int64_t total = 0;
    for (std::int32_t i = 0; i < days; ++i) {
        const std::int64_t due = m_dueByDay[static_cast<std::size_t>(i)];
        total += due;
        figures.days.push_back({.day = m_today + i, .due = due, .runningTotal = total});
    }
    // Index 0 is today with everything overdue, so tomorrow is index 1 whatever the period.
    figures.tomorrow = m_dueByDay[1];
    // Days with nothing due count in the average too.
    figures.averagePerDay = static_cast<double>(total) / days;
    return figures;
}

ReviewFigures ReviewStatistics::reviews(StatisticsPeriod period) const {
    ReviewFigures figures;
    figures.desiredRetentionPercent = m_desiredRetention * kPercent;
    const std::size_t days = static_cast<std::size_t>(periodDays(period));
    // A year starts at index 371 - 365 = 6, just far enough for the seven-day window below to
    // begin at 0 without wrapping.
    for (std::size_t i = m_recentDays.size() - days; i < m_recentDays.size(); ++i) {
        RetentionRow week;
        // Each day's retention covers that day and the six before it, which evens out days with
        // few reviews.
        for (std::size_t j = i + 1 - kRetentionWindow; j <= i; ++j) {
            add(week, m_recentDays[j]);
        }
        const DayTally& day = m_recentDays[i];
        // A week without counted reviews has no percentage, which also avoids dividing by zero; 18
        // right of 20 give 90.
        figures.days.push_back(
            {.day = day.day,
             .right = day.right(),
             .wrong = day.wrong(),
             .retentionPercent = week.all.reviews == 0
                                     ? std::nullopt
                                     : std::optional<double>(kPercent * week.all.right / week.all.reviews)});
    }
    return figures;
}

} // namespace kelo
