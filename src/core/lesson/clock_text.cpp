/*
 * Turns a count of elapsed seconds into the lesson clock's line by integer division, behind a
 * prefix that is translated on the first call and kept.
 */
#include "lesson/clock_text.h"

#include "lesson/lesson_texts.h"

#include <QtGlobal>

namespace kelo {
namespace {

constexpr std::int32_t kSecondsPerMinute = 60;
constexpr std::int32_t kSecondsPerHour = 3600;
constexpr std::int32_t kHoursPerDay = 24;

} // namespace

std::string clockText(std::int32_t elapsedSeconds) {
    // Every second of a lesson; the language stays for the run.
    static const std::string prefix =
        translatedText("kelo::ClockText", QT_TRANSLATE_NOOP("kelo::ClockText", "Прошло: "));
    // 90061 seconds: 90061 / 3600 = 25 wraps to 1, 1501 % 60 = 1 and 90061 % 60 = 1, giving 1:1:1.
    const std::int32_t hours = (elapsedSeconds / kSecondsPerHour) % kHoursPerDay;
    const std::int32_t minutes = (elapsedSeconds / kSecondsPerMinute) % kSecondsPerMinute;
    const std::int32_t seconds = elapsedSeconds % kSecondsPerMinute;
    return prefix + std::to_string(hours) + ':' + std::to_string(minutes) + ':' + std::to_string(seconds);
}

} // namespace kelo
