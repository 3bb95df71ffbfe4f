#pragma once

#include <cstdint>
#include <map>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Ball;
class GameObject;

/// The live balls of the running level, active and inactive. Keyed by the ball object's
/// instance id, so iteration follows creation order and runs are reproducible.
class BallsManager : public Component {
public:
    using Registry = std::map<uint64_t, Handle<Ball>>;

    Registry ActiveBalls;
    Registry InactiveBalls;

    /// Registers or re-registers a ball under its current state.
    void AddBall(Ball& ball);
    void RemoveBall(const GameObject& ballObject);
    Ball* FindInactive(const GameObject& ballObject) const;
    Ball* FindActive(const GameObject& ballObject) const;
    /// Among active balls with a rigid body, the highest one (the first met on ties).
    Ball* FindHighestActiveBall() const;

    void Awake() override;
};

}  // namespace df
