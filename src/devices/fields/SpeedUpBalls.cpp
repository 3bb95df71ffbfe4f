/*
 * Pushes a body for as long as the trigger reports it, with the same force wherever it is inside;
 * a collider with no attached body is ignored.
 */
#include "devices/fields/SpeedUpBalls.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<SpeedUpBalls> kSpeedUpBalls("SpeedUpBalls", &SpeedUpBalls::Describe);

void SpeedUpBalls::Describe(FieldList<SpeedUpBalls>& f) { f("Power", &SpeedUpBalls::Power); }

void SpeedUpBalls::OnTriggerStay2D(Collider2D& other) {
    Rigidbody2D* rb = other.AttachedRigidbody();
    if (!rb) return;
    Vec3 up = GetTransform().Up();
    rb->AddForce(Vec2{-up.x, -up.y} * Power);
}

}  // namespace df
