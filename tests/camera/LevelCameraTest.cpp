#include <gtest/gtest.h>

#include "camera/CameraBallFollower.h"
#include "core/GameHarness.h"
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
    EXPECT_NEAR(Camera::Main(game.GetScene())->Aspect(), 9.0f / 16.0f, 1e-4f);
    float start = 14.1f - 2.0f * 16.0f / 9.0f;  // 3.56 below the start point on a 9:16 screen
    game.Run(0.2f);
    EXPECT_NEAR(CameraY(game), start, 1e-3f) << "no smoothing on the way to the start";

    // The balls have pulled the target far down; a finger goes down once the camera follows.
    game.Run(0.3f);
    EXPECT_LT(game.Manager().CameraFollower->Target().y, start - 5.0f);

    game.Down(0, {-1.5f, 8.0f});
    game.Frame();
    float held = CameraY(game);
    game.Run(1.9f);
    EXPECT_FLOAT_EQ(CameraY(game), held) << "the balls are far below, but the finger is down";
    game.Run(0.6f);
    EXPECT_LT(CameraY(game), held);
    EXPECT_LE(held - CameraY(game), 0.5f * 0.6f + 0.02f) << "following at the holding speed";

    game.Up(0, {-1.5f, 8.0f});
    game.Frame();
    float released = CameraY(game);
    game.Run(1.0f);
    EXPECT_GT(released - CameraY(game), 0.5f) << "without a finger it follows at full speed";
}

}  // namespace
}  // namespace df
