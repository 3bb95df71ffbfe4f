/*
 * Puts a Box2D body behind settings that can be changed before or after that body exists. Setters
 * store the value and, when _body is set, pass it on; the velocity and pose getters prefer the
 * live body and otherwise use the stored value or the transform. Enabling registers the component
 * with the scene's PhysicsWorld, and disabling or destroying it removes it. Changes that touch
 * mass end in UpdateMass, which puts the requested mass back over the one Box2D derives from the
 * fixtures.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<Rigidbody2D> kRigidbody2D("Rigidbody2D", &Rigidbody2D::Describe);

void Rigidbody2D::Describe(FieldList<Rigidbody2D>& f) {
    f("bodyType", &Rigidbody2D::_bodyType)("mass", &Rigidbody2D::_mass)("useAutoMass", &Rigidbody2D::_useAutoMass)(
        "linearDrag", &Rigidbody2D::_linearDrag)("angularDrag", &Rigidbody2D::_angularDrag)(
        "gravityScale", &Rigidbody2D::_gravityScale)("simulated", &Rigidbody2D::_simulated)(
        "continuousCollision", &Rigidbody2D::_continuous)("freezeRotation", &Rigidbody2D::_freezeRotation)(
        "velocity", &Rigidbody2D::_velocity)("angularVelocity", &Rigidbody2D::_angularVelocity);
}

Rigidbody2D::~Rigidbody2D() {
    if (_world) _world->RemoveBody(*this);
}

void Rigidbody2D::OnEnable() { GetScene().GetSystem<PhysicsWorld>().AddBody(*this); }

void Rigidbody2D::OnDisable() {
    if (_world) _world->RemoveBody(*this);
}

void Rigidbody2D::UpdateMass() {
    if (!_body || _bodyType != RigidbodyType2D::Dynamic) return;
    _body->ResetMassData();
    if (_useAutoMass) return;
    b2MassData md;
    _body->GetMassData(&md);
    // Describe binds _mass directly, so a loaded value has not been through the floor in SetMass.
    float mass = std::max(_mass, 1e-4f);
    if (md.mass > 0.0f) {
        // Same shape distribution, scaled to the requested mass. Box2D's I is about the origin.
        md.I *= mass / md.mass;
    } else {
        // There is no distribution to scale, and with zero inertia Box2D does not turn the body
        // under torque.
        md.I = 0.0f;
    }
    md.mass = mass;
    _body->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == _bodyType) return;
    _bodyType = type;
    if (!_body) return;
    _body->SetType(type == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                   : type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                        : b2_staticBody);
    // Polygons are outlines on static and kinematic bodies and solid pieces on dynamic ones.
    std::vector<Collider2D*> attached = _colliders;
    // Looping over a copy keeps the iteration valid if Refresh changes _colliders.
    for (Collider2D* c : attached) c->Refresh();
    // Has to follow the refresh, because the mass is computed from the fixtures present at this
    // moment.
    UpdateMass();
}

// With auto mass on but no body yet, this still returns the stored _mass.
float Rigidbody2D::Mass() const {
    if (_body && _useAutoMass) return _body->GetMass();
    return _mass;
}

void Rigidbody2D::SetMass(float kg) {
    _mass = std::max(kg, 1e-4f);
    UpdateMass();
}

void Rigidbody2D::SetUseAutoMass(bool on) {
    if (on == _useAutoMass) return;
    _useAutoMass = on;
    std::vector<Collider2D*> attached = _colliders;
    for (Collider2D* c : attached) c->Refresh();
    UpdateMass();
}

void Rigidbody2D::SetLinearDrag(float drag) {
    _linearDrag = std::max(0.0f, drag);
    if (_body) _body->SetLinearDamping(_linearDrag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    _angularDrag = std::max(0.0f, drag);
    if (_body) _body->SetAngularDamping(_angularDrag);
}

void Rigidbody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    if (_body) {
        _body->SetGravityScale(scale);
        // Box2D does not wake a body for a new gravity scale, so a sleeping one would stay where
        // it hangs.
        _body->SetAwake(true);
    }
}

void Rigidbody2D::SetSimulated(bool on) {
    _simulated = on;
    if (_body) _body->SetEnabled(on);
}

void Rigidbody2D::SetContinuousCollision(bool on) {
    _continuous = on;
    if (_body) _body->SetBullet(on);
}

void Rigidbody2D::SetFreezeRotation(bool on) {
    _freezeRotation = on;
    if (_body) {
        _body->SetFixedRotation(on);
        // SetFixedRotation makes Box2D recompute the mass from the fixtures, which would otherwise
        // replace the requested one.
        UpdateMass();
    }
}

Vec2 Rigidbody2D::Velocity() const { return _body ? FromB2(_body->GetLinearVelocity()) : _velocity; }

void Rigidbody2D::SetVelocity(Vec2 v) {
    _velocity = v;
    if (_body) {
        _body->SetLinearVelocity(ToB2(v));
        // Setting zero does not wake a sleeping body.
        if (v != Vec2{}) _body->SetAwake(true);
    }
}

float Rigidbody2D::AngularVelocity() const {
    return _body ? _body->GetAngularVelocity() * kRad2Deg : _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    _angularVelocity = degreesPerSecond;
    if (_body) {
        // Box2D works in radians: 180 degrees per second is passed as about 3.14.
        _body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
        if (degreesPerSecond != 0.0f) _body->SetAwake(true);
    }
}

Vec2 Rigidbody2D::Position() const {
    return _body ? FromB2(_body->GetPosition()) : GetTransform().Position().xy();
}

float Rigidbody2D::Rotation() const { return (_body ? _body->GetAngle() : PoseOf(GetTransform()).angle) * kRad2Deg; }

Vec2 Rigidbody2D::WorldCenterOfMass() const { return _body ? FromB2(_body->GetWorldCenter()) : Position(); }

bool Rigidbody2D::IsAwake() const { return _body && _body->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (_body) _body->SetAwake(true);
}

// Box2D zeroes the velocities and pending forces of a body put to sleep, so waking it does not
// resume its motion.
void Rigidbody2D::Sleep() {
    if (_body) _body->SetAwake(false);
}

// Without a dynamic body the call is dropped, not queued. A force acts over the next step, while
// an impulse changes velocity at once: 10 N*s on 2 kg adds 5 m/s.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!_body || _bodyType != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse) _body->ApplyLinearImpulseToCenter(ToB2(force), true);
    else _body->ApplyForceToCenter(ToB2(force), true);
}

// A point away from the centre of mass also makes the body spin.
void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    if (!_body || _bodyType != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse) _body->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    else _body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!_body || _bodyType != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse) _body->ApplyAngularImpulse(torque, true);
    else _body->ApplyTorque(torque, true);
}

void Rigidbody2D::MovePosition(Vec2 position) {
    _movePosition = position;
    // The flag marks a pending target, since (0,0) is a valid position. Nothing moves here, and a
    // later call replaces the target.
    _hasMovePosition = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
    _moveRotation = degrees;
    _hasMoveRotation = true;
}

}  // namespace df
