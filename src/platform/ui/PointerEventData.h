#pragma once

#include <optional>

#include "platform/core/Math.h"

namespace df {

class GameObject;

/// What a pointer hook receives: one finger's press, move or release. The object pointers are
/// valid only during the call.
struct PointerEventData {
    /// Finger id; the mouse is finger 0.
    int pointerId = 0;
    /// Mouse button (always 0 for touches and the left mouse button).
    int button = 0;
    /// Current position, screen pixels, origin bottom-left.
    Vec2 position;
    /// Movement since the previous event of this finger, screen pixels.
    Vec2 delta;
    /// Where the finger went down.
    Vec2 pressPosition;
    /// The finger's point on the level plane when the touch carries one (replays), so a
    /// handler that works in world units lands exactly where the recording did.
    std::optional<Vec2> world;
    /// The object that received OnPointerDown (nullptr when the press hit nothing).
    GameObject* pointerPress = nullptr;
    /// The object under the finger now (what the raycast hit, before bubbling to a handler).
    GameObject* pointerCurrent = nullptr;
    /// The object receiving the drag, once a drag began.
    GameObject* pointerDrag = nullptr;
    /// A drag began (the finger moved beyond the threshold since the press).
    bool dragging = false;
    /// The press landed on UI rather than on a scene object.
    bool pressOverUi = false;
};

/// Marks a component as a drag receiver: a drag that starts on one of its descendants goes to
/// it (a button inside a scroll view lets the scroll view take the drag).
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
};

}  // namespace df
