#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Ball;
class CircleCollider2D;

/// A ball pocket: a circle of inactive balls sunk in the sand, released by an active ball.
class HoleWithBalls : public Component {
public:
    float WaveSpeed = 1.5f;
    bool forceFloating = false;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    static void Describe(FieldList<HoleWithBalls>& f);

    const std::vector<Handle<Ball>>& BallsInHole() const { return _ballsInHole; }

private:
    std::vector<Handle<Ball>> _ballsInHole;
    float _timeSinceBallActivation = 0.0f;
    Vec2 _ballActivationPosition;
    Handle<Ball> _activatedBall;
    bool _waveStarted = false;
};

/// Authoring aid that lays balls along a line; in the running game it switches itself off.
class PathWithBalls : public Component {
public:
    float Distance = 0.5f;
    void Start() override;
    static void Describe(FieldList<PathWithBalls>& f);
};

}  // namespace df
