#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class AudioSource;
class ParticleSystem;

/// Bursts every ball that enters the trigger, pushing its splash away from the spikes.
class Spikes : public Component {
public:
    Handle<AudioSource> DestroyedSound;
    /// Optional: shards thrown where a ball bursts, in the ball's colour.
    Handle<ParticleSystem> BurstEffect;

    void OnTriggerEnter2D(Collider2D& other) override;
    static void Describe(FieldList<Spikes>& f);
};

}  // namespace df
