#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class AudioSource;

/// Knocks when something hits its object: a soft, a middling or a hard sound by the speed of the hit.
class CollisionSoundPlayer : public Component {
public:
    Handle<AudioSource> CollisionLow;
    Handle<AudioSource> CollisionMed;
    Handle<AudioSource> CollisionHigh;

    /// Relative speeds, m/s, below which the low and the middling sound play.
    static constexpr float LowBelow = 3.0f;
    static constexpr float MedBelow = 5.0f;

    /// The sound a hit of this relative speed plays (none when it was left empty).
    AudioSource* SoundFor(float speed) const;

    void OnCollisionEnter2D(const Collision2D& collision) override;
    static void Describe(FieldList<CollisionSoundPlayer>& f);
};

}  // namespace df
