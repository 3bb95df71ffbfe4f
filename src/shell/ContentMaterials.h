#pragma once

#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace df {

/// A toon-shaded material for a model that is not a ball: its light and shadow colours sit on
/// the material itself, as the ball shader reads them.
MaterialPtr ToonMaterial(Color light, Color shadow, float curvature = 0.5f, float specular = 0.25f, bool doubleSided = false);
/// A flat, unlit colour drawn from both sides.
MaterialPtr FlatMaterial(Color color, BlendMode blend = BlendMode::Opaque);

}  // namespace df
