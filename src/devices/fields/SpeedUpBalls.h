#pragma once

#include "platform/scene/Component.h"

namespace df {

/// A speed strip: every body resting in its trigger is pushed along the strip's -y axis.
class SpeedUpBalls : public Component {
public:
    float Power = 20.0f;

    void OnTriggerStay2D(Collider2D& other) override;
    static void Describe(FieldList<SpeedUpBalls>& f);
};

}  // namespace df
