/*
 * Plays one small level through to its result screen: sand holds the balls up, a finger stroke
 * opens a channel, enough balls reach the bucket, and a tap on the truck ends the level.
 */
#include <gtest/gtest.h>

#include "balls/BallsCounter.h"
#include "core/GameHarness.h"

namespace df {
namespace {

using test::GameHarness;
using test::LevelSpec;

TEST(DigToWinTest, AChannelDugWithAFingerBringsTheBallsToTheTruck) {
    GameHarness game({.levels = {LevelSpec{"Dig", 10.0f, 3.0f, 4.0f, {test::SpawnerJson(0, 9, 6, 0, 0.35f, 0.8f)}}}});
    ASSERT_TRUE(game.started);
    Level& level = game.CurrentLevel();
    ASSERT_EQ(level.BallsToWin, 2);
    game.Run(1.0f);
    EXPECT_EQ(level.FinishBucket->GetTotalContactedBalls(), 0) << "the sand holds the balls";

    Vec2 at{0, 9.0f};
    game.Down(0, at);
    game.Frame();
    // One frame per 0.1 step feeds the stroke in as about 65 short moves, from 9 down to 2.5.
    for (; at.y > 2.5f; at.y -= 0.1f) {
        game.Move(0, at);
        game.Frame();
    }
    game.Up(0, at);
    ASSERT_TRUE(game.RunUntil([&] { return level.MinBallsCollected(); }, 8.0f));
    EXPECT_GE(level.FinishBucket->GetTotalContactedBalls(), level.BallsToWin);

    // The truck is tapped once everything has settled.
    ASSERT_TRUE(game.RunUntil([&] { return level.IsEverythingSettled(); }, 5.0f));
    Vec3 truck = level.FinishBucket->GetTransform().Position();
    game.Down(0, {truck.x, truck.y + 0.6f});
    game.Up(0, {truck.x, truck.y + 0.6f});
    EXPECT_TRUE(game.RunUntil([&] { return game.Manager().GetState() == GameManager::State::ResultScreen; }, 4.0f));
}

}  // namespace
}  // namespace df
