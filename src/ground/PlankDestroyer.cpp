/*
 * Breaks a plank on a hard enough hit or on request, and picks how it goes. A jointed plank takes
 * the planks under its parent with it, one inside a ball box shrinks whole, and any other is
 * replaced by two half-length copies that shrink. animationPlaying bars a second break, and
 * _shrinking bars a second shrink routine on the same plank.
 */
#include "ground/PlankDestroyer.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<PlankDestroyer> kPlank("PlankDestroyer", &PlankDestroyer::Describe);

void PlankDestroyer::Describe(FieldList<PlankDestroyer>& f) {
    f("EasierBreak", &PlankDestroyer::EasierBreak)("BreakSound", &PlankDestroyer::BreakSound);
}

void PlankDestroyer::Start() { initialPosition = GetTransform().Position().xy(); }

void PlankDestroyer::OnCollisionEnter2D(const Collision2D& collision) {
    Limits limits = BreakLimits();
    Vec2 travelled = GetTransform().Position().xy() - initialPosition;
    // Both limits must be passed: with the normal ones a hit at speed 9 breaks a plank that is 6
    // from its start, but not one that is 4 away.
    if (collision.RelativeSpeed() > limits.speed && travelled.Length() > limits.travel) DestroyNicely();
}

bool PlankDestroyer::InsideBoxWithBalls() const {
    // The ball box lives with the devices; its name is all a plank needs to know of it.
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        for (const auto& c : t->GetGameObject().Components())
            if (c && c->TypeName() == "BoxWithBalls") return true;
    return false;
}

void PlankDestroyer::DestroyNicely() {
    if (animationPlaying) return;
    if (AudioSource* s = BreakSound.Get())
        if (!s->IsPlaying()) s->Play();
    if (Joint2D* joint = GetGameObject().GetComponent<Joint2D>()) {
        joint->SetEnabled(false);
        Transform* parent = GetTransform().Parent();
        if (!parent) {
            StartShrink();
        } else {
            for (PlankDestroyer* p : parent->GetGameObject().GetComponentsInChildren<PlankDestroyer>()) {
                // Marks the neighbours as breaking, so a later hit on one of them neither plays
                // its sound nor splits it.
                p->animationPlaying = true;
                p->StartShrink();
            }
        }
    } else if (InsideBoxWithBalls()) {
        StartShrink();
    } else {
        StartDestroyAnimation();
    }
    animationPlaying = true;
}

void PlankDestroyer::StartDestroyAnimation() {
    Transform& t = GetTransform();
    Vec3 s = t.LocalScale();
    // A quarter of the length each way centres the halves: for an x scale of 4, copies of scale 2
    // sit 1 either side of the middle.
    Vec3 half = t.Right() * (s.x / 4.0f);
    Vec3 p = t.Position();
    animationPlaying = true;
    for (Vec3 centre : {p + half, p - half}) {
        GameObject* copy = GetScene().Instantiate(GetGameObject(), centre, t.Rotation(), t.Parent());
        if (!copy) continue;
        copy->GetTransform().SetLocalScale({s.x / 2.0f, s.y, s.z});
        if (PlankDestroyer* d = copy->GetComponent<PlankDestroyer>()) {
            // Keeps a half from splitting again when something hits it.
            d->animationPlaying = true;
            d->StartShrink();
        }
    }
    GameObject::Destroy(&GetGameObject());
}

void PlankDestroyer::StartShrink() {
    if (_shrinking) return;
    _shrinking = true;
    StartRoutine(Shrink());
}

Routine PlankDestroyer::Shrink() {
    Transform& t = GetTransform();
    Vec3 s0 = t.LocalScale();
    for (float i = 0.0f; i < 1.0f; i += GetTime().DeltaTime() / ShrinkTime) {
        // The cube holds the size near full at first: 0.875 of it at half time, 0.271 at 0.9.
        t.SetLocalScale(s0 * (1.0f - i * i * i));
        co_await Wait::Frame();
    }
    GameObject::Destroy(&GetGameObject());
}

}  // namespace df
