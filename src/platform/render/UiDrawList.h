#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace df {

/// One textured, tinted quad of the UI, in screen pixels (origin bottom-left, y up).
struct UiQuad {
    Vec2 corners[4];                 // bottom-left, bottom-right, top-right, top-left
    Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Color color = Color::White();    // multiplied with the texture; alpha includes group opacity
    TexturePtr texture;              // nullptr: plain colour
    bool clip = false;               // clip to clipRect (scroll views)
    Rect clipRect;
};

/// Everything the UI draws in one frame, back to front. The UI fills it; the renderer draws it
/// over the 3D scene.
struct UiDrawList {
    std::vector<UiQuad> quads;
    void Clear() { quads.clear(); }
};

}  // namespace df
