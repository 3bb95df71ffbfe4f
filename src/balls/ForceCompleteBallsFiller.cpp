/*
 * Queues extra balls and spawns them over time beside this object, under the same parent.
 * FillBalls cuts a hole in the level's ground and raises ballsLeft; Update turns elapsed time into
 * SpawnBall calls until that count is back to zero. Position and size come from the scene's random
 * generator.
 */
#include "balls/ForceCompleteBallsFiller.h"

#include "balls/Ball.h"
#include "sdk/Mavlo.h"
#include "ground/GroundController.h"
#include "levels/Level.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Template.h"

namespace df {

static const ComponentRegistration<ForceCompleteBallsFiller> kFiller("ForceCompleteBallsFiller",
                                                                     &ForceCompleteBallsFiller::Describe);

void ForceCompleteBallsFiller::Describe(FieldList<ForceCompleteBallsFiller>& f) {
    f("BallPerSecond", &ForceCompleteBallsFiller::BallPerSecond)("ballTemplate", &ForceCompleteBallsFiller::ballTemplate);
}

void ForceCompleteBallsFiller::FillBalls(int count) {
    if (Level* level = GetGameObject().GetComponentInParent<Level>())
        if (GroundController* ground = level->GroundController.Get()) ground->CutHole(GetTransform().Position().xy(), 1.0f, false);
    // Added, not assigned, so a call during a running fill extends it.
    ballsLeft += count;
}

void ForceCompleteBallsFiller::Update() {
    if (ballsLeft <= 0) return;
    timeLeft -= GetTime().DeltaTime();
    // A rate of zero or less falls back to one ball per second.
    float step = BallPerSecond > 0.0f ? 1.0f / BallPerSecond : 1.0f;
    // Catches up on long frames: at 15 balls per second a 0.1 s frame starting from zero spawns
    // two and leaves about 0.033 s to wait.
    while (timeLeft <= 0.0f && ballsLeft > 0) {
        SpawnBall();
        // Counts down even when SpawnBall returns early, so a missing template cannot keep the
        // queue alive.
        --ballsLeft;
        timeLeft += step;
    }
}

void ForceCompleteBallsFiller::SpawnBall() {
    const Template* t = ballTemplate.Get();
    if (!t) return;
    Random& random = GetScene().GetRandom();
    Vec2 p = random.InsideUnitCircle() * 0.2f;
    Vec3 at = GetTransform().Position();
    GameObject* copy = GetScene().Instantiate(*t, {at.x + p.x, at.y + p.y, 0}, Quat::Identity(), GetTransform().Parent());
    Ball* ball = copy ? copy->GetComponent<Ball>() : nullptr;
    if (!ball) return;
    ball->SetType(Ball::BallType::Small);
    ball->SetState(Ball::BallState::Active);
    ball->Ugly()->SetFollowedByCamera(true);
    auto cfg = Mavlo::gameConfig();
    float s = random.Range(cfg->ballSizeMin, cfg->ballSizeMax);
    copy->GetTransform().SetLocalScale({s, s, s});
    Vec3 lp = copy->GetTransform().LocalPosition();
    copy->GetTransform().SetLocalPosition({lp.x, lp.y, -0.5f * s});
}

}  // namespace df
