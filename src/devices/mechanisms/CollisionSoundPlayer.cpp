/*
 * Picks one of three sources by the relative speed of a new contact and plays it at a slightly
 * varied pitch.
 */
#include "devices/mechanisms/CollisionSoundPlayer.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision2D.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<CollisionSoundPlayer> kCollisionSound("CollisionSoundPlayer", &CollisionSoundPlayer::Describe);

void CollisionSoundPlayer::Describe(FieldList<CollisionSoundPlayer>& f) {
    f("CollisionLow", &CollisionSoundPlayer::CollisionLow)("CollisionMed", &CollisionSoundPlayer::CollisionMed)(
        "CollisionHigh", &CollisionSoundPlayer::CollisionHigh);
}

AudioSource* CollisionSoundPlayer::SoundFor(float speed) const {
    // A speed exactly on a bound falls in the harder band: 3.0 gives the middling sound and 5.0
    // the hard one.
    if (speed < LowBelow) return CollisionLow.Get();
    if (speed < MedBelow) return CollisionMed.Get();
    return CollisionHigh.Get();
}

void CollisionSoundPlayer::OnCollisionEnter2D(const Collision2D& collision) {
    AudioSource* s = SoundFor(collision.RelativeSpeed());
    // A source still sounding is left to finish, so rapid hits in one band do not restart it.
    if (!s || s->IsPlaying()) return;
    s->SetPitch(GetScene().GetRandom().Range(0.9f, 1.1f));
    s->Play();
}

}  // namespace df
