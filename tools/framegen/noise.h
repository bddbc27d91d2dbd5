#pragma once
// Hash-based noise: every value depends only on its integer inputs, never on a shared generator
// or on the order in which threads ask, so the frames come out the same on every run.

#include <cmath>
#include <cstdint>

#include "geometry.h"

namespace framegen {

inline std::uint32_t hashCombine(std::uint32_t h, std::uint32_t v) {
    // Murmur3's finaliser mixes each word in.
    h ^= v + 0x9e3779b9u + (h << 6) + (h >> 2);
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

inline double unitFromHash(std::uint32_t h) { return (h >> 8) * (1.0 / 16777216.0); }

inline double latticeValue(int x, int y, int z, std::uint32_t seed) {
    std::uint32_t h = hashCombine(seed, static_cast<std::uint32_t>(x));
    h = hashCombine(h, static_cast<std::uint32_t>(y));
    return unitFromHash(hashCombine(h, static_cast<std::uint32_t>(z)));
}

// Smooth value noise in [0, 1].
inline double valueNoise(Vec3 p, std::uint32_t seed) {
    const double fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
    const int x = static_cast<int>(fx), y = static_cast<int>(fy), z = static_cast<int>(fz);
    auto fade = [](double t) { return t * t * (3 - 2 * t); };
    const double u = fade(p.x - fx), v = fade(p.y - fy), w = fade(p.z - fz);
    auto mix = [](double a, double b, double t) { return a + t * (b - a); };
    auto corner = [&](int dx, int dy, int dz) {
        return latticeValue(x + dx, y + dy, z + dz, seed);
    };
    const double bottom =
        mix(mix(corner(0, 0, 0), corner(1, 0, 0), u), mix(corner(0, 1, 0), corner(1, 1, 0), u), v);
    const double top =
        mix(mix(corner(0, 0, 1), corner(1, 0, 1), u), mix(corner(0, 1, 1), corner(1, 1, 1), u), v);
    return mix(bottom, top, w);
}

}  // namespace framegen
