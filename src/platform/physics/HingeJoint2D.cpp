/*
 * Drives a Box2D revolute joint from fields kept in degrees. Create builds the joint and Apply
 * pushes limits and motor into it; the setters call Apply too, so they change a live joint without
 * rebuilding it. With no joint they only store, and the next Create picks the values up.
 */
#include "platform/physics/HingeJoint2D.h"

#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<HingeJoint2D> kHingeJoint2D("HingeJoint2D", &HingeJoint2D::Describe);

void HingeJoint2D::Describe(FieldList<HingeJoint2D>& f) {
    DescribeBase(f);
    f("useMotor", &HingeJoint2D::_useMotor)("motorSpeed", &HingeJoint2D::_motorSpeed)(
        "maxMotorTorque", &HingeJoint2D::_maxMotorTorque)("useLimits", &HingeJoint2D::_useLimits)(
        "lowerAngle", &HingeJoint2D::_lowerAngle)("upperAngle", &HingeJoint2D::_upperAngle);
}

b2Joint* HingeJoint2D::Create(b2World& world, const Frame& frame) {
    b2RevoluteJointDef def;
    FillDef(def, frame);
    // Set here already because Apply works on _joint. Apply also needs _mirrored, which TryBuild
    // sets before calling Create.
    _joint = world.CreateJoint(&def);
    Apply();
    return _joint;
}

void HingeJoint2D::Apply() {
    auto* j = static_cast<b2RevoluteJoint*>(_joint);
    if (!j) return;
    // A mirrored hinge turns the other way in the world: its angles and speed flip sign.
    float sign = _mirrored ? -1.0f : 1.0f;
    // Sorted because Box2D requires lower <= upper; the fields keep the order given.
    float lo = std::min(_lowerAngle, _upperAngle) * kDeg2Rad;
    float hi = std::max(_lowerAngle, _upperAngle) * kDeg2Rad;
    // Negating a range swaps its ends: limits 0 to 90 become -90 to 0.
    if (_mirrored) j->SetLimits(-hi, -lo);
    else j->SetLimits(lo, hi);
    j->EnableLimit(_useLimits);
    j->SetMotorSpeed(sign * _motorSpeed * kDeg2Rad);
    j->SetMaxMotorTorque(std::max(0.0f, _maxMotorTorque));
    j->EnableMotor(_useMotor);
    // A sleeping body would not react to the new motor or limits.
    j->GetBodyB()->SetAwake(true);
}

void HingeJoint2D::SetUseMotor(bool on) {
    _useMotor = on;
    Apply();
}

void HingeJoint2D::SetMotorSpeed(float degreesPerSecond) {
    _motorSpeed = degreesPerSecond;
    Apply();
}

void HingeJoint2D::SetMaxMotorTorque(float torque) {
    _maxMotorTorque = torque;
    Apply();
}

void HingeJoint2D::SetUseLimits(bool on) {
    _useLimits = on;
    Apply();
}

void HingeJoint2D::SetLimits(float lowerDegrees, float upperDegrees) {
    _lowerAngle = lowerDegrees;
    _upperAngle = upperDegrees;
    Apply();
}

float HingeJoint2D::JointAngle() const {
    auto* j = static_cast<b2RevoluteJoint*>(_joint);
    if (!j) return 0.0f;
    // Undoes the sign flip of Apply, so readings compare directly with the limits and motor speed
    // as set.
    return (_mirrored ? -1.0f : 1.0f) * j->GetJointAngle() * kRad2Deg;
}

float HingeJoint2D::JointSpeed() const {
    auto* j = static_cast<b2RevoluteJoint*>(_joint);
    if (!j) return 0.0f;
    return (_mirrored ? -1.0f : 1.0f) * j->GetJointSpeed() * kRad2Deg;
}

}  // namespace df
