#pragma once

#include "chart/chart_arithmetic.h"

#include <cstdint>
#include <functional>

namespace kelo {

// A colour as red, green, blue bytes.
struct RgbColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

// Coverage of the point (x, y): x a column coordinate, y a row coordinate.
using CoverageFunc = std::function<double(double, double)>;

// The pixel colour for a coverage sum over n * n samples: Back and Fore blended by the covered share,
// each blended channel truncated on its own.
RgbColor blendByCoverage(Extended sum, std::uint8_t n, RgbColor back, RgbColor fore);

// Samples Coverage on an N x N grid strictly inside the square from (X - Size, Y - Size) to (X, Y) and
// writes the blended colour to Out. N = 0 samples nothing and gives Back.
void antiAliasedPixel(std::uint8_t N, RgbColor& Out, const CoverageFunc& coverage, double X, double Y,
                      double Size, RgbColor Back, RgbColor Fore);

} // namespace kelo
