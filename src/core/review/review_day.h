#pragma once

#include <QDate>
#include <QDateTime>

#include <cstdint>

namespace kelo {

// A calendar day of the user's local time as its Julian day number: days change at local midnight, and
// the difference of two days is the number of midnights between them.
using Day = std::int64_t;

Day dayOf(const QDate& date);
// The local calendar day of a moment, whatever time zone the moment was given in.
Day dayOf(const QDateTime& moment);
QDate dateOf(Day day);

// When an answer was given: its local day, which the schedule counts in, and the moment itself for the log.
struct ReviewTime {
    Day day = 0;
    std::int64_t wallMs = 0; // milliseconds since 1970-01-01 UTC
};

ReviewTime reviewTimeOf(const QDateTime& moment);

// Where the review lesson asks what time it is. The program reads the system clock; tests set the time.
class ReviewClock {
public:
    virtual ~ReviewClock() = default;
    virtual ReviewTime now() = 0;
};

class SystemReviewClock : public ReviewClock {
public:
    ReviewTime now() override;
};

} // namespace kelo
