#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace df {

/// Feeds the lit shaders (sand, wall, ball). The first active directional light is the sun;
/// up to four point lights add to it.
class Light : public Component {
public:
    enum class Type { Directional, Point };
    Type type = Type::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    /// Point lights: distance in world units at which the light has faded out.
    float range = 10.0f;
    /// Directional lights shine along the object's forward (+z) axis.
};

}  // namespace df
