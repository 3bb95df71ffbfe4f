#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace df {

/// Turns a wheel about its axle (local z; the wheel object carries no other rotation) by how far it travels along x, so a car rolls when
/// an animation drives it instead of sliding.
class WheelSpinner : public Component {
public:
    /// Rolling radius in world units.
    float radius = 0.4f;

    void Start() override;
    void Update() override;
    static void Describe(FieldList<WheelSpinner>& f);

private:
    float _lastX = 0.0f;
    float _angle = 0.0f;  // degrees turned so far
};

}  // namespace df
