#pragma once

#include <optional>
#include <string>

#include "platform/ui/Sprite.h"

namespace df {

/// The UI's icons: SVG files in assets/Icons, rasterised by librsvg on first use into one
/// atlas texture (white shapes, tinted by the Image's colour). A sprite is named by its
/// resource path: "Icons/restart" is assets/Icons/restart.svg.
class IconAtlas {
public:
    /// Pixels per icon cell; icons are drawn at most this size without blurring.
    static constexpr int kCell = 128;

    /// The icon's sprite; nullopt for a name outside "Icons/" or an icon that does not exist
    /// or cannot be read (logged once).
    static std::optional<Sprite> Find(const std::string& name);
    /// Forgets the atlas so the next Find reads the folder again (tests, a changed content root).
    static void Reset();
};

}  // namespace df
