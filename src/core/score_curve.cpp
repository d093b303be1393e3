#include "core/score_curve.h"

#include "core/chart_arithmetic.h"

namespace kelo {

// Each assignment to a double below is the one place its value is rounded from extended precision.
void ScoreCurve::SplineInit(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
    SplineState& st = m_state;
    const std::int32_t a = X1;
    const std::int32_t b = Y1;
    const std::int32_t c = X2;
    const std::int32_t d = Y2;
    if (c == a) {
        st = SplineState{};
        st.MidX = a;
        st.CurX = a;
        st.CurY = b;
        return;
    }
    // Differences and the product a*c are taken in 64 bits so that extreme arguments cannot overflow;
    // for the chart's small coordinates this equals the 32-bit arithmetic.
    st.MeanSlope = static_cast<double>(Extended(std::int64_t{d} - b) / Extended(std::int64_t{c} - a));
    st.MidX = static_cast<double>(Extended(std::int64_t{a} + c) / 2);
    st.Denominator =
        static_cast<double>(Extended(-std::int64_t{a}) * st.MidX + Extended(std::int64_t{a} * c) +
                            Extended(st.MidX) * st.MidX - Extended(c) * st.MidX);
    st.CoefA = static_cast<double>(Extended(st.MeanSlope) / st.Denominator);
    st.CoefB = static_cast<double>(Extended(-st.MeanSlope) * Extended(std::int64_t{a} + c) / st.Denominator);
    st.CoefC = static_cast<double>(Extended(c) * st.MeanSlope * a / st.Denominator);
    st.CurX = a;
    st.CurY = b;
}

double ScoreCurve::SplineStep() {
    SplineState& st = m_state;
    const std::int64_t n = RoundEven(Extended(st.CurX) + 1);
    const double s = static_cast<double>((Extended(n) * st.CoefA * n + Extended(n) * st.CoefB) + st.CoefC);
    st.CurY = static_cast<double>((Extended(n) * s + st.CurY) - (Extended(st.CurX) - 0.5L) * s);
    st.CurX = static_cast<double>(n);
    return st.CurY;
}

} // namespace kelo
