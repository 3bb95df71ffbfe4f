/*
 * Turns ball contacts reported by eventsListener into a timed swing. OnContact starts two timers,
 * and FixedUpdate runs them down one after the other: the first holds the target at minAngle, the
 * second holds it at maxAngle and blocks a new kick until it is spent. The angle moves towards its
 * target in capped steps.
 */
#include "devices/mechanisms/Flipper.h"

#include "balls/Ball.h"
#include "devices/mechanisms/CollisionEventsListener.h"
#include "platform/core/Math.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<Flipper> kFlipper("Flipper", &Flipper::Describe);

void Flipper::Describe(FieldList<Flipper>& f) {
    f("maxAngle", &Flipper::maxAngle)("minAngle", &Flipper::minAngle)("eventsListener", &Flipper::eventsListener);
}

void Flipper::Start() {
    _rotationOffset = 0.0f;
    _rigidbody = GetGameObject().GetComponent<Rigidbody2D>();
    if (CollisionEventsListener* listener = eventsListener.Get()) {
        // The end of a contact counts too, so a ball still lying on the paddle after the return
        // can start a kick as it leaves.
        listener->OnEnter.Add(this, &Flipper::OnContact);
        listener->OnExit.Add(this, &Flipper::OnContact);
    }
    // On a mirrored flipper the default angles 0 and 30 become 0 and -30.
    if (GetTransform().LossyScale().x < 0.0f) {
        maxAngle = -maxAngle;
        minAngle = -minAngle;
    }
}

void Flipper::OnContact(const Collision2D& collision) {
    Rigidbody2D* body = collision.rigidbody;
    if (!body || !body->GetGameObject().GetComponent<Ball>()) return;
    if (_activeDuration > 0.0f) {
        Vec2 v = body->Velocity();
        if (v.Length() > MaxBallSpeed) body->SetVelocity(v.Normalized() * MaxBallSpeed);
    }
    if (_deactivationDuration <= 0.0f) {
        _activeDuration = KickSeconds;
        _deactivationDuration = KickSeconds;
    }
}

void Flipper::FixedUpdate() {
    float dt = GetTime().DeltaTime();
    float target;
    if (_activeDuration > 0.0f) {
        target = minAngle;
        _activeDuration -= dt;
    } else {
        target = maxAngle;
        if (_deactivationDuration > 0.0f) _deactivationDuration -= dt;
    }
    // At 10 degrees a step, the swing from 0 to 30 takes three physics steps.
    _rotationOffset = Mathf::MoveTowards(_rotationOffset, target, StepDegrees);
    if (Rigidbody2D* body = _rigidbody.Get()) body->MoveRotation(_rotationOffset);
    else GetTransform().SetEulerAngles({0, 0, _rotationOffset});
}

}  // namespace df
