#pragma once

#include "platform/core/Math.h"
#include "platform/render/UiDrawList.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiMath.h"

namespace df {

class RectTransform;

/// Where a graphic draws this frame: its rect, its map to the screen, the opacity of its canvas
/// groups and the clip rect of enclosing masks.
struct UiDrawContext {
    UiDrawList* out = nullptr;
    Rect rect;               // local rect, canvas units
    Affine2 toScreen;        // local -> screen pixels
    float alpha = 1.0f;      // product of the enclosing canvas groups' alpha
    bool clip = false;
    Rect clipRect;           // screen pixels

    /// Adds a quad given in local space (corners bottom-left, bottom-right, top-right, top-left).
    void AddQuad(const Vec2 (&local)[4], const Vec2 (&uvs)[4], Color color, const TexturePtr& texture) const;
    /// Adds an axis-aligned local rect with a uv rect.
    void AddRect(const Rect& local, const Rect& uv, Color color, const TexturePtr& texture) const;
};

/// Something the canvas draws and the raycast can hit: images, labels.
class Graphic : public Component {
public:
    Color color = Color::White();
    /// Takes pointer hits (the raycast sees it).
    bool raycastTarget = true;
    /// A multiplier set by controls (button tints); not saved.
    Color tint = Color::White();
    /// Hidden this frame without being disabled (a world label behind the camera); not saved.
    bool culled = false;

    /// Appends this graphic's quads.
    virtual void Populate(const UiDrawContext& ctx) = 0;
    /// Whether a local point hits this graphic (its rect by default).
    virtual bool HitTest(Vec2 localPoint, const Rect& rect) const { return rect.Contains(localPoint); }
    /// The colour drawn: colour, tint and group opacity.
    Color FinalColor(const UiDrawContext& ctx) const {
        Color c = color * tint;
        c.a *= ctx.alpha;
        return c;
    }
    RectTransform* GetRectTransform() const;
};

}  // namespace df
