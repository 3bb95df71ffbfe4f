#include "platform/input/Input.h"

#include <algorithm>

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
    _acceleration = {0, -1, 0};
    for (const auto& e : _queue) {
        auto it = std::find_if(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
        switch (e.kind) {
            case InputEvent::Kind::FingerDown:
                if (it == _touches.end()) _touches.push_back({e.fingerId, e.position, {}, TouchPhase::Began});
                break;
            case InputEvent::Kind::FingerMove:
                if (it != _touches.end()) {
                    it->deltaPosition += e.position - it->position;
                    it->position = e.position;
                    if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                }
                break;
            case InputEvent::Kind::FingerUp:
            case InputEvent::Kind::FingerCancel:
                if (it != _touches.end()) {
                    it->deltaPosition += e.position - it->position;
                    it->position = e.position;
                    it->phase = e.kind == InputEvent::Kind::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
                }
                break;
            case InputEvent::Kind::BackKey: _backPressed = true; break;
            case InputEvent::Kind::Shake: _acceleration = {2.5f, 1.5f, 0}; break;
        }
    }
    _queue.clear();
}

}  // namespace df
