#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

/// The gun's turning part: a base it pivots on and the mouth of its barrel. Its own transform
/// is what turns and recoils.
class MachineGunCannon : public Component {
public:
    Handle<GameObject> baseTransform;
    Handle<GameObject> barrelTransform;

    /// World position of the barrel's mouth (the cannon's own when it has none).
    Vec3 BarrelPosition() const;
    /// Unit vector from the base to the barrel's mouth; zero when they (nearly) coincide or
    /// either is missing.
    Vec3 BarrelVector() const;

    static void Describe(FieldList<MachineGunCannon>& f);
};

}  // namespace df
