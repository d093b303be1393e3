#include "chart/anti_aliasing.h"

#include "chart/chart_arithmetic.h"

namespace kelo {

namespace {

// Both terms are truncated separately; together they never exceed 255 because R + M = 1 (or less).
std::uint8_t blendChannel(std::uint8_t back, std::uint8_t fore, double r, double m) {
    const auto backPart = static_cast<std::int32_t>(Extended(back) * r);
    const auto forePart = static_cast<std::int32_t>(Extended(fore) * m);
    return static_cast<std::uint8_t>(backPart + forePart);
}

} // namespace

RgbColor blendByCoverage(Extended sum, std::uint8_t n, RgbColor back, RgbColor fore) {
    if (n == 0) {
        return back;
    }
    // M and R are doubles: 255 * (1/3 in double) truncates to 84, while 1/3 in extended would give 85.
    double m = static_cast<double>(sum / (std::int32_t{n} * n));
    if (m > 1) {
        m = 1;
    } else if (!(m >= 0)) {
        m = 0;
    }
    const double r = static_cast<double>(1 - Extended(m));
    return {blendChannel(back.red, fore.red, r, m), blendChannel(back.green, fore.green, r, m),
            blendChannel(back.blue, fore.blue, r, m)};
}

void antiAliasedPixel(std::uint8_t N, RgbColor& Out, const CoverageFunc& coverage, double X, double Y,
                      double Size, RgbColor Back, RgbColor Fore) {
    Extended sum = 0;
    for (std::int32_t a = 1; a <= N; ++a) {
        for (std::int32_t b = 1; b <= N; ++b) {
            const auto u = static_cast<double>((Extended(X) - Size) + Extended(a) * Size / (N + 1));
            const auto v = static_cast<double>((Extended(Y) - Size) + Extended(b) * Size / (N + 1));
            sum += coverage(u, v);
        }
    }
    Out = blendByCoverage(sum, N, Back, Fore);
}

} // namespace kelo
