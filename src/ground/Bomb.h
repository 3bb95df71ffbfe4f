#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Animator;
class AudioSource;

/// A bomb: knocks when hit, and a ball that hits it hard enough lights its fuse. The fuse is
/// the bomb's animation (off until lit), whose "Explode" event sets off the Explodable.
class Bomb : public Component {
public:
    Handle<AudioSource> CollisionSound;
    /// Sizzles while the fuse burns (may be none).
    Handle<AudioSource> FuseSound;

    /// Squared relative speeds (m/s) above which a contact is heard, and a ball lights the fuse.
    static constexpr float SoundSqrSpeed = 0.5f;
    static constexpr float TriggerSqrSpeed = 1.0f;
    static constexpr const char* ExplodeEvent = "Explode";

    void Awake() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    /// Lights the fuse, once.
    void TriggerExplosion();
    bool ExplosionTriggered() const { return explosionTriggered; }

    static void Describe(FieldList<Bomb>& f);

private:
    bool explosionTriggered = false;
    Handle<Animator> _animator;
};

}  // namespace df
