/*
 * Integrates a body's motion without a physics engine. Impulses change the velocities at once,
 * while forces add up in _force until FixedUpdate spends them, applies drag and moves the
 * transform.
 */
#include "platform/physics/FreeBody3D.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<FreeBody3D> kFreeBody3D("FreeBody3D", &FreeBody3D::Describe);

void FreeBody3D::Describe(FieldList<FreeBody3D>& f) {
    f("mass", &FreeBody3D::mass)("radius", &FreeBody3D::radius)("useGravity", &FreeBody3D::useGravity)(
        "gravity", &FreeBody3D::gravity)("drag", &FreeBody3D::drag)("angularDrag", &FreeBody3D::angularDrag)(
        "velocity", &FreeBody3D::velocity)("angularVelocity", &FreeBody3D::angularVelocity);
}

void FreeBody3D::AddImpulse(Vec3 impulse) { velocity += impulse * (1.0f / std::max(mass, 1e-4f)); }

void FreeBody3D::AddAngularImpulse(Vec3 impulse) {
    // Solid sphere: I = 2/5 m r^2 about any axis.
    float inertia = std::max(0.4f * mass * radius * radius, 1e-6f);
    // Mass 1 and radius 0.5 give inertia 0.1, so an impulse of 0.1 adds 1 rad/s, stored as about
    // 57.3 degrees per second.
    angularVelocity += impulse * (kRad2Deg / inertia);
}

void FreeBody3D::AddImpulseAtPosition(Vec3 impulse, Vec3 worldPoint) {
    AddImpulse(impulse);
    AddAngularImpulse(Vec3::Cross(worldPoint - GetTransform().Position(), impulse));
}

void FreeBody3D::AddForce(Vec3 force) { _force += force; }

void FreeBody3D::FixedUpdate() {
    float dt = GetTime().FixedDeltaTime();
    Vec3 accel = _force * (1.0f / std::max(mass, 1e-4f));
    if (useGravity) accel += gravity;
    // Cleared each step, so a lasting push needs AddForce before every step.
    _force = {};
    velocity += accel * dt;
    // With drag 2 and dt 0.02 the factor is 0.96; the clamp stops large drag from reversing the
    // motion.
    velocity *= std::max(0.0f, 1.0f - drag * dt);
    angularVelocity *= std::max(0.0f, 1.0f - angularDrag * dt);
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + velocity * dt);
    float speed = angularVelocity.Length();
    // The threshold avoids dividing by a zero length. Multiplying on the left turns about world
    // axes.
    if (speed > 1e-4f) t.SetRotation((Quat::AngleAxis(speed * dt, angularVelocity / speed) * t.Rotation()).Normalized());
}

}  // namespace df
