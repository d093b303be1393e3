#pragma once

#include <cstdint>
#include <random>

namespace kelo {

// Uniform integers below a bound. The program seeds one from the clock; tests script or seed their own.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A number from 0 to bound - 1; bound is at least 1.
    virtual std::uint32_t below(std::uint32_t bound) = 0;
};

class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed) : m_engine(seed) {}
    std::uint32_t below(std::uint32_t bound) override {
        return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(m_engine);
    }

private:
    std::mt19937_64 m_engine;
};

} // namespace kelo
