#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace df {

/// Turns its object about its own three axes for ever (a prop spinning in 3D).
class Rotator3D : public Component {
public:
    /// Degrees per second about x, y and z.
    Vec3 Speed;

    void FixedUpdate() override;
    static void Describe(FieldList<Rotator3D>& f);
};

}  // namespace df
