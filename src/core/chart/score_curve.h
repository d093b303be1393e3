#pragma once

#include <cstdint>

namespace kelo {

// The tracer's state, in the order the curve unit has always declared it. All zero before the first
// segment.
struct SplineState {
    double midX = 0.0;
    double meanSlope = 0.0;
    double coefA = 0.0;
    double coefB = 0.0;
    double coefC = 0.0;
    double denominator = 0.0;
    double curX = 0.0; // always a whole column
    double curY = 0.0;
};

// Traces the eased curve from (X1, Y1) to (X2, Y2) one column at a time. It keeps a slope parabola
// that vanishes at both ends and adds 1.5 times its value at each new column, so the heights it
// returns are close to, but not exactly, the cubic ease b + (d - b)(3u^2 - 2u^3); the chart draws
// exactly these heights.
class ScoreCurve {
public:
    // Starts a segment. X2 must differ from X1; a segment of no width is traced as flat at Y1.
    void splineInit(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2);
    // Advances one column and returns the height there; the first step reports column X1 + 1.
    double splineStep();

    const SplineState& State() const { return m_state; }

private:
    SplineState m_state;
};

} // namespace kelo
