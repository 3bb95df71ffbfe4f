#pragma once

#include "balls/Ball.h"
#include "platform/scene/Component.h"
#include "platform/scene/TemplateRef.h"

namespace df {

/// Creates the level's free balls, in a disc around itself, when the level is created.
class BallSpawner : public Component {
public:
    /// Most balls one spawner makes (a whole level holds a few hundred).
    static constexpr int kMaxBalls = 2000;
    int count = 10;
    int mediumBallCount = 3;
    float radius = 1.1f;
    TemplateRef ballTemplate;

    void SpawnBalls();
    static void Describe(FieldList<BallSpawner>& f);

private:
    void SpawnBall(float ballSizeMin, float ballSizeMax, Ball::BallType ballType);
};

}  // namespace df
