#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Rigidbody2D;

/// A one-shot trigger: the first ball through it starts the motor of a hinged part and kicks it,
/// then the trigger is gone.
class ApplyTorqueOnHit : public Component {
public:
    /// The hinged body that swings.
    Handle<Rigidbody2D> Target;
    float Torque = 0.0f;

    void OnTriggerEnter2D(Collider2D& other) override;
    static void Describe(FieldList<ApplyTorqueOnHit>& f);

private:
    bool _fired = false;
};

}  // namespace df
