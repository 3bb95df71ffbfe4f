#pragma once

#include <cmath>
#include <type_traits>

namespace df {

/// Equality used to skip writes that change nothing: floats treat not-a-number as equal to
/// itself (so a stored NaN is not rewritten on every set).
template <typename T>
bool PersistentEquals(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(a) && std::isnan(b)) return true;
    }
    return a == b;
}

}  // namespace df
