#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TemplateRef.h"

namespace df {

class Rigidbody2D;

/// The blast of a bomb: a hole through the sand (gravel too), a push for nearby balls that
/// falls off with distance, and a reaction from every nearby object that takes explosions.
class Explodable : public Component {
public:
    float ExplosionPower = 15.0f;
    /// The hole's radius in bomb radii.
    float holeRadiusRatio = 4.0f;
    TemplateRef explosionTemplate;

    /// Depth of the effect in front of the sand, so it is never hidden by it.
    static constexpr float EffectZ = -0.5f;

    void Awake() override;
    /// Blows up now; the bomb's fuse animation calls it.
    void Explode();
    /// World units: the circle collider's radius times its scale, times holeRadiusRatio.
    float BlastRadius() const;

    static void Describe(FieldList<Explodable>& f);

private:
    Handle<Rigidbody2D> cRigidbody;
    bool _exploded = false;
};

}  // namespace df
