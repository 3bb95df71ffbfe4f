/*
 * Draws rounded white cards with a soft shadow into small textures and wraps them as nine-slice
 * sprites. RoundedPanel fixes the size and borders at once but leaves the pixels to a callback,
 * which shades each one by its distance from the card and the shadow. Builtin keeps one finished
 * sprite per known name.
 */
#include "platform/ui/UiShapes.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace df {

namespace {

/// Signed distance from p to a rounded rectangle centred at c with half size h, corner r.
float RoundedRectDistance(Vec2 p, Vec2 c, Vec2 h, float r) {
    // The box is shrunk by r and the distance to it reduced by r, which rounds the corners. With h
    // = {50, 30} and r = 10, a point 50 right of the centre has q = {10, -20} and distance 10 + 0
    // - 10 = 0, on the edge.
    Vec2 q{std::fabs(p.x - c.x) - (h.x - r), std::fabs(p.y - c.y) - (h.y - r)};
    Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float SmoothStep(float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

float UiShapes::Margin(const RoundedPanelStyle& style) {
    return style.shadow.a > 0.0f ? std::ceil(style.shadowBlur + 2.0f) : 1.0f;
}

Sprite UiShapes::RoundedPanel(const RoundedPanelStyle& style) {
    float r = std::max(1.0f, style.radius);
    float margin = Margin(style);
    float bottom = margin + (style.shadow.a > 0.0f ? std::ceil(style.shadowOffset) : 0.0f);
    // The card's straight middle is a few pixels; nine-slicing stretches it to any size.
    constexpr float kMiddle = 4.0f;
    // For radius 44, blur 10, offset 6 and a visible shadow, margin is 12 and bottom 18, giving
    // 116 by 122 pixels.
    int w = static_cast<int>(2 * (margin + r) + kMiddle);
    int h = static_cast<int>(margin + bottom + 2 * r + kMiddle);
    // Drawn when first read: a headless play lays panels out but never draws them.
    auto texture = Texture::Lazy(w, h, [=] {
        // The lambda holds its own copy of style, because it may run after the caller's object is
        // gone.
        auto pixels = std::make_shared<Texture>(w, h);
        Vec2 cardCentre{static_cast<float>(w) * 0.5f, bottom + r + kMiddle * 0.5f};
        Vec2 half{static_cast<float>(w) * 0.5f - margin, r + kMiddle * 0.5f};
        Vec2 shadowCentre{cardCentre.x, cardCentre.y - style.shadowOffset};
        float blur = std::max(1.0f, style.shadowBlur);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                // Coverage falls from 1 to 0 over one pixel across the edge, which smooths it.
                float fill = std::clamp(0.5f - RoundedRectDistance(p, cardCentre, half, r), 0.0f, 1.0f);
                float shade = 0.0f;
                if (style.shadow.a > 0.0f)
                    shade = style.shadow.a *
                            (1.0f - SmoothStep(-blur * 0.5f, blur, RoundedRectDistance(p, shadowCentre, half, r)));
                // Composites the white card over the shadow.
                float a = fill + shade * (1.0f - fill);
                Color c{1, 1, 1, a};
                if (a > 0.0f) {
                    // The shadow's share of the final alpha, as the colour is not premultiplied:
                    // fill 0.5 and shade 0.4 give a = 0.7 and s = 0.29.
                    float s = shade * (1.0f - fill) / a;
                    c.r = 1.0f + (style.shadow.r - 1.0f) * s;
                    c.g = 1.0f + (style.shadow.g - 1.0f) * s;
                    c.b = 1.0f + (style.shadow.b - 1.0f) * s;
                }
                pixels->SetPixel(x, y, c);
            }
        pixels->name = "Rounded Panel";
        return pixels;
    });
    texture->name = "Rounded Panel";
    Sprite sprite;
    sprite.texture = texture;
    float side = margin + r + 1.0f;
    // Order is left, bottom, right, top. Each border reaches one pixel into the middle, leaving
    // two pixels to stretch.
    sprite.border = {side, bottom + r + 1.0f, side, margin + r + 1.0f};
    sprite.pixelsPerUnit = 1.0f;
    return sprite;
}

std::optional<Sprite> UiShapes::Builtin(const std::string& name) {
    static std::map<std::string, Sprite> built;
    if (auto it = built.find(name); it != built.end()) return it->second;
    RoundedPanelStyle style;
    // This name keeps the style's default values.
    if (name == "Rounded Panel") {
    } else if (name == "Rounded Button") {
        style = {44.0f, 10.0f, 6.0f, Color::Hex(0x262838, 0.3f)};
    } else if (name == "Rounded Square") {
        style = {32.0f, 10.0f, 6.0f, Color::Hex(0x262838, 0.3f)};
    } else if (name == "Rounded Tile") {
        style = {20.0f, 0.0f, 0.0f, Color::Hex(0x000000, 0.0f)};
    } else {
        return std::nullopt;
    }
    return built[name] = RoundedPanel(style);
}

}  // namespace df
