#pragma once

#include "platform/scene/SceneSystem.h"

namespace df {

/// Joins audio to a scene's frame: moves the main mixer's snapshot blends on with unscaled time.
/// Made by the first AudioSource of a scene; one scene at a time should own the mixer.
class AudioSystem : public SceneSystem {
public:
    explicit AudioSystem(Scene& scene) : SceneSystem(scene) {}
    void AfterLateUpdate() override;
};

}  // namespace df
