/*
 * Turns the first contact with a Ball into one activation: the target is set off, the sound plays
 * and the button shifts down. The component then removes itself and leaves the button's object in
 * the scene.
 */
#include "devices/mechanisms/PressButton.h"

#include "balls/Ball.h"
#include "devices/mechanisms/Activatable.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<PressButton> kPressButton("PressButton", &PressButton::Describe);

void PressButton::Describe(FieldList<PressButton>& f) {
    f("PushSound", &PressButton::PushSound)("Target", &PressButton::Target);
}

void PressButton::OnCollisionEnter2D(const Collision2D& collision) {
    // Several balls can land in the step that presses it; the component only goes at the end of the frame.
    if (_pressed) return;
    // The ball's component is looked up on the object that owns the rigidbody, as the collider
    // that touched may belong to a child of it.
    GameObject* other = collision.rigidbody ? &collision.rigidbody->GetGameObject() : &collision.GetGameObject();
    if (!other->GetComponent<Ball>()) return;
    _pressed = true;
    if (Activatable* target = Target.Get()) target->Activate();
    if (AudioSource* s = PushSound.Get()) s->Play();
    Transform& t = GetTransform();
    // Moves along the button's own up axis, so a tilted one sinks into its mount; an upright one
    // at y 2.0 ends at 1.875.
    t.SetPosition(t.Position() - t.Up() * PressDepth);
    GameObject::Destroy(this);
}

}  // namespace df
