/*
 * Judges each contact twice, once for the knock and once for lighting the fuse. Awake disables the
 * animator and subscribes to its event; TriggerExplosion enables it, and the event later reaches
 * the Explodable on the same object.
 */
#include "ground/Bomb.h"

#include "balls/Ball.h"
#include "ground/Explodable.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<Bomb> kBomb("Bomb", &Bomb::Describe);

void Bomb::Describe(FieldList<Bomb>& f) { f("CollisionSound", &Bomb::CollisionSound)("FuseSound", &Bomb::FuseSound); }

void Bomb::Awake() {
    _animator = GetGameObject().GetComponent<Animator>();
    // The animation is the fuse: it stays still until the fuse is lit.
    if (Animator* a = _animator.Get()) a->SetEnabled(false);
    // The callback holds a handle rather than a raw pointer, so an event that arrives after the
    // bomb is gone does nothing.
    if (Animator* a = _animator.Get())
        a->OnEvent(ExplodeEvent, [h = Handle<Bomb>(this)] {
            if (Bomb* b = h.Get())
                if (Explodable* e = b->GetGameObject().GetComponent<Explodable>()) e->Explode();
        });
}

void Bomb::OnCollisionEnter2D(const Collision2D& collision) {
    // Comparing squares saves a square root: the knock needs about 0.71 m/s, the fuse more than 1
    // m/s.
    float sqr = collision.relativeVelocity.SqrLength();
    if (sqr > SoundSqrSpeed)
        if (AudioSource* s = CollisionSound.Get()) {
            s->SetPitch(GetScene().GetRandom().Range(0.8f, 1.1f));
            // Volume grows with speed, 0.6 at 1.2 m/s, and is full from 2 m/s.
            s->SetVolume(Mathf::Clamp01(collision.RelativeSpeed() * 0.5f));
            s->Play();
        }
    if (sqr > TriggerSqrSpeed && collision.GetGameObject().GetComponent<Ball>()) TriggerExplosion();
}

void Bomb::TriggerExplosion() {
    // Later hits must not restart the fuse or its sound.
    if (explosionTriggered) return;
    explosionTriggered = true;
    if (AudioSource* s = FuseSound.Get()) s->Play();
    if (Animator* a = _animator.Get()) {
        a->SetEnabled(true);
        // From here the animation's event causes the explosion, so the direct call below must not
        // run.
        return;
    }
    // A bomb without a fuse animation goes off at once.
    if (Explodable* e = GetGameObject().GetComponent<Explodable>()) e->Explode();
}

}  // namespace df
