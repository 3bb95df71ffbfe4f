#include "devices/mechanisms/RigidbodyActivator.h"

#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<RigidbodyActivator> kActivator("RigidbodyActivator");

void RigidbodyActivator::Awake() {
    if (auto* body = GetGameObject().GetComponent<Rigidbody2D>()) {
        body->SetBodyType(RigidbodyType2D::Kinematic);
        body->SetVelocity({});
        body->SetAngularVelocity(0.0f);
    }
}

void RigidbodyActivator::OnCollisionEnter2D(const Collision2D&) {
    // Several bodies can touch it in one step; the component only goes at the end of the frame.
    if (_woken) return;
    _woken = true;
    if (auto* body = GetGameObject().GetComponent<Rigidbody2D>()) body->SetBodyType(RigidbodyType2D::Dynamic);
    GameObject::Destroy(this);
}

}  // namespace df
