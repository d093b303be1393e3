#include "lesson/clock_text.h"

namespace kelo {
namespace {

constexpr std::int32_t kSecondsPerMinute = 60;
constexpr std::int32_t kSecondsPerHour = 3600;
constexpr std::int32_t kHoursPerDay = 24;

} // namespace

std::string clockText(std::int32_t elapsedSeconds) {
    static const std::string prefix = "Прошло: ";
    const std::int32_t hours = (elapsedSeconds / kSecondsPerHour) % kHoursPerDay;
    const std::int32_t minutes = (elapsedSeconds / kSecondsPerMinute) % kSecondsPerMinute;
    const std::int32_t seconds = elapsedSeconds % kSecondsPerMinute;
    return prefix + std::to_string(hours) + ':' + std::to_string(minutes) + ':' + std::to_string(seconds);
}

} // namespace kelo
