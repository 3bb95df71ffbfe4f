// The shipped device templates placed in a level and played by the game.
#include <gtest/gtest.h>

#include "balls/Ball.h"
#include "core/GameHarness.h"
#include "platform/physics/Rigidbody2D.h"

namespace df {
namespace {

using test::GameHarness;
using test::LevelSpec;

// The ball starts 3 above the trampoline and so lands at under 8 units a second. An upward speed
// near 12 can therefore only come from the throw, not from a plain rebound.
TEST(DeviceLevelTest, ATrampolineInALevelThrowsFallingBallsUpAtTwelve) {
    std::string trampoline = R"({"name": "Trampoline", "template": "Devices/Trampoline", "position": [20, -2, 0]})";
    std::string ball = R"({"name": "Drop", "template": "Balls/Ball", "position": [20, 1, 0]})";
    GameHarness game({.levels = {LevelSpec{"Bouncy", 10.0f, 3.0f, 4.0f, {trampoline, ball}}}});
    ASSERT_TRUE(game.started);
    Ball* drop = nullptr;
    for (Ball* b : game.CurrentLevel().GetGameObject().GetComponentsInChildren<Ball>())
        if (b->GetGameObject().Name() == "Drop") drop = b;
    ASSERT_NE(drop, nullptr);
    float best = 0;
    // Gravity slows the ball right after the throw, so the highest upward speed over all frames is
    // kept, and frames without a body are passed over.
    for (int i = 0; i < 90; ++i) {
        game.Frame();
        if (drop->Rigidbody()) best = std::max(best, drop->Rigidbody()->Velocity().y);
    }
    EXPECT_GE(best, 11.9f);
}

}  // namespace
}  // namespace df
