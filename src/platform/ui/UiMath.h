#pragma once

#include <algorithm>
#include <array>

#include "platform/core/Math.h"
#include "platform/scene/Affine2.h"

namespace df {

/// Nine-way alignment of text and layout children.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

namespace UiAlign {
/// 0 left, 0.5 centre, 1 right.
inline float Horizontal(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
/// 0 top, 0.5 middle, 1 bottom (measured downwards from the top edge).
inline float FromTop(TextAnchor a) { return static_cast<float>(std::clamp(static_cast<int>(a), 0, 8) / 3) * 0.5f; }
}  // namespace UiAlign

namespace UiRects {
inline Rect Intersect(const Rect& r, const Rect& o) {
    float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
    float x1 = std::min(r.x + r.width, o.x + o.width), y1 = std::min(r.y + r.height, o.y + o.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
/// The corners of r mapped by m, in the order (x, y), (x + w, y), (x + w, y + h), (x, y + h).
inline std::array<Vec2, 4> Corners(const Rect& r, const Affine2& m) {
    return {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}), m.Apply({r.x + r.width, r.y + r.height}),
            m.Apply({r.x, r.y + r.height})};
}
/// The axis-aligned box around r mapped by m.
inline Rect Bounds(const Rect& r, const Affine2& m) {
    auto c = Corners(r, m);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace UiRects

}  // namespace df
