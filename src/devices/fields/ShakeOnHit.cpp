/*
 * A landing raises a stored angle, which each frame is shown as a pose and then moved on by a
 * speed that chases its negative. Poses are built from the rest position and rotation saved in
 * Start, so errors do not add up over repeated hits.
 */
#include "devices/fields/ShakeOnHit.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collision2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<ShakeOnHit> kShakeOnHit("ShakeOnHit", &ShakeOnHit::Describe);

void ShakeOnHit::Describe(FieldList<ShakeOnHit>& f) { f("Target", &ShakeOnHit::Target); }

void ShakeOnHit::Start() {
    if (!Target) Target = &GetGameObject();
    initPosition = Target->GetTransform().LocalPosition();
    initRotation = Target->GetTransform().LocalRotation();
}

void ShakeOnHit::Hit(Vec2 incoming) {
    if (incoming.y > 0.0f) return;  // leaving upwards: nothing landed
    // From rest, an incoming y of -20 gives an angle of 2 and a speed of -10. Further hits add up,
    // but only to MaxAngle.
    angle = std::min(angle + std::fabs(incoming.y) / 10.0f, MaxAngle);
    angSpeed = -5.0f * angle;
}

void ShakeOnHit::OnCollisionEnter2D(const Collision2D& collision) {
    // Our contacts report our velocity minus the other's; the landing is the other's.
    Hit(-collision.relativeVelocity);
}

void ShakeOnHit::Update() {
    GameObject* target = Target.Get();
    if (!target) return;
    float dt = GetTime().DeltaTime();
    Transform& t = target->GetTransform();
    // Only positive angles dip the target, by 0.05 units at most; the tilt below follows both
    // signs.
    t.SetLocalPosition(initPosition - Vec3{0, 0.005f * std::max(angle, 0.0f), 0});
    t.SetLocalRotation(initRotation * Quat::AngleAxis(0.2f * angle, {1, 0, 0}));
    angSpeed = Mathf::MoveTowards(angSpeed, -angle, 20.0f * dt);
    if (angle < -8.0f) angle = -8.0f;
    angle += angSpeed * dt;
}

}  // namespace df
