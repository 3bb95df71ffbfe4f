#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace df::EconomyMath {

// The rules take any configuration value and any saved value, so their sums and products are
// formed in 64 bits and brought back into int by saturation; none of them can overflow.

constexpr int64_t kIntMax = std::numeric_limits<int>::max();
constexpr int64_t kIntMin = std::numeric_limits<int>::min();

/// The int nearest to v (the int range's ends for values beyond it).
constexpr int SaturateToInt(int64_t v) { return static_cast<int>(v > kIntMax ? kIntMax : v < kIntMin ? kIntMin : v); }

/// a + b, held at the ends of the 64-bit range instead of wrapping.
inline int64_t Add(int64_t a, int64_t b) {
    int64_t out = 0;
    if (__builtin_add_overflow(a, b, &out)) return a > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return out;
}

/// a x b, held at the ends of the 64-bit range instead of wrapping.
inline int64_t Mul(int64_t a, int64_t b) {
    int64_t out = 0;
    if (__builtin_mul_overflow(a, b, &out))
        return (a < 0) == (b < 0) ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return out;
}

/// Nearest int with halves going to the even neighbour (27.5 -> 28, 26.5 -> 26). Not-a-number
/// gives 0; values beyond the int range give its ends.
inline int RoundHalfEven(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    // The default floating-point environment rounds to nearest, ties to even.
    return static_cast<int>(std::nearbyint(v));
}

/// v truncated toward zero; not-a-number gives 0, values beyond the int range give its ends.
inline int Truncate(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace df::EconomyMath
