#include "devices/mechanisms/KinematicDrive.h"

#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace df {

Rigidbody2D* KinematicDrive::KinematicBody() const {
    Rigidbody2D* rb = _owner.GetGameObject().GetComponent<Rigidbody2D>();
    return rb && rb->IsKinematic() && rb->IsActiveAndEnabled() ? rb : nullptr;
}

void KinematicDrive::Reset() {
    Transform& t = _owner.GetTransform();
    _position = t.Position();
    _angle = Mathf::DeltaAngle(0.0f, t.LocalEulerAngles().z);
}

void KinematicDrive::MoveTo(Vec3 worldPosition) {
    _position = worldPosition;
    if (Rigidbody2D* rb = KinematicBody())
        rb->MovePosition(worldPosition.xy());
    else
        _owner.GetTransform().SetPosition(worldPosition);
}

void KinematicDrive::RotateTo(float localDegrees) {
    _angle = Mathf::DeltaAngle(0.0f, localDegrees);
    Transform& t = _owner.GetTransform();
    if (Rigidbody2D* rb = KinematicBody()) {
        // The body turns in world angles: add the parent's turn about z.
        float parent = t.Parent() ? t.Parent()->EulerAngles().z : 0.0f;
        rb->MoveRotation(parent + _angle);
    } else {
        t.SetLocalRotation(Quat::AngleAxis(_angle, {0, 0, 1}));
    }
}

}  // namespace df

namespace df {

void KinematicDrive::RotateBy(float degrees) {
    if (KinematicBody()) {
        RotateTo(_angle + degrees);
        return;
    }
    // A part placed by its transform may be tilted in 3D (a mill seen at an angle): turn it in
    // its own frame rather than rebuilding its rotation about z.
    Transform& t = _owner.GetTransform();
    t.SetLocalRotation(t.LocalRotation() * Quat::AngleAxis(degrees, {0, 0, 1}));
    _angle = Mathf::DeltaAngle(0.0f, t.LocalEulerAngles().z);
}

}  // namespace df
