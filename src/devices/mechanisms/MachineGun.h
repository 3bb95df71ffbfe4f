#pragma once

#include <deque>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Ball;
class MachineGunCannon;
class MachineGunFeeder;

/// The ball gun: balls that fall into its feeder are held, then fired one by one out of the
/// cannon, which sweeps back and forth between -50 and 50 degrees and fires 10 % faster at
/// every turn.
class MachineGun : public Component {
public:
    Handle<MachineGunFeeder> feeder;
    Handle<MachineGunCannon> cannon;
    /// Impulse given to a fired ball, N*s.
    float fireForce = 10.0f;
    /// Seconds between shots; shortened at every turn of the sweep.
    float fireInterval = 0.2f;
    /// Degrees either side of straight up where the sweep starts.
    float maxAngle = 50.0f;
    /// Shots the sweep takes from one side to the other.
    int ballsToFullBlast = 10;

    /// Where the sweep turns, whatever maxAngle is, degrees.
    static constexpr float SweepLimit = 50.0f;

    void Start() override;
    void Update() override;

    size_t QueuedBalls() const { return _balls.size(); }
    float TargetAngle() const { return _targetAngle; }
    float Direction() const { return _direction; }

    static void Describe(FieldList<MachineGun>& f);

private:
    void OnBallEnter(Ball& ball);
    void Fire();
    Routine Shot(Handle<Ball> ball);
    void Release(Ball& ball);

    std::deque<Handle<Ball>> _balls;
    float _timeToFire = 0.0f;
    float _targetAngle = 0.0f;
    float _direction = 0.0f;
};

}  // namespace df
