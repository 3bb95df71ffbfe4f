#pragma once

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace df {

/// A texture or a part of one, with nine-slice borders.
struct Sprite {
    TexturePtr texture;
    /// Sub-rectangle in texture pixels (origin bottom-left); an empty rect is the whole texture.
    Rect rect;
    /// Nine-slice borders in texture pixels: x left, y bottom, z right, w top.
    Vec4 border;
    /// Texture pixels per canvas unit (2 draws a 64 px border 32 units wide).
    float pixelsPerUnit = 1.0f;

    Rect PixelRect() const {
        if (rect.width > 0 && rect.height > 0) return rect;
        return texture ? Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())}
                       : Rect{0, 0, 1, 1};
    }
    /// The sub-rect in texture coordinates (0..1).
    Rect UvRect() const {
        if (!texture) return {0, 0, 1, 1};
        Rect r = PixelRect();
        float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
        return {r.x / w, r.y / h, r.width / w, r.height / h};
    }
    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

}  // namespace df
