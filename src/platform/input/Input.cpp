#include "platform/input/Input.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace df {

InputSystem::InputSystem(Scene& scene) : SceneSystem(scene) {}

void InputSystem::Feed(const InputEvent& e) { _queue.push_back(e); }

bool InputSystem::AnyFingerDown() const {
    return std::any_of(_touches.begin(), _touches.end(),
                       [](const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; });
}

void InputSystem::BeforeUpdate() {
    // Fingers that ended last frame are gone; the rest are stationary until they move.
    std::erase_if(_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    _backPressed = false;
    _debugKeyPressed = false;
    if (_shakeElapsed >= 0.0f) _shakeElapsed += GetScene().GetTime().UnscaledDeltaTime();
    // A finger that goes down and up (or up and down again) within one frame must still show
    // each phase for a frame: the rest of its events wait for the next frame. A move right
    // after the down waits too, so a fast flick begins where the finger touched, not where it
    // had got to by the end of the frame.
    std::vector<InputEvent> later;
    std::vector<int> deferred;
    auto isDeferred = [&](int id) { return std::find(deferred.begin(), deferred.end(), id) != deferred.end(); };
    for (const auto& e : _queue) {
        bool fingerEvent = e.kind != InputEvent::Kind::BackKey && e.kind != InputEvent::Kind::Shake &&
                           e.kind != InputEvent::Kind::DebugKey;
        if (fingerEvent && isDeferred(e.fingerId)) {
            later.push_back(e);
            continue;
        }
        auto it = std::find_if(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
        bool endedNow = it != _touches.end() && (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled);
        bool beganNow = it != _touches.end() && it->phase == TouchPhase::Began;
        bool lifting = e.kind == InputEvent::Kind::FingerUp || e.kind == InputEvent::Kind::FingerCancel;
        bool moving = e.kind == InputEvent::Kind::FingerMove;
        if ((lifting && beganNow) || (e.kind == InputEvent::Kind::FingerDown && endedNow) || (moving && endedNow) ||
            (moving && beganNow)) {
            deferred.push_back(e.fingerId);
            later.push_back(e);
            continue;
        }
        switch (e.kind) {
            case InputEvent::Kind::FingerDown:
                if (it == _touches.end()) _touches.push_back({e.fingerId, e.position, {}, TouchPhase::Began, e.world});
                break;
            case InputEvent::Kind::FingerMove:
                if (it != _touches.end()) {
                    it->deltaPosition += e.position - it->position;
                    it->position = e.position;
                    it->world = e.world;
                    if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                }
                break;
            case InputEvent::Kind::FingerUp:
            case InputEvent::Kind::FingerCancel:
                if (it != _touches.end()) {
                    it->deltaPosition += e.position - it->position;
                    it->position = e.position;
                    it->world = e.world;
                    it->phase = e.kind == InputEvent::Kind::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
                }
                break;
            case InputEvent::Kind::BackKey: _backPressed = true; break;
            case InputEvent::Kind::DebugKey: _debugKeyPressed = true; break;
            case InputEvent::Kind::Shake:
                _shakeElapsed = 0.0f;
                break;
        }
    }
    _queue = std::move(later);
    _acceleration = _shakeElapsed >= 0.0f ? ShakeReading(_shakeElapsed) : RestingAcceleration;
    if (_shakeElapsed > ShakeSeconds) _shakeElapsed = -1.0f;
}

Vec3 InputSystem::ShakeReading(float seconds) {
    if (seconds < 0.0f || seconds >= ShakeSeconds) return RestingAcceleration;
    float side = seconds < 0.5f * ShakeSeconds ? ShakeStrength : -ShakeStrength;
    return RestingAcceleration + Vec3{side, 0, 0};
}

}  // namespace df
