#pragma once

#include "platform/scene/Component.h"

namespace df {

/// Bodies inside the zone use continuous collision, so fast balls cannot tunnel through the
/// thin parts around it; outside they go back to the cheaper discrete test.
class BallDestuckZone : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
};

}  // namespace df
