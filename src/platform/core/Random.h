#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace df {

/// Seeded generator (xoshiro128**) with results that are the same on every platform.
class Random {
public:
    explicit Random(uint64_t seed = 0x5eed);

    void Seed(uint64_t seed);
    uint32_t NextUInt();
    /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    float Value();
    /// Uniform point in the unit disc.
    Vec2 InsideUnitCircle();
    /// Uniform point in the unit ball.
    Vec3 InsideUnitSphere();

private:
    uint32_t _s[4];
};

}  // namespace df
