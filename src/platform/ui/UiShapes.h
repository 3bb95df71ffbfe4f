#pragma once

#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Sprite.h"

namespace df {

/// How a rounded panel sprite looks; sizes in canvas units (the 1080-wide reference canvas).
struct RoundedPanelStyle {
    float radius = 56.0f;
    /// Softness of the shadow (its blur radius) and how far it falls below the panel.
    float shadowBlur = 28.0f;
    float shadowOffset = 12.0f;
    /// Shadow colour and strength; the Image's colour tints it with the panel, so a shadow
    /// keeps the panel's hue, deeper.
    Color shadow = Color::Hex(0x3d405b, 0.22f);
};

/// Sprites drawn in code for the friendly UI look: rounded, anti-aliased panels with soft
/// shadows, as nine-slice sprites (white, tinted by the Image's colour). The shadow margin lies
/// inside the sprite, so a panel's visible card is its rect minus Margin() on each side.
class UiShapes {
public:
    static Sprite RoundedPanel(const RoundedPanelStyle& style);
    /// Canvas units between a sprite's rect and its visible card (left, right and top; the
    /// bottom has shadowOffset more).
    static float Margin(const RoundedPanelStyle& style);
    /// The built-in sprites by name: "Rounded Panel" (cards, popups), "Rounded Button",
    /// "Rounded Square" (small square buttons) and "Rounded Tile" (flat, no shadow).
    static std::optional<Sprite> Builtin(const std::string& name);
};

}  // namespace df
