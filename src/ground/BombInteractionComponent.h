#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/TemplateRef.h"

namespace df {

/// Something that reacts to an explosion nearby (a bomb's blast or a small drill passing).
/// By itself it simply goes away.
class BombInteractionComponent : public Component {
public:
    /// bombPosition: the blast's centre, world units.
    virtual void OnBombExplosion(Vec2 bombPosition);

    static void Describe(FieldList<BombInteractionComponent>& f);
};

/// A static plank that shatters where the blast hits it: two flying fragments, or one whole
/// fragment when the blast is beyond its end or the plank stands upright.
class BombStaticPlankInteraction : public BombInteractionComponent {
public:
    TemplateRef plankFragment;
    /// Throw the fragments sideways rather than towards the viewer.
    bool notToFace = false;

    /// Seconds a fragment flies before it is removed.
    static constexpr double FragmentLifetime = 2.0;

    void OnBombExplosion(Vec2 bombPosition) override;

    static void Describe(FieldList<BombStaticPlankInteraction>& f);

private:
    void SpawnFragment(Vec2 dist, Vec2 bombPosition, Vec3 position, const Quat& rotation, Vec3 scale);
};

}  // namespace df
