/*
 * Follows two balls that start outside the level's walls, one with nothing beneath it and one with
 * a floor far below. The first must stop being simulated once it is well under the truck, while
 * the second stays simulated and lands. Both remain in the level's totals, yet neither counts as
 * available, and the level can still settle.
 */
#include <gtest/gtest.h>

#include <string>

#include "balls/Ball.h"
#include "balls/BallCountHelper.h"
#include "balls/BallsCounter.h"
#include "balls/BallsManager.h"
#include "core/GameHarness.h"
#include "platform/physics/Rigidbody2D.h"

namespace df {
namespace {

using test::GameHarness;
using test::LevelSpec;

/// One ball dropped beside the level, outside its walls, at height 9.
std::string DropBeside(float x) { return test::SpawnerJson(x, 9, 1, 0, 0.0f, 0.0f); }

struct Dropped {
    Ball* ball = nullptr;
    Rigidbody2D* body = nullptr;
};

// Matches on x alone, within 0.5, so call it before the balls have had time to drift sideways.
// Both pointers are null when no active ball is near x, which the caller must check.
Dropped FindDropped(GameHarness& game, float x) {
    for (const auto& [id, h] : game.GetScene().GetService<BallsManager>().ActiveBalls)
        if (Ball* b = h.Get(); b && std::fabs(b->GetTransform().Position().x - x) < 0.5f) return {b, b->Rigidbody()};
    return {};
}

TEST(LostBallTest, ABallFallingPastTheTruckStopsOnceNothingIsLeftBelowIt) {
    // Beside the level on the right, one with a floor far below it on the left.
    const std::string floor =
        R"({"name": "Floor", "position": [-8, -30, 0], "scale": [3, 0.5, 1], "components": [{"type": "BoxCollider2D", "size": [1, 1]}]})";
    GameHarness game({.levels = {LevelSpec{"Lost", 10.0f, 3.0f, 4.0f,
                                           {test::SpawnerJson(0, 9, 6, 0, 0.35f, 0.8f), DropBeside(8.0f), DropBeside(-8.0f), floor}}}});
    ASSERT_TRUE(game.started);
    Level& level = game.CurrentLevel();
    const int onStart = level.BallsOnStart, toWin = level.BallsToWin;
    ASSERT_EQ(onStart, 8);
    // Looked up straight after the start, while both are still at x = 8 and x = -8.
    Dropped free = FindDropped(game, 8.0f), caught = FindDropped(game, -8.0f);
    ASSERT_TRUE(free.body && caught.body);
    const float truckY = level.FinishBucket->GetTransform().Position().y;

    game.Run(1.5f);
    EXPECT_TRUE(free.body->Simulated()) << "still falling near the truck";
    ASSERT_TRUE(game.RunUntil([&] { return !free.body->Simulated(); }, 6.0f)) << "it falls for ever";
    const Vec2 stoppedAt = free.body->Position();
    EXPECT_LT(stoppedAt.y, truckY - 10.0f) << "it no longer holds the finish back where it stopped";
    EXPECT_TRUE(caught.body->Simulated()) << "a ball with something below it may still land and bounce back";

    // Below -25 a ball in free fall moves far faster than 0.5, so a speed this low means the
    // floor, whose top is at -29.75, has stopped it.
    EXPECT_TRUE(game.RunUntil([&] { return caught.body->Position().y < -25.0f && caught.body->Velocity().y > -0.5f; }, 5.0f))
        << "the other one lands on the floor";
    EXPECT_TRUE(caught.body->Simulated());
    EXPECT_EQ(free.body->Position(), stoppedAt);
    // It stays a ball of the level, counted as lost: the level's counts do not change.
    EXPECT_NE(game.GetScene().GetService<BallsManager>().FindActive(free.ball->GetGameObject()), nullptr);
    EXPECT_EQ(level.BallsOnStart, onStart);
    EXPECT_EQ(level.BallsToWin, toWin);
    EXPECT_EQ(BallCountHelper::CountAvailableBalls(*level.FinishBucket), 6) << "the six in the sand, not the two outside";
    EXPECT_TRUE(level.IsEverythingSettled());
}

}  // namespace
}  // namespace df
