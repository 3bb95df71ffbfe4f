#pragma once

#include <functional>
#include <string>

#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace df {

class GameObject;
class Transform;
class Scene;
class Time;
class Collider2D;
struct Collision2D;
struct PointerEventData;
template <typename T>
class FieldList;

/// Identifies a running routine so that it can be stopped.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

/// Behaviour attached to a game object. Hooks run in the order components were created.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    const Time& GetTime() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Runs fn after the given seconds of game time, unless this component is gone by then.
    RoutineId Invoke(double seconds, std::function<void()> fn);
    /// Starts a routine; it runs at once up to its first wait.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

    /// Registered name of this component's type ("" when it was never registered).
    const std::string& TypeName() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}

    // Physics hooks (delivered after the physics step).
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

    // Pointer hooks (delivered by the pointer system to the object under the pointer).
    virtual void OnPointerDown(const PointerEventData& /*event*/) {}
    virtual void OnPointerUp(const PointerEventData& /*event*/) {}
    virtual void OnPointerClick(const PointerEventData& /*event*/) {}
    virtual void OnBeginDrag(const PointerEventData& /*event*/) {}
    virtual void OnDrag(const PointerEventData& /*event*/) {}
    virtual void OnEndDrag(const PointerEventData& /*event*/) {}
    /// Whether this component takes pointer hits (the raycast asks).
    virtual bool WantsPointerEvents() const { return false; }

    virtual void OnApplicationPause(bool /*paused*/) {}
    /// Called after a template copy has set every field, before Awake.
    virtual void OnAfterDeserialize() {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable did not yet
};

}  // namespace df
