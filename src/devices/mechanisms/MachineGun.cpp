/*
 * Queues the balls reported by the feeder and fires them in order of arrival. OnBallEnter
 * deactivates a ball and queues it; Update runs the clock and calls Fire, which starts the Shot
 * routine and moves the aim on; Shot animates the cannon and hands the ball to Release, which puts
 * it back into play. Balls are held by handle, so one destroyed while queued or mid-shot is passed
 * over.
 */
#include "devices/mechanisms/MachineGun.h"

#include <algorithm>
#include <cmath>

#include "balls/Ball.h"
#include "devices/mechanisms/MachineGunCannon.h"
#include "devices/mechanisms/MachineGunFeeder.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<MachineGun> kGun("MachineGun", &MachineGun::Describe);

void MachineGun::Describe(FieldList<MachineGun>& f) {
    f("feeder", &MachineGun::feeder)("cannon", &MachineGun::cannon)("fireForce", &MachineGun::fireForce);
    f("fireInterval", &MachineGun::fireInterval)("maxAngle", &MachineGun::maxAngle)(
        "ballsToFullBlast", &MachineGun::ballsToFullBlast);
}

void MachineGun::Start() {
    _balls.clear();
    _timeToFire = fireInterval;
    _targetAngle = -maxAngle;
    // With the defaults, 2 * 50 / 10 gives 10 degrees a shot; a count of zero or less leaves the
    // aim still.
    _direction = ballsToFullBlast > 0 ? 2.0f * maxAngle / static_cast<float>(ballsToFullBlast) : 0.0f;
    // Angle and step change sign together, so the sweep heads inwards from whichever side it
    // starts on.
    if (GetScene().GetRandom().Value() < 0.5f) {
        _targetAngle = -_targetAngle;
        _direction = -_direction;
    }
    if (MachineGunFeeder* f = feeder.Get()) f->onBallEnter.Add(this, &MachineGun::OnBallEnter);
    if (MachineGunCannon* c = cannon.Get()) c->GetTransform().SetLocalRotation(Quat::AngleAxis(_targetAngle, {0, 0, 1}));
}

void MachineGun::OnBallEnter(Ball& ball) {
    // A ball reported again while it waits keeps its one place in the queue.
    for (const auto& queued : _balls)
        if (queued.Get() == &ball) return;
    ball.GetGameObject().SetActive(false);
    _balls.emplace_back(&ball);
}

void MachineGun::Update() {
    const float dt = GetTime().DeltaTime();
    if (MachineGunCannon* c = cannon.Get()) {
        Transform& t = c->GetTransform();
        t.SetLocalRotation(Quat::Slerp(t.LocalRotation(), Quat::AngleAxis(_targetAngle, {0, 0, 1}), 5.0f * dt));
    }
    _timeToFire -= dt;
    // Balls destroyed while they waited are dropped; an empty queue lets the clock run on, so
    // the next ball fed after a pause fires at once.
    while (!_balls.empty() && !_balls.front()) _balls.pop_front();
    if (_timeToFire < 0.0f && !_balls.empty()) {
        Fire();
        _timeToFire = fireInterval;
    }
}

void MachineGun::Fire() {
    Handle<Ball> ball = _balls.front();
    _balls.pop_front();
    StartRoutine(Shot(ball));
    // From 50 with a step of 10, the next aim of 60 is past the limit, so the step becomes -10 and
    // the aim 40. The first turn also cuts an interval of 0.2 to 0.18.
    float a = _targetAngle + _direction;
    if (std::fabs(a) > SweepLimit) {
        _direction = -_direction;
        fireInterval *= 0.9f;
        a = _targetAngle + _direction;
    }
    _targetAngle = a;
}

Routine MachineGun::Shot(Handle<Ball> ball) {
    // The cannon swells sideways and squashes while the ball is pushed through, and the ball
    // leaves at the height of the swell.
    float i = 0.0f;
    bool fired = false;
    while (i < 1.0f) {
        if (MachineGunCannon* c = cannon.Get()) {
            // q is 0 at both ends of the shot and peaks at 1 when i is 0.5, where the scale is 1.3
            // by 0.8.
            float q = 1.0f - (2.0f * i - 1.0f) * (2.0f * i - 1.0f);
            c->GetTransform().SetLocalScale({1.0f + 0.3f * q, 1.0f - 0.2f * q, 1.0f});
        }
        if (!fired && i > 0.5f) {
            fired = true;
            if (Ball* b = ball.Get()) Release(*b);
        }
        co_await Wait::Frame();
        // Progress is measured against fireInterval, so the animation quickens with the gun; the
        // floor keeps the divisor above zero.
        i += GetTime().DeltaTime() / std::max(fireInterval, 1e-3f);
    }
    if (MachineGunCannon* c = cannon.Get()) c->GetTransform().SetLocalScale({1, 1, 1});
    // A long frame can carry i from 0.5 or less straight past 1 and end the loop unfired; the ball
    // is let out here instead.
    if (!fired)
        if (Ball* b = ball.Get()) Release(*b);
}

void MachineGun::Release(Ball& ball) {
    MachineGunCannon* c = cannon.Get();
    Transform& t = ball.GetTransform();
    // Placed while still inactive, so that the ball reappears at the mouth and not in the feeder;
    // its own z is kept.
    if (c) {
        Vec3 mouth = c->BarrelPosition();
        t.SetPosition({mouth.x, mouth.y, t.Position().z});
    }
    ball.GetGameObject().SetActive(true);
    if (Rigidbody2D* rb = ball.Rigidbody()) {
        // It fell in at speed; only the shot may move it now.
        rb->SetVelocity({});
        rb->SetAngularVelocity(0.0f);
        // The direction is read from the cannon as it stands now, which can lag behind
        // _targetAngle because Update eases it there.
        if (c) rb->AddImpulse(c->BarrelVector().xy() * fireForce);
    }
}

}  // namespace df
