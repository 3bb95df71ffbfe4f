#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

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

/// The physics hooks, one bit each. The world hands an event only to objects with a component
/// that listens for its kind, so most touching pairs (a ball resting on sand) cost nothing.
struct ContactHook {
    static constexpr uint8_t TriggerEnter = 1 << 0;
    static constexpr uint8_t TriggerStay = 1 << 1;
    static constexpr uint8_t TriggerExit = 1 << 2;
    static constexpr uint8_t CollisionEnter = 1 << 3;
    static constexpr uint8_t CollisionStay = 1 << 4;
    static constexpr uint8_t CollisionExit = 1 << 5;
    static constexpr uint8_t All = 0x3f;
};

/// The per-frame hooks, one bit each. A scene calls a hook only on components whose type
/// overrides it, so the many that never do (labels, colliders, meshes) cost nothing a frame.
struct FrameHook {
    static constexpr uint8_t FixedUpdate = 1 << 0;
    static constexpr uint8_t Update = 1 << 1;
    static constexpr uint8_t LateUpdate = 1 << 2;
    static constexpr uint8_t All = 0x7;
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

    /// The physics hooks this component receives (ContactHook bits): those its type overrides,
    /// unless it asked for others with ListenForContactHooks.
    uint8_t ContactHooks() const { return _contactHooks; }
    /// The physics hooks a component type overrides. A hook the check cannot see (declared
    /// private, or overloaded) counts as overridden, so nothing is ever withheld by mistake.
    template <typename T>
    static constexpr uint8_t ContactHooksOf();
    /// The per-frame hooks (FrameHook bits) a component type overrides, seen as ContactHooksOf
    /// sees them.
    template <typename T>
    static constexpr uint8_t FrameHooksOf();

protected:
    /// Asks for exactly these physics hooks (ContactHook bits), for a component whose interest
    /// is decided at run time rather than by which hooks its type overrides.
    void ListenForContactHooks(uint8_t hooks);

private:
    friend class GameObject;
    friend class Scene;
    template <typename T>
    friend class ComponentRegistration;
    uint8_t _contactHooks = ContactHook::All;
    uint8_t _frameHooks = FrameHook::All;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable did not yet
};

namespace detail {
// True when T's hook is still the empty one of Component (it names Component's member).
template <typename T>
constexpr bool KeepsTriggerEnter =
    requires { requires std::is_same_v<decltype(&T::OnTriggerEnter2D), void (Component::*)(Collider2D&)>; };
template <typename T>
constexpr bool KeepsTriggerStay =
    requires { requires std::is_same_v<decltype(&T::OnTriggerStay2D), void (Component::*)(Collider2D&)>; };
template <typename T>
constexpr bool KeepsTriggerExit =
    requires { requires std::is_same_v<decltype(&T::OnTriggerExit2D), void (Component::*)(Collider2D&)>; };
template <typename T>
constexpr bool KeepsCollisionEnter = requires {
    requires std::is_same_v<decltype(&T::OnCollisionEnter2D), void (Component::*)(const Collision2D&)>;
};
template <typename T>
constexpr bool KeepsCollisionStay = requires {
    requires std::is_same_v<decltype(&T::OnCollisionStay2D), void (Component::*)(const Collision2D&)>;
};
template <typename T>
constexpr bool KeepsCollisionExit = requires {
    requires std::is_same_v<decltype(&T::OnCollisionExit2D), void (Component::*)(const Collision2D&)>;
};
template <typename T>
constexpr bool KeepsFixedUpdate = requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; };
template <typename T>
constexpr bool KeepsUpdate = requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; };
template <typename T>
constexpr bool KeepsLateUpdate = requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; };
}  // namespace detail

template <typename T>
constexpr uint8_t Component::ContactHooksOf() {
    uint8_t m = 0;
    if (!detail::KeepsTriggerEnter<T>) m |= ContactHook::TriggerEnter;
    if (!detail::KeepsTriggerStay<T>) m |= ContactHook::TriggerStay;
    if (!detail::KeepsTriggerExit<T>) m |= ContactHook::TriggerExit;
    if (!detail::KeepsCollisionEnter<T>) m |= ContactHook::CollisionEnter;
    if (!detail::KeepsCollisionStay<T>) m |= ContactHook::CollisionStay;
    if (!detail::KeepsCollisionExit<T>) m |= ContactHook::CollisionExit;
    return m;
}

template <typename T>
constexpr uint8_t Component::FrameHooksOf() {
    uint8_t m = 0;
    if (!detail::KeepsFixedUpdate<T>) m |= FrameHook::FixedUpdate;
    if (!detail::KeepsUpdate<T>) m |= FrameHook::Update;
    if (!detail::KeepsLateUpdate<T>) m |= FrameHook::LateUpdate;
    return m;
}

}  // namespace df
