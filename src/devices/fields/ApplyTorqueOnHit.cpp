#include "devices/fields/ApplyTorqueOnHit.h"

#include "balls/Ball.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<ApplyTorqueOnHit> kApplyTorqueOnHit("ApplyTorqueOnHit", &ApplyTorqueOnHit::Describe);

void ApplyTorqueOnHit::Describe(FieldList<ApplyTorqueOnHit>& f) {
    f("Target", &ApplyTorqueOnHit::Target)("Torque", &ApplyTorqueOnHit::Torque);
}

void ApplyTorqueOnHit::OnTriggerEnter2D(Collider2D& other) {
    // Several balls can enter in the step that fires it; the object only goes at the end of the frame.
    if (_fired || !other.GetGameObject().GetComponent<Ball>()) return;
    _fired = true;
    if (Rigidbody2D* target = Target.Get()) {
        // A positive Torque turns the target counter-clockwise, motor and kick alike; a trigger in
        // a mirrored group turns it the other way. The hinge takes its speed in its own frame,
        // which is mirrored when its object is.
        Transform* parent = GetTransform().Parent();
        float mirror = parent && parent->LocalScale().x < 0.0f ? -1.0f : 1.0f;
        float worldSpeed = Torque * 23.0f * mirror;
        if (auto* hinge = target->GetGameObject().GetComponent<HingeJoint2D>()) {
            Vec3 s = target->GetTransform().LossyScale();
            hinge->SetMotorSpeed(s.x * s.y < 0.0f ? -worldSpeed : worldSpeed);
            hinge->SetMaxMotorTorque(10000.0f);
            hinge->SetUseMotor(true);
        }
        target->AddAngularImpulse(Torque * mirror);
    }
    GameObject::Destroy(&GetGameObject());
}

}  // namespace df
