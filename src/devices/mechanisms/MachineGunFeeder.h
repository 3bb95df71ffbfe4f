#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace df {

class Ball;

/// The gun's hopper: a trigger area that reports every ball falling into it.
class MachineGunFeeder : public Component {
public:
    Event<Ball&> onBallEnter;

    void OnTriggerEnter2D(Collider2D& other) override;
    static void Describe(FieldList<MachineGunFeeder>& f);
};

}  // namespace df
