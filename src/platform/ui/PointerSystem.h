#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/PointerEventData.h"

namespace df {

class Component;
class GameObject;

/// Turns the input's touches into pointer events: each frame, per finger, it raycasts the UI
/// (top-most canvas and graphic first), then the world through a pluggable hit tester, and
/// calls OnPointerDown / Up / Click / BeginDrag / Drag / EndDrag on the components that want
/// pointer events (on the hit object or its nearest ancestor that has one). A click is a press
/// and release over the same object without a drag beyond dragThreshold.
class PointerSystem : public SceneSystem {
public:
    /// Given a screen point, and the level-plane point when the touch carries one, the scene
    /// object under it, or nullptr (the physics layer provides it: ColliderHitTester).
    using WorldHitTester = std::function<GameObject*(Vec2 screenPoint, const std::optional<Vec2>& world)>;

    /// Creates the InputSystem first when it does not exist yet, so this system always runs
    /// after the input has been read for the frame.
    explicit PointerSystem(Scene& scene);

    void SetWorldHitTester(WorldHitTester tester) { _worldHitTester = std::move(tester); }
    /// Screen pixels a finger moves from its press before a drag begins.
    float dragThreshold = 10.0f;

    /// Whether the point is over a UI graphic that takes pointer hits.
    bool IsPointerOverUi(Vec2 screenPoint) const;
    /// Over UI, or over a scene object the world hit tester reports.
    bool IsOverAnything(Vec2 screenPoint) const;
    /// The object of the top-most UI graphic hit, or nullptr.
    GameObject* RaycastUi(Vec2 screenPoint) const;
    /// UI first, then the world; overUi tells which answered.
    GameObject* Raycast(Vec2 screenPoint, bool* overUi = nullptr, const std::optional<Vec2>& world = {}) const;

    /// The object that took the press of a finger still down (nullptr: none, or it is gone).
    GameObject* PressedObject(int fingerId) const;
    /// Whether a finger still down was pressed over UI (game input ignores such strokes).
    bool IsPressOverUi(int fingerId) const;
    /// Whether a finger still down is known to this system at all.
    bool IsTracking(int fingerId) const { return Find(fingerId) != nullptr; }
    /// Whether a finger still down was pressed over UI or over a scene object that takes
    /// pointer events, even one its own press has since destroyed (a tapped obstacle): such a
    /// stroke belongs to what it pressed, not to the sand.
    bool IsPressTaken(int fingerId) const;

    void BeforeUpdate() override;

private:
    struct Pointer {
        int fingerId = 0;
        Vec2 pressPosition;
        Vec2 lastPosition;
        Handle<GameObject> hit;    // what the press raycast hit
        Handle<GameObject> press;  // the handler that took the press
        Handle<GameObject> drag;
        std::optional<Vec2> world;  // the touch's level-plane point, when it carries one
        bool dragging = false;
        bool overUi = false;
        bool taken = false;  // the press hit UI or a pointer target
    };

    void Press(const Touch& t);
    void Move(Pointer& p, const Touch& t);
    void Release(Pointer& p, const Touch& t, bool canceled);
    PointerEventData MakeData(const Pointer& p, Vec2 position, Vec2 delta) const;
    static GameObject* HandlerOf(GameObject* hit);
    static GameObject* DragHandlerOf(GameObject* hit);
    static void Send(GameObject* target, void (Component::*hook)(const PointerEventData&), const PointerEventData& data);
    Pointer* Find(int fingerId);
    const Pointer* Find(int fingerId) const;

    std::vector<Pointer> _pointers;
    std::vector<Touch> _touches;  // this frame's touches, copied so handlers may change the input
    WorldHitTester _worldHitTester;
};

}  // namespace df
