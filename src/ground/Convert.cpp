#include "ground/Convert.h"

#include <cmath>
#include <limits>

namespace df::Utils {

int64_t Convert::ToIntUnits(float floatUnits) {
    // The product stays a float on purpose: the integer grid must not depend on wider precision.
    const float scaled = floatUnits * kScale;
    if (std::isnan(scaled)) return 0;
    // 2^63 is exactly representable as a float; anything at or beyond it would overflow the cast.
    constexpr float kLimit = 9223372036854775808.0f;
    if (scaled >= kLimit) return std::numeric_limits<int64_t>::max();
    if (scaled <= -kLimit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(scaled);
}

float Convert::ToFloatUnits(int64_t intUnits) { return static_cast<float>(intUnits) * kInvScale; }

ClipperLib::IntPoint Convert::ToIntPoint(Vec2 vector) {
    return ClipperLib::IntPoint(ToIntUnits(vector.x), ToIntUnits(vector.y));
}

Vec2 Convert::ToVector2(const ClipperLib::IntPoint& point) { return {ToFloatUnits(point.X), ToFloatUnits(point.Y)}; }

std::vector<Vec2> Convert::ToVector2Array(const ClipperLib::Path& points) {
    std::vector<Vec2> result;
    result.reserve(points.size());
    for (const ClipperLib::IntPoint& p : points) result.push_back(ToVector2(p));
    return result;
}

std::vector<Vec2> Convert::ToVector2Array(const std::vector<Vec3>& vectors) {
    std::vector<Vec2> result;
    result.reserve(vectors.size());
    for (const Vec3& v : vectors) result.push_back(v.xy());
    return result;
}

}  // namespace df::Utils
