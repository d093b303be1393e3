#pragma once

#include <cstdint>
#include <string>

namespace kelo {

// The lesson clock as panel 1 shows it: "Прошло: h:m:s" in Windows-1251, without leading zeros. The hours
// wrap round after 24, since the clock was never meant for lessons of a day.
std::string clockText(std::int32_t elapsedSeconds);

} // namespace kelo
