#pragma once

#include "platform/core/Math.h"

namespace df {

class Transform;

/// A 2D affine map, p' = (a * x + c * y + tx, b * x + d * y + ty): how a collider's local
/// points land in the frame of its body, scale and mirroring included.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float Det() const { return a * d - b * c; }
    /// The larger of the two axis scales; what a circle radius is multiplied by.
    float MaxScale() const;
    Affine2 operator*(const Affine2& o) const;
    Affine2 Inverse() const;
    bool NearlyEquals(const Affine2& o, float eps) const;

    /// The xy part of a transform's world matrix.
    static Affine2 FromWorld(const Transform& t);
    static Affine2 Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
};

}  // namespace df
