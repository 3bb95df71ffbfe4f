/*
 * Plays whole levels through the game harness and watches the height of the main camera as it
 * starts, follows the balls, waits for a finger and pans over the level. Expected heights are
 * computed from the follower's own tuning values, so the tests hold when those are changed. Each
 * test advances time in stages and compares the camera before and after, which makes the order of
 * runs and finger events part of what is checked.
 */
#include <gtest/gtest.h>

#include "balls/BallsCounter.h"
#include "camera/CameraBallFollower.h"
#include "core/GameHarness.h"
#include "levels/Level.h"
#include "platform/render/Camera.h"

namespace df {
namespace {

using test::GameHarness;
using test::LevelSpec;

/// A start point at 14.1 and balls that fall at once towards the truck far below.
GameHarness::Options Tall() { return {.levels = {LevelSpec{"Tall", 14.0f, 12.0f, 4.0f, {test::SpawnerJson(0, 5, 5, 0, 0.5f, 0)}}}}; }

float CameraY(GameHarness& game) { return Camera::Main(game.GetScene())->GetTransform().Position().y; }

TEST(LevelCameraTest, JumpsToTheStartPointAndHoldsWhileAFingerIsDown) {
    GameHarness game(Tall());
    ASSERT_TRUE(game.started);
    // The game scene's tuning, whatever it is: the rules below hold for any.
    const CameraBallFollower& follower = *game.Manager().CameraFollower;
    EXPECT_NEAR(Camera::Main(game.GetScene())->Aspect(), 9.0f / 16.0f, 1e-4f);
    // The offset is multiplied by 16/9, the inverse of the aspect checked just above. The start
    // point itself lies 0.1 above the level's 14.0.
    float start = 14.1f + follower.StartPointOffsetY * 16.0f / 9.0f;
    game.Run(0.2f);
    EXPECT_NEAR(CameraY(game), start, 1e-3f) << "no smoothing on the way to the start";

    // The balls have pulled the target far down; a finger goes down once the camera follows.
    game.Run(0.3f);
    // Shows that the camera has somewhere to go; otherwise standing still under the finger would
    // prove nothing.
    EXPECT_LT(follower.Target().y, start - 5.0f);

    game.Down(0, {-1.5f, 8.0f});
    game.Frame();
    float held = CameraY(game);
    // Stops 0.1 s short of the holding time, so the camera must not have moved at all yet.
    game.Run(follower.HoldTimeToStartMoving - 0.1f);
    EXPECT_FLOAT_EQ(CameraY(game), held) << "the balls are far below, but the finger is down";
    // Passes the holding time by about 0.5 s, after which the camera creeps down although the
    // finger is still there.
    game.Run(0.6f);
    EXPECT_LT(CameraY(game), held);
    // Smooth damping limits the distance it chases, so it may run a little over its speed.
    EXPECT_LE(held - CameraY(game), follower.SpeedWhileHolding * 0.6f * 1.25f) << "following at the holding speed";
    EXPECT_LT(follower.SpeedWhileHolding * 2.0f, follower.Speed);

    game.Up(0, {-1.5f, 8.0f});
    game.Frame();
    float released = CameraY(game);
    game.Run(1.0f);
    EXPECT_GT(released - CameraY(game), 0.5f) << "without a finger it follows at full speed";
}

TEST(LevelCameraTest, KeepsUpWithTheBallsSoItIsAtTheTruckWhenTheyAre) {
    // A tall level: the balls fall 20 units from a pocket opened at once.
    GameHarness game({.levels = {LevelSpec{"Fall", 24.0f, 22.0f, 4.0f, {test::SpawnerJson(0, 20, 5, 0, 0.5f, 0)}}}});
    ASSERT_TRUE(game.started);
    Level& level = game.CurrentLevel();
    const CameraBallFollower& follower = *game.Manager().CameraFollower;
    // Waits until all five balls have reached the truck, for at most 8 seconds.
    ASSERT_TRUE(game.RunUntil([&] { return level.FinishBucket->GetTotalContactedBalls() == 5; }, 8.0f));
    float framing = level.GetFinishPlace()->Position().y + 5.5f + follower.yOffset;
    game.Run(0.5f);
    EXPECT_NEAR(CameraY(game), framing, 0.3f) << "the truck is in view as the last ball lands";
}

TEST(LevelCameraTest, AnOpeningPanShowsTheTruckThenRestsOnTheBallsAndAFingerEndsItWhereItIs) {
    // A function, because the test starts two games and the second needs the same level from its
    // beginning.
    auto options = [] {
        LevelSpec spec{"Aim", 24.0f, 3.0f, 4.0f, {test::SpawnerJson(1.0f, 22.0f, 5, 0, 0.4f, 0.9f)}, R"(, "openingPan": true)"};
        return GameHarness::Options{.levels = {spec}};
    };
    GameHarness game(options());
    ASSERT_TRUE(game.started);
    CameraBallFollower& follower = *game.Manager().CameraFollower;
    float truckView = game.CurrentLevel().GetFinishPlace()->Position().y + 5.5f + follower.yOffset;
    float start = 24.1f + follower.StartPointOffsetY * 16.0f / 9.0f;
    game.Run(0.2f);
    EXPECT_NEAR(CameraY(game), truckView, 1e-3f) << "the level opens on the truck";
    // With the 0.2 s already run, this is 0.3 s past the hold, so the camera must be strictly
    // between truck and start.
    game.Run(follower.OpeningPanHold + 0.1f);
    float rising = CameraY(game);
    EXPECT_GT(rising, truckView);
    EXPECT_LT(rising, start);
    ASSERT_TRUE(game.RunUntil([&] { return !follower.OpeningPanRunning(); }, 4.0f));
    EXPECT_NEAR(CameraY(game), start, 1e-3f) << "the pan ends where the level starts";
    game.Run(1.0f);
    EXPECT_NEAR(CameraY(game), follower.Target().y, 0.05f) << "then it follows the balls as ever";

    GameHarness again(options());
    CameraBallFollower& f2 = *again.Manager().CameraFollower;
    // Far enough past the hold for the pan to be moving when the finger lands.
    again.Run(f2.OpeningPanHold + 0.4f);
    again.Down(0, {0, 10});
    again.Frame();
    float stopped = CameraY(again);
    EXPECT_FALSE(f2.OpeningPanRunning());
    // Below the holding time once more, so the view has to stay exactly where the pan was cut off.
    again.Run(f2.HoldTimeToStartMoving - 0.1f);
    EXPECT_FLOAT_EQ(CameraY(again), stopped) << "a finger down holds the view where it found it";
}

}  // namespace
}  // namespace df
