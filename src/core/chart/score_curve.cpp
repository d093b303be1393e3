#include "chart/score_curve.h"

#include "chart/chart_arithmetic.h"

namespace kelo {

// Each assignment to a double below is the one place its value is rounded from extended precision.
void ScoreCurve::splineInit(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
    SplineState& st = m_state;
    const std::int32_t a = X1;
    const std::int32_t b = Y1;
    const std::int32_t c = X2;
    const std::int32_t d = Y2;
    if (c == a) {
        st = SplineState{};
        st.midX = a;
        st.curX = a;
        st.curY = b;
        return;
    }
    // Differences and the product a*c are taken in 64 bits so that extreme arguments cannot overflow;
    // for the chart's small coordinates this equals the 32-bit arithmetic.
    st.meanSlope = static_cast<double>(Extended(std::int64_t{d} - b) / Extended(std::int64_t{c} - a));
    st.midX = static_cast<double>(Extended(std::int64_t{a} + c) / 2);
    st.denominator =
        static_cast<double>(Extended(-std::int64_t{a}) * st.midX + Extended(std::int64_t{a} * c) +
                            Extended(st.midX) * st.midX - Extended(c) * st.midX);
    st.coefA = static_cast<double>(Extended(st.meanSlope) / st.denominator);
    st.coefB = static_cast<double>(Extended(-st.meanSlope) * Extended(std::int64_t{a} + c) / st.denominator);
    st.coefC = static_cast<double>(Extended(c) * st.meanSlope * a / st.denominator);
    st.curX = a;
    st.curY = b;
}

double ScoreCurve::splineStep() {
    SplineState& st = m_state;
    const std::int64_t n = roundEven(Extended(st.curX) + 1);
    const double s = static_cast<double>((Extended(n) * st.coefA * n + Extended(n) * st.coefB) + st.coefC);
    st.curY = static_cast<double>((Extended(n) * s + st.curY) - (Extended(st.curX) - 0.5L) * s);
    st.curX = static_cast<double>(n);
    return st.curY;
}

} // namespace kelo
