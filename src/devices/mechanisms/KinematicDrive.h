#pragma once

#include "platform/core/Math.h"

namespace df {

class Component;
class Rigidbody2D;

/// Moves a part that code drives (a platform, a mill, a slider, a dial). A part with a
/// kinematic body is moved through the body, so the balls it carries or pushes get its
/// speed; anything else is placed by its transform.
class KinematicDrive {
public:
    explicit KinematicDrive(Component& owner) : _owner(owner) {}

    /// Reads where the part is now; call when it first becomes active.
    void Reset();
    /// World position the part is driven to (what it will be once the body has stepped).
    Vec3 Position() const { return _position; }
    /// Local rotation about z, degrees.
    float Angle() const { return _angle; }
    void MoveTo(Vec3 worldPosition);
    void RotateTo(float localDegrees);
    /// Turns about the part's own z axis by the given degrees.
    void RotateBy(float degrees);

private:
    Rigidbody2D* KinematicBody() const;

    Component& _owner;
    Vec3 _position;
    float _angle = 0.0f;
};

}  // namespace df
