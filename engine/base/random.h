// The engine's one uniform random generator: a 32-bit Mersenne twister, seedable for repeatable runs.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint32_t seed = 5489u) : gen_(seed) {}
    void seed(uint32_t s) { gen_.seed(s); }
    uint32_t next32() { return static_cast<uint32_t>(gen_()); }
    // r in [0, 1]: a 32-bit integer divided by 4294967295.
    double unit() { return next32() / 4294967295.0; }
    // r in [0, 1): a 32-bit integer divided by 2^32.
    double unitOpen() { return next32() / 4294967296.0; }
    // Uniform integer in the closed range [lo, hi]; lo > hi gives lo.
    int range(int lo, int hi) {
        if (hi <= lo) return lo;
        uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
        // rejection sampling keeps the draw exactly uniform
        uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
        uint64_t v;
        do { v = next32(); } while (v >= limit);
        return static_cast<int>(lo + static_cast<int64_t>(v % span));
    }
    // Uniform float in [lo, hi] (through unit()).
    float rangef(float lo, float hi) { return lo + static_cast<float>(unit()) * (hi - lo); }
    // -1..1, for particle variances.
    float minus1to1() { return static_cast<float>(unit() * 2.0 - 1.0); }

private:
    std::mt19937 gen_;
};

Random& random();

}  // namespace engine
