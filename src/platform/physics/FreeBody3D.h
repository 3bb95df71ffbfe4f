#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace df {

template <typename T>
class FieldList;

/// A rigid body in 3D without collisions: gravity, drag, impulses and spin, integrated in
/// FixedUpdate straight into the transform. For debris that flies off for a moment.
/// Angular velocity is in degrees per second about each world axis.
class FreeBody3D : public Component {
public:
    Vec3 Velocity() const { return velocity; }
    void SetVelocity(Vec3 v) { velocity = v; }
    Vec3 AngularVelocity() const { return angularVelocity; }
    void SetAngularVelocity(Vec3 degreesPerSecond) { angularVelocity = degreesPerSecond; }

    /// N*s at the centre.
    void AddImpulse(Vec3 impulse);
    /// N*s at a world point; also spins the body as a solid sphere of the given radius would.
    void AddImpulseAtPosition(Vec3 impulse, Vec3 worldPoint);
    /// N*m*s.
    void AddAngularImpulse(Vec3 impulse);
    /// N, applied during the next step.
    void AddForce(Vec3 force);

    static void Describe(FieldList<FreeBody3D>& f);

    /// kg.
    float mass = 1.0f;
    /// Radius of the solid sphere the moment of inertia is taken from, metres.
    float radius = 0.5f;
    bool useGravity = true;
    /// m/s^2.
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    /// Fraction of linear and angular speed lost per second.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    Vec3 velocity;
    Vec3 angularVelocity;

protected:
    void FixedUpdate() override;

private:
    Vec3 _force;
};

}  // namespace df
