#pragma once

#include "platform/core/Math.h"
#include "platform/scene/SceneSystem.h"

namespace df {

/// Bright-pass, blur and add over the screen cameras' image.
struct BloomSettings {
    bool enabled = false;
    /// Brightness above which a pixel glows (linear, 1 = white).
    float threshold = 0.8f;
    /// Strength of the added glow.
    float intensity = 1.0f;
    /// Blur passes at half resolution; more is wider.
    int iterations = 4;
};

/// Per-scene rendering options: ambient light and post-processing.
/// `scene.GetSystem<RenderSettings>().bloom.enabled = true;`
class RenderSettings : public SceneSystem {
public:
    explicit RenderSettings(Scene& scene) : SceneSystem(scene) {}
    Color ambientLight = {0.45f, 0.45f, 0.5f, 1.0f};
    BloomSettings bloom;
};

}  // namespace df
