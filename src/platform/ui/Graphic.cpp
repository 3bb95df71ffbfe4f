/*
 * Turns local rectangles and quads into screen-space quads on the draw list. AddRect builds
 * corners and uvs for AddQuad, which maps the corners to pixels and attaches the clip state.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace df {

void UiDrawContext::AddQuad(const Vec2 (&local)[4], const Vec2 (&uvs)[4], Color color, const TexturePtr& texture) const {
    // The context's alpha is not applied here, so color must already include it, as FinalColor's
    // result does.
    if (!out || color.a <= 0.0f) return;
    UiQuad q;
    for (int i = 0; i < 4; ++i) {
        q.corners[i] = toScreen.Apply(local[i]);
        q.uvs[i] = uvs[i];
    }
    q.color = color;
    q.texture = texture;
    q.clip = clip;
    q.clipRect = clipRect;
    out->quads.push_back(std::move(q));
}

void UiDrawContext::AddRect(const Rect& r, const Rect& uv, Color color, const TexturePtr& texture) const {
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    // Corners and uvs run in the same order because AddQuad pairs them by index.
    const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}, {uv.x, uv.y + uv.height}};
    AddQuad(corners, uvs, color, texture);
}

RectTransform* Graphic::GetRectTransform() const { return GetGameObject().GetComponent<RectTransform>(); }

}  // namespace df
