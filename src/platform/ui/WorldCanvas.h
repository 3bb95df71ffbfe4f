#pragma once

#include "platform/core/Math.h"

namespace df {

class Canvas;
class Label;
class GameObject;
class Scene;

/// The canvas of labels that float over the level (the counter above the truck), projected
/// through the main camera.
class WorldCanvas {
public:
    /// The scene's world-label canvas, created on first use.
    static Canvas& Get(Scene& scene);
    /// A label that follows `target` (plus a world offset), on the world-label canvas.
    static Label* CreateLabel(Scene& scene, GameObject& target, Vec3 worldOffset, int fontSize, Color color);
};

}  // namespace df
