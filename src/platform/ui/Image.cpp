/*
 * Turns a sprite or plain colour into textured quads for the element's rect. The sprite name is
 * resolved once on waking; after that each draw picks a path by image type, and a sliced image
 * whose sprite has no border is drawn as a simple one. Every path cuts or splits the rect and the
 * texture coordinates in step, so the picture stays in register with the shape. Local y grows
 * upwards, so a rect's y is its bottom edge.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/UiSystem.h"

namespace df {

namespace {
// The "sprite" key only carries the name; the sprite itself is looked up in Awake.
void DescribeImage(FieldList<Image>& f) {
    f("color", &Image::color)("raycastTarget", &Image::raycastTarget)("imageType", &Image::type)(
        "fillMethod", &Image::fillMethod)("fillAmount", &Image::fillAmount)("fillOrigin", &Image::fillOrigin)(
        "fillClockwise", &Image::fillClockwise)("preserveAspect", &Image::preserveAspect)("sprite", &Image::spriteName);
}
const ComponentRegistration<Image> kImage("Image", &DescribeImage);

// A direction in degrees pushed out to the border of the square [-1, 1]^2.
Vec2 OnSquare(float degrees) {
    float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
    // Dividing by the larger component puts that one at 1 or -1: 45 degrees gives the corner (1,
    // 1), 30 degrees gives (1, 0.577).
    float m = std::max(std::fabs(c), std::fabs(s));
    // Removes rounding noise from cos and sin, so -90 degrees gives exactly (0, -1) and
    // neighbouring quads share the same points.
    auto snap = [](float v) { return std::fabs(v) < 1e-5f ? 0.0f : (std::fabs(std::fabs(v) - 1) < 1e-5f ? std::copysign(1.0f, v) : v); };
    return {snap(c / m), snap(s / m)};
}
}  // namespace

void Image::Awake() {
    // A sprite with a texture that code set beforehand wins over the name.
    if (spriteName.empty() || _sprite.texture) return;
    if (const Sprite* s = GetScene().GetSystem<UiSystem>().FindSprite(spriteName)) _sprite = *s;
    else Log::Warning("Image '" + GetGameObject().Name() + "': unknown sprite '" + spriteName + "', drawing plain colour");
}

void Image::Populate(const UiDrawContext& ctx) {
    Color c = FinalColor(ctx);
    Rect uv = _sprite.UvRect();
    switch (type) {
        case Type::Sliced:
            if (_sprite.HasBorder()) {
                PopulateSliced(ctx, c, uv);
                return;
            }
            break;
        case Type::Filled: PopulateFilled(ctx, c, uv); return;
        case Type::Simple: break;
    }
    Rect r = ctx.rect;
    if (preserveAspect && r.width > 0 && r.height > 0) {
        Rect px = _sprite.PixelRect();
        float aspect = px.height > 0 ? px.width / px.height : 1.0f;
        // A rect wider than the sprite keeps its height and is centred sideways: a square sprite
        // in 200 by 100 becomes 100 wide, moved right by 50. Otherwise the width is kept and the
        // height follows.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    ctx.AddRect(r, uv, c, _sprite.texture);
}

void Image::PopulateSliced(const UiDrawContext& ctx, Color c, const Rect& uv) const {
    const Rect& r = ctx.rect;
    float ppu = _sprite.pixelsPerUnit > 0 ? _sprite.pixelsPerUnit : 1.0f;
    // The border holds left, bottom, right and top in sprite pixels; dividing by the pixels per
    // unit gives lengths in the rect.
    float bl = _sprite.border.x / ppu, bb = _sprite.border.y / ppu, br = _sprite.border.z / ppu, bt = _sprite.border.w / ppu;
    // Borders wider than the rect shrink together so the corners still meet.
    if (bl + br > r.width && bl + br > 0) {
        // Two borders of 30 in a width of 40 are scaled by 40 / 60 to 20 each, which leaves the
        // middle column with no width.
        float k = r.width / (bl + br);
        bl *= k;
        br *= k;
    }
    if (bb + bt > r.height && bb + bt > 0) {
        float k = r.height / (bb + bt);
        bb *= k;
        bt *= k;
    }
    Rect px = _sprite.PixelRect();
    // Texture coordinates are fractions of the whole texture, not of the sprite's part of it, so
    // borders are divided by the full texture size.
    float texW = _sprite.texture ? static_cast<float>(_sprite.texture->Width()) : px.width;
    float texH = _sprite.texture ? static_cast<float>(_sprite.texture->Height()) : px.height;
    float xs[4] = {r.x, r.x + bl, r.x + r.width - br, r.x + r.width};
    float ys[4] = {r.y, r.y + bb, r.y + r.height - bt, r.y + r.height};
    // These use the unshrunk border, so a squeezed corner still shows its whole artwork.
    float us[4] = {uv.x, uv.x + _sprite.border.x / texW, uv.x + uv.width - _sprite.border.z / texW, uv.x + uv.width};
    float vs[4] = {uv.y, uv.y + _sprite.border.y / texH, uv.y + uv.height - _sprite.border.w / texH, uv.y + uv.height};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            ctx.AddRect({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                        {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, c, _sprite.texture);
}

void Image::PopulateFilled(const UiDrawContext& ctx, Color c, const Rect& uv) const {
    float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) {
        PopulateRadial(ctx, c, uv);
        return;
    }
    Rect r = ctx.rect;
    Rect t = uv;
    if (fillMethod == FillMethod::Horizontal) {
        // Rect and texture are cut by the same fraction, so the sprite is uncovered rather than
        // squashed. With a quarter of a 200 wide rect filled from the right, x moves by 150 and
        // the width becomes 50.
        float w = r.width * amount, tw = t.width * amount;
        if (fillOrigin == static_cast<int>(OriginHorizontal::Right)) {
            r.x += r.width - w;
            t.x += t.width - tw;
        }
        r.width = w;
        t.width = tw;
    } else {
        float h = r.height * amount, th = t.height * amount;
        if (fillOrigin == static_cast<int>(OriginVertical::Top)) {
            r.y += r.height - h;
            t.y += t.height - th;
        }
        r.height = h;
        t.height = th;
    }
    ctx.AddRect(r, t, c, _sprite.texture);
}

void Image::PopulateRadial(const UiDrawContext& ctx, Color c, const Rect& uv) const {
    // The sweep is cut at the edge midpoints into at most four quads, each fanned from the
    // centre: centre, start edge point, the corner once the sweep passes it, end point.
    static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // Bottom, Right, Top, Left
    // The origin indexes kStart, so a value outside 0 to 3 must be clamped first.
    int origin = std::clamp(fillOrigin, 0, 3);
    float dir = fillClockwise ? -1.0f : 1.0f;
    float sweep = Mathf::Clamp01(fillAmount) * 360.0f;
    const Rect& r = ctx.rect;
    // Maps the square [-1, 1] onto the rect, and the next line does the same for the texture. The
    // square's corners land on the rect's corners whatever its proportions.
    auto toLocal = [&](Vec2 p) { return Vec2{r.x + (p.x + 1) * 0.5f * r.width, r.y + (p.y + 1) * 0.5f * r.height}; };
    auto toUv = [&](Vec2 p) { return Vec2{uv.x + (p.x + 1) * 0.5f * uv.width, uv.y + (p.y + 1) * 0.5f * uv.height}; };
    for (int k = 0; k < 4; ++k) {
        float from = 90.0f * static_cast<float>(k);
        // The small tolerance avoids a sliver quad when the sweep ends on a quarter. A fill of 0.3
        // sweeps 108 degrees: one part of 90, one of 18, then the loop stops.
        if (from >= sweep - 1e-4f) break;
        float part = std::min(90.0f, sweep - from);
        float alpha = kStart[origin] + dir * from;
        Vec2 a = OnSquare(alpha);
        Vec2 e = OnSquare(alpha + dir * part);
        // Each part starts at an edge midpoint, so the corner is 45 degrees further on. A shorter
        // part repeats its end point there and the quad collapses to a triangle.
        Vec2 corner = part > 45.0f ? OnSquare(alpha + dir * 45.0f) : e;
        Vec2 pts[4] = {{0, 0}, a, corner, e};
        if (fillClockwise) pts[1] = e, pts[3] = a;  // keep counter-clockwise winding
        Vec2 local[4], uvs[4];
        for (int i = 0; i < 4; ++i) {
            local[i] = toLocal(pts[i]);
            uvs[i] = toUv(pts[i]);
        }
        ctx.AddQuad(local, uvs, c, _sprite.texture);
    }
}

}  // namespace df
