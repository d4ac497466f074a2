#pragma once
// A small random stream for effects (particles, shakes). Each effect owns one, seeded from its
// own data, so an effect looks the same on every run and never disturbs the game's random
// numbers. SplitMix64 with our own float conversion: the standard distributions differ between
// standard libraries, this does not.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/core/math.h"

namespace dovo {

/// FNV-1a hash of text, for seeds derived from names; never 0.
inline std::uint64_t HashSeed(std::string_view text) {
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h ? h : 1;
}

class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed = 1) : state_(seed) {}

    /// The next 64 random bits.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    float Uniform() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
    /// Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    /// A direction drawn uniformly over the unit sphere.
    Vec3 UnitVector() {
        const float z = Range(-1, 1);
        const float a = Range(0, 2 * glm::pi<float>());
        const float r = std::sqrt(std::max(0.0f, 1 - z * z));
        return {r * std::cos(a), r * std::sin(a), z};
    }
    /// A point drawn uniformly inside the unit ball.
    Vec3 InsideUnitSphere() { return UnitVector() * std::cbrt(Uniform()); }

private:
    std::uint64_t state_;
};

}  // namespace dovo
