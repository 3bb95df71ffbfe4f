/*
 * A contact first handles the sound, then bursts the object if it is a ball. The particles come
 * before Pop because they need the ball's position and colour.
 */
#include "devices/fields/Spikes.h"

#include "balls/Ball.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<Spikes> kSpikes("Spikes", &Spikes::Describe);

void Spikes::Describe(FieldList<Spikes>& f) { f("DestroyedSound", &Spikes::DestroyedSound)("BurstEffect", &Spikes::BurstEffect); }

void Spikes::OnTriggerEnter2D(Collider2D& other) {
    // Anything that touches the spikes rings them; only balls burst.
    if (AudioSource* sound = DestroyedSound.Get()) {
        sound->SetPitch(GetScene().GetRandom().Range(0.9f, 1.1f));
        // A sound still playing is not restarted by further contacts; it only takes the new pitch.
        if (!sound->IsPlaying()) sound->Play();
    }
    Ball* ball = other.GetGameObject().GetComponent<Ball>();
    // A ball already due for destruction is skipped, so it does not burst again.
    if (!ball || ball->DestroyRequested()) return;
    if (ParticleSystem* burst = BurstEffect.Get()) {
        Vec3 at = ball->GetTransform().Position();
        burst->GetTransform().SetPosition({at.x, at.y, at.z - 0.2f});
        ball->ColorizeParticleSystem(*burst);
        burst->Emit(14);
    }
    // The vector runs from the spikes' origin to the ball and is not normalized.
    ball->Pop(ball->GetTransform().Position().xy() - GetTransform().Position().xy());
}

}  // namespace df
