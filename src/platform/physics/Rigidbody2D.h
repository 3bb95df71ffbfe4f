#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

class b2Body;

namespace df {

template <typename T>
class FieldList;
class Collider2D;
class PhysicsWorld;

/// Values as in the content files.
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

/// A body of the 2D world. Colliders on this object and on children without a body of their
/// own belong to it. Angles are degrees and angular velocities degrees per second; forces in
/// newtons, impulses in N*s, torques in N*m.
class Rigidbody2D final : public Component {
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return _bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool IsDynamic() const { return _bodyType == RigidbodyType2D::Dynamic; }
    bool IsKinematic() const { return _bodyType == RigidbodyType2D::Kinematic; }

    /// Kilograms. Ignored while UseAutoMass is on (mass then comes from collider areas, density 1).
    float Mass() const;
    void SetMass(float kg);
    bool UseAutoMass() const { return _useAutoMass; }
    void SetUseAutoMass(bool on);
    float LinearDrag() const { return _linearDrag; }
    void SetLinearDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    /// A body that is not simulated keeps its colliders but takes part in nothing.
    bool Simulated() const { return _simulated; }
    void SetSimulated(bool on);
    /// Continuous collision against other dynamic bodies too (Box2D bullet).
    bool ContinuousCollision() const { return _continuous; }
    void SetContinuousCollision(bool on);
    bool FreezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool on);

    /// m/s.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 v);
    /// Degrees per second, counter-clockwise positive.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    /// World position of the body (the object's origin), metres.
    Vec2 Position() const;
    /// Rotation about z, degrees.
    float Rotation() const;
    Vec2 WorldCenterOfMass() const;
    bool IsAwake() const;
    void WakeUp();
    void Sleep();

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddImpulse(Vec2 impulse) { AddForce(impulse, ForceMode2D::Impulse); }
    /// N*m (Force) or N*m*s (Impulse).
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    void AddAngularImpulse(float impulse) { AddTorque(impulse, ForceMode2D::Impulse); }

    /// Kinematic bodies: reach this world position by the end of the next physics step.
    void MovePosition(Vec2 position);
    /// Kinematic bodies: reach this rotation (degrees) by the end of the next physics step.
    void MoveRotation(float degrees);

    /// The colliders attached to this body, in the order they attached.
    const std::vector<Collider2D*>& AttachedColliders() const { return _colliders; }

    static void Describe(FieldList<Rigidbody2D>& f);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class WorldCallbacks;
    friend class Collider2D;
    friend class Joint2D;
    void UpdateMass();

    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    float _mass = 1.0f;
    bool _useAutoMass = false;
    float _linearDrag = 0.0f;
    float _angularDrag = 0.05f;
    float _gravityScale = 1.0f;
    bool _simulated = true;
    bool _continuous = false;
    bool _freezeRotation = false;
    Vec2 _velocity;              // used until the body exists
    float _angularVelocity = 0;  // degrees per second, likewise

    PhysicsWorld* _world = nullptr;
    b2Body* _body = nullptr;
    std::vector<Collider2D*> _colliders;
    size_t _worldIndex = 0;
    uint32_t _seenVersion = 0;
    Vec2 _writtenPosition;
    float _writtenAngle = 0.0f;
    bool _hasMovePosition = false;
    bool _hasMoveRotation = false;
    bool _moved = false;
    bool _wasAwake = true;  // awake at the last write-back: a body that just fell asleep still moved
    Vec2 _movePosition;
    float _moveRotation = 0.0f;
};

}  // namespace df
