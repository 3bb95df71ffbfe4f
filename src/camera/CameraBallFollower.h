#pragma once

#include <limits>

#include "balls/BallsManager.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace df {

class Level;

/// The level camera: follows the lowest moving balls down, holds while the finger is down,
/// scrolls on request, shakes, and rushes to the truck at the finish.
class CameraBallFollower : public Component {
public:
    float Speed = 1.5f;
    float SpeedWhileHolding = 0.5f;
    float SmoothTime = 0.5f;
    float SmoothTimeWhileHolding = 0.1f;
    float HoldTimeToStartMoving = 2.0f;
    float StartPointOffsetY = -2.0f;
    float yOffset = -4.0f;
    float shakingTime = 0.0f;
    float levelWidth = 0.0f;
    /// Opening pan of levels that ask for one: seconds the view rests on the truck, then the
    /// glide up to the start, at least OpeningPanTime seconds and at most OpeningPanSpeed
    /// units per second on average, so tall levels are not a blur.
    float OpeningPanHold = 0.6f;
    float OpeningPanTime = 1.2f;
    float OpeningPanSpeed = 16.0f;

    /// Subscribes as soon as the camera wakes, so it hears the first level start.
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void MoveToStart(Level& level);
    void MoveToLastBall(const BallsManager::Registry& balls, float maxY);
    /// Whether a ball at x that keeps the sideways speed vx (units per second) moves the view
    /// as it would standing still: it never comes into the band the view follows, or it keeps
    /// its place in it.
    bool FollowsAsIfStill(float x, float vx) const;
    void MoveToFinger(float fingerX, float fingerY) { Move(fingerX, fingerY); }
    void Move(float x, float y);
    void Scroll(float delta);
    void StopScrolling();
    float GetOffsetFromTarget() const;
    float GetDistanceFromStart() const;
    void SetActive(bool active) { _active = active; }
    bool IsFollowing() const { return _active; }
    void SetTimeToStartMoving(float v) { _timeToStartMoving = v; }
    void SetTimeToStopScrollFocus(float v) { _timeToStopScrollFocus = v; }
    void SetForceToFinish(bool v) { _forceToFinish = v; }
    Vec2 Target() const { return {_targetX, _targetY}; }
    bool OpeningPanRunning() const { return _pan.running; }
    float StartY() const { return _startY; }

    static void Describe(FieldList<CameraBallFollower>& f);

private:
    void OnGameInput(bool inputHitGround);
    void OnLevelStarted();
    void PlaceAtStart(Handle<Level> level);
    bool FingerDown() const;
    /// Balls this far from the middle or farther are left out of the view's aim.
    float FollowedHalfWidth() const { return levelWidth + 4.0f; }
    /// Advances the opening pan; false once it is over (or a finger cut it short).
    bool StepOpeningPan(float dt);

    /// From the truck up to the start; a finger going down ends it where it is.
    struct OpeningPan {
        bool running = false;
        Vec2 from;
        Vec2 to;
        float elapsed = 0.0f;
        float duration = 0.0f;  // of the glide, after the hold
    };

    float _targetX = 0.0f;
    float _targetY = 0.0f;
    float _currentVelocityX = 0.0f;
    float _currentVelocity = 0.0f;
    float _startY = 0.0f;
    float _finishY = 0.0f;
    float _timeToStartMoving = -std::numeric_limits<float>::infinity();
    float _timeToStopScrollFocus = 0.0f;
    bool _positionResetThisFrame = false;
    bool _active = true;
    Vec2 shakeOffset;
    bool _forceToFinish = false;
    float _blockTargetPosChangesDuration = -1.0f;
    bool _subscribed = false;
    OpeningPan _pan;
};

}  // namespace df
