#pragma once

#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/SceneSystem.h"

namespace df {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger this frame. Positions are screen pixels, origin bottom-left, y up.
struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    /// Where a replayed touch lies on the level plane; set only by recordings.
    std::optional<Vec2> world;
};

/// A raw input event from a backend (SDL) or from a script (headless tests, replays).
struct InputEvent {
    enum class Kind { FingerDown, FingerMove, FingerUp, FingerCancel, BackKey, Shake, DebugKey };
    Kind kind = Kind::FingerDown;
    int fingerId = 0;  // the mouse is finger 0
    Vec2 position;
    /// Replays carry the level-plane point the recording saw, so cuts land exactly there.
    std::optional<Vec2> world;
};

/// The scene's input for the current frame: touches with phases, the back key, the
/// accelerometer. Backends and scripts feed raw events; BeforeUpdate turns them into this
/// frame's touches.
class InputSystem : public SceneSystem {
public:
    explicit InputSystem(Scene& scene);

    /// Queues an event for the next frame.
    void Feed(const InputEvent& e);

    int TouchCount() const { return static_cast<int>(_touches.size()); }
    const Touch& GetTouch(int index) const { return _touches[static_cast<size_t>(index)]; }
    const std::vector<Touch>& Touches() const { return _touches; }
    bool AnyFingerDown() const;
    /// The back key (Escape) went down this frame.
    bool BackPressed() const { return _backPressed; }
    /// The testers' debug key (F12) went down this frame.
    bool DebugKeyPressed() const { return _debugKeyPressed; }
    /// Accelerometer in g. On the desktop a Shake event stands for one shake of the phone: the
    /// reading swings sideways one way and back the other over ShakeSeconds, long enough for a
    /// filtered reading to follow it, as it does on a phone.
    Vec3 Acceleration() const { return _acceleration; }
    static constexpr Vec3 RestingAcceleration{0, -1, 0};
    static constexpr float ShakeSeconds = 0.4f;
    static constexpr float ShakeStrength = 5.0f;  // g sideways
    /// The reading `seconds` after a desktop shake began (at rest once it is over).
    static Vec3 ShakeReading(float seconds);
    /// Screen size in pixels, for code that converts positions.
    Vec2 ScreenSize() const { return _screenSize; }
    void SetScreenSize(Vec2 size) { _screenSize = size; }

    void BeforeUpdate() override;

private:
    std::vector<InputEvent> _queue;
    std::vector<Touch> _touches;
    bool _backPressed = false;
    bool _debugKeyPressed = false;
    Vec3 _acceleration = RestingAcceleration;
    float _shakeElapsed = -1.0f;  // seconds since the current desktop shake began; < 0: none
    Vec2 _screenSize{540, 960};
};

}  // namespace df
