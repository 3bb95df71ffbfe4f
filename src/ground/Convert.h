#pragma once

#include <clipper.hpp>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace df::Utils {

/// Conversions between world units (floats) and the integer units the clipper works in.
/// One world unit is 100 integer units; integers come from truncating (value * 100) computed in
/// single precision, so the same float always lands on the same integer on every platform.
class Convert {
public:
    static constexpr float kScale = 100.0f;
    static constexpr float kInvScale = 0.01f;

    /// Truncation toward zero of floatUnits * 100 (single precision). NaN gives 0, values beyond
    /// the 64-bit range saturate.
    static int64_t ToIntUnits(float floatUnits);
    /// intUnits * 0.01, in world units.
    static float ToFloatUnits(int64_t intUnits);
    static ClipperLib::IntPoint ToIntPoint(Vec2 vector);
    static Vec2 ToVector2(const ClipperLib::IntPoint& point);
    /// World points of an integer path, in order.
    static std::vector<Vec2> ToVector2Array(const ClipperLib::Path& points);
    /// The x and y of 3D points, in order (z dropped).
    static std::vector<Vec2> ToVector2Array(const std::vector<Vec3>& vectors);
};

}  // namespace df::Utils
