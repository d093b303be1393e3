#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// The chart's pixels are defined by x87 extended arithmetic: every intermediate keeps a 64-bit
// significand and only stored values are rounded to double. Any other evaluation moves pixels.
#ifdef __FAST_MATH__
#error "The chart's arithmetic must be built without fast-math optimisations"
#endif
#if defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "The chart's arithmetic must not be built with -ffinite-math-only"
#endif

namespace kelo {

// Extended precision. Write each expression with an Extended first operand so that no double
// product or integer quotient is formed before the promotion.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64, "the chart needs a 64-bit significand");

// Round to nearest, a tie going to the even neighbour: the processor's default mode, which the
// program never changes. std::round and qRound would send ties away from zero.
inline std::int64_t roundEven(Extended value) {
    return std::llrint(value);
}

} // namespace kelo
