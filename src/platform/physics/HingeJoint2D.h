#pragma once

#include "platform/physics/Joint2D.h"

namespace df {

/// A pin: the bodies turn freely about the anchor, optionally driven by a motor and held
/// between limits. The joint angle is this body's rotation relative to the connected body
/// since the joint was built, degrees, counter-clockwise positive. On a mirrored object
/// angles, limits and motor speed are mirrored as well.
class HingeJoint2D : public Joint2D {
public:
    bool UseMotor() const { return _useMotor; }
    void SetUseMotor(bool on);
    /// Degrees per second.
    float MotorSpeed() const { return _motorSpeed; }
    void SetMotorSpeed(float degreesPerSecond);
    /// N*m.
    float MaxMotorTorque() const { return _maxMotorTorque; }
    void SetMaxMotorTorque(float torque);
    bool UseLimits() const { return _useLimits; }
    void SetUseLimits(bool on);
    /// Degrees.
    float LowerAngle() const { return _lowerAngle; }
    float UpperAngle() const { return _upperAngle; }
    void SetLimits(float lowerDegrees, float upperDegrees);

    /// Degrees (0 when the joint is not built).
    float JointAngle() const;
    /// Degrees per second.
    float JointSpeed() const;

    static void Describe(FieldList<HingeJoint2D>& f);

protected:
    b2Joint* Create(b2World& world, const Frame& frame) override;

private:
    void Apply();

    bool _useMotor = false;
    float _motorSpeed = 0.0f;
    float _maxMotorTorque = 10000.0f;
    bool _useLimits = false;
    float _lowerAngle = 0.0f;
    float _upperAngle = 359.0f;
};

}  // namespace df
