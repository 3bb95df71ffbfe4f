#pragma once

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace df {

class Transform;

/// A 2D affine map, p' = (a * x + c * y + tx, b * x + d * y + ty). Physics uses it for how a
/// collider's local points land in the frame of its body (scale and mirroring included); the UI
/// for how an element's local space (canvas units around its pivot) lands on screen pixels.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    /// The xy part of a transform's world matrix.
    static Affine2 FromWorld(const Transform& t);

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float Det() const { return a * d - b * c; }
    /// The inverse; false (and out untouched) when the map is degenerate (a zero scale).
    bool Inverse(Affine2& out) const {
        float det = Det();
        if (std::fabs(det) < 1e-12f) return false;
        float inv = 1.0f / det;
        Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        out = r;
        return true;
    }
    /// The inverse, or the identity when the map is degenerate.
    Affine2 Inverse() const {
        Affine2 r;
        return Inverse(r) ? r : Affine2{};
    }
    /// Length of the mapped x axis: how many target units one local unit spans.
    float ScaleX() const { return std::sqrt(a * a + b * b); }
    float ScaleY() const { return std::sqrt(c * c + d * d); }
    /// The larger of the two axis scales; what a circle radius is multiplied by.
    float MaxScale() const { return std::max(ScaleX(), ScaleY()); }
    bool NearlyEquals(const Affine2& o, float eps) const {
        return std::fabs(a - o.a) <= eps && std::fabs(b - o.b) <= eps && std::fabs(c - o.c) <= eps &&
               std::fabs(d - o.d) <= eps && std::fabs(tx - o.tx) <= eps && std::fabs(ty - o.ty) <= eps;
    }
};

}  // namespace df
