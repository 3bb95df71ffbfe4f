#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Activatable;
class BallsCounter;
class GameObject;

/// Scales whose basket sinks with the balls lying in it, pulling a belt over a turning gear.
/// Once nearly BallsToOpen balls lie in it they open for good: the target is set off and the
/// doors drop away as breakable planks.
class ScalesButton : public Component {
public:
    /// The basket's trigger area; its BallsInZone are the balls that weigh.
    Handle<BallsCounter> Basket;
    Handle<GameObject> Belt;
    Handle<GameObject> Gear;
    std::vector<Handle<GameObject>> Doors;
    int BallsToOpen = 10;
    Handle<Activatable> Target;

    /// Units the basket sinks when full.
    static constexpr float FullSink = 1.5f;
    static constexpr float SmoothTime = 0.2f;
    /// Mass of each door once it falls, kg.
    static constexpr float DoorMass = 5.0f;

    bool Opened() const { return opened; }
    float SmoothedBallsInBasket() const { return smoothedBallsInBasket; }

    void Start() override;
    void Update() override;
    static void Describe(FieldList<ScalesButton>& f);

private:
    int BallsInBasket() const;
    void OpenDoors();

    bool opened = false;
    Vec3 initialBasketPosition;
    float smoothedBallsInBasket = 0.0f;
    float velocity = 0.0f;
};

}  // namespace df
