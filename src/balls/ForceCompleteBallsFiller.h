#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/TemplateRef.h"

namespace df {

/// Drops the missing balls into a level when the player buys its completion.
class ForceCompleteBallsFiller : public Component {
public:
    float BallPerSecond = 15.0f;
    TemplateRef ballTemplate;

    void FillBalls(int count);
    void Update() override;
    int BallsLeft() const { return ballsLeft; }
    static void Describe(FieldList<ForceCompleteBallsFiller>& f);

private:
    void SpawnBall();
    float timeLeft = 0.0f;
    int ballsLeft = 0;
};

}  // namespace df
