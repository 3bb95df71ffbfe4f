#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

/// A spinning screw. Its colliders step down its axis one thread per turn and jump back, so
/// balls on the threads are carried along while the helix seems to turn in place.
class Drill : public Component {
public:
    Handle<GameObject> Helix;
    Handle<GameObject> Colliders;
    /// Turns per second.
    float Speed = 1.0f;

    /// World units the colliders travel in one turn (the thread's pitch).
    static constexpr float Pitch = 0.954f;

    void Update() override;
    /// Fraction of the current turn, in [0, 1), at a game time in seconds.
    float PhaseAt(double gameTime) const;

    static void Describe(FieldList<Drill>& f);
};

}  // namespace df
