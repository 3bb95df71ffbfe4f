#pragma once

#include "platform/scene/Component.h"

namespace df {

/// Turns its object about its own z axis: the swirl of a portal, a gear on a device.
class Spinner : public Component {
public:
    /// Degrees per second, counter-clockwise positive.
    float Speed = 90.0f;

    void Update() override;
    static void Describe(FieldList<Spinner>& f);
};

}  // namespace df
