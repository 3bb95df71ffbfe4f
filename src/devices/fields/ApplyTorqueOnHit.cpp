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
        // A mirrored copy of the trigger's group swings the other way.
        Transform* parent = GetTransform().Parent();
        float mirror = parent ? parent->LocalScale().x : 1.0f;
        if (auto* hinge = target->GetGameObject().GetComponent<HingeJoint2D>()) {
            hinge->SetMotorSpeed(Torque * -23.0f * mirror);
            hinge->SetMaxMotorTorque(10000.0f);
            hinge->SetUseMotor(true);
        }
        target->AddAngularImpulse(Torque);
    }
    GameObject::Destroy(&GetGameObject());
}

}  // namespace df
