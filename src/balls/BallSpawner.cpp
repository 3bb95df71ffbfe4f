/*
 * Fills a level with free balls around the spawner. SpawnBalls reads the game configuration, the
 * current skin and the session to split the count into small and medium balls, then calls
 * SpawnBall once for each. SpawnBall copies the template under the spawner, sets type and state,
 * and picks a size.
 */
#include "balls/BallSpawner.h"

#include <algorithm>
#include <string>

#include "balls/BallsMaterialManager.h"
#include "sdk/Mavlo.h"
#include "events/SessionData.h"
#include "platform/scene/Scene.h"
#include "platform/core/Log.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Template.h"

namespace df {

static const ComponentRegistration<BallSpawner> kBallSpawner("BallSpawner", &BallSpawner::Describe);

void BallSpawner::Describe(FieldList<BallSpawner>& f) {
    f("count", &BallSpawner::count)("mediumBallCount", &BallSpawner::mediumBallCount);
    f("radius", &BallSpawner::radius)("ballTemplate", &BallSpawner::ballTemplate);
}

void BallSpawner::SpawnBalls() {
    auto cfg = Mavlo::gameConfig();
    const BallsMaterialManager* materials = GetScene().FindService<BallsMaterialManager>();
    // The services are optional: without a materials manager the skin counts as not textured, and
    // without session data the level counts as a normal one.
    const BallStyle* style = materials ? materials->GetCurrentBallStyle() : nullptr;
    const SessionData* session = GetScene().FindService<SessionData>();
    bool bonus = session && session->IsBonusLevel;
    bool textured = style && style->type == BallStyle::Type::Textured;
    int total = count;
    if (total < 0 || total > kMaxBalls) {
        // A million balls would take the physics minutes a frame; a typo in a level file must not.
        Log::Error("BallSpawner " + GetGameObject().Name() + ": count " + std::to_string(count) + " is outside 0.." +
                   std::to_string(kMaxBalls) + "; " + std::to_string(std::clamp(total, 0, kMaxBalls)) + " are spawned");
        total = std::clamp(total, 0, kMaxBalls);
    }
    // Medium balls are taken out of the total, not added to it: a count of 10 with 3 medium gives
    // 7 small and 3 medium. On a bonus level all 10 are small.
    int medium = !bonus && (cfg->mediumBallsEverywhere != 0 || textured) ? std::clamp(mediumBallCount, 0, kMaxBalls) : 0;
    for (int i = 0; i < total - medium; ++i) SpawnBall(cfg->ballSizeMin, cfg->ballSizeMax, Ball::BallType::Small);
    for (int i = 0; i < medium; ++i) SpawnBall(cfg->mediumBallSize, cfg->mediumBallSize, Ball::BallType::Medium);
}

void BallSpawner::SpawnBall(float ballSizeMin, float ballSizeMax, Ball::BallType ballType) {
    const Template* t = ballTemplate.Get();
    if (!t) {
        Log::Error("BallSpawner " + GetGameObject().Name() + " has no ball template");
        return;
    }
    Random& random = GetScene().GetRandom();
    Vec2 p = random.InsideUnitCircle();
    Vec3 at = GetTransform().Position();
    GameObject* copy = GetScene().Instantiate(*t, {at.x + p.x * radius, at.y + p.y * radius, 0}, Quat::Identity(),
                                              &GetTransform());
    Ball* ball = copy ? copy->GetComponent<Ball>() : nullptr;
    if (!ball) return;
    ball->SetType(ballType);
    ball->SetState(Ball::BallState::Active);
    ball->Ugly()->SetFollowedByCamera(true);
    // Medium balls pass the same minimum and maximum, so they all get one size; small ones vary
    // within their range.
    float s = random.Range(ballSizeMin, ballSizeMax);
    Transform& tr = copy->GetTransform();
    tr.SetLocalScale({s, s, s});
    Vec3 lp = tr.LocalPosition();
    // The depth follows the size, so it can only be set once the scale is known: a scale of 0.4
    // gives a local z of -0.2.
    tr.SetLocalPosition({lp.x, lp.y, -s / 2.0f});
}

}  // namespace df
