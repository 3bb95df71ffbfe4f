#pragma once

namespace df {

class Scene;

/// A service that lives with a scene and joins its frame (physics, input, rendering, audio).
/// Systems are called in the order they were created.
class SceneSystem {
public:
    explicit SceneSystem(Scene& scene) : _scene(scene) {}
    virtual ~SceneSystem() = default;
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;

    Scene& GetScene() const { return _scene; }

    /// Before the components' FixedUpdate of each physics step.
    virtual void BeforeFixedUpdate() {}
    /// After the components' FixedUpdate: the step itself, then its event delivery.
    virtual void FixedStep(float /*dt*/) {}
    /// Once per frame before Update (input is read here).
    virtual void BeforeUpdate() {}
    /// Once per frame after LateUpdate.
    virtual void AfterLateUpdate() {}
    /// After the frame's destroy queue was processed.
    virtual void EndFrame() {}

private:
    Scene& _scene;
};

}  // namespace df
