// The shipped mechanism and ball-box templates, placed beside a small level and played.
#include <gtest/gtest.h>

#include "balls/Ball.h"
#include "devices/containers/BoxWithBalls.h"
#include "devices/mechanisms/Chain.h"
#include "devices/mechanisms/Door.h"
#include "devices/mechanisms/Flipper.h"
#include "devices/mechanisms/ScalesButton.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/LevelScene.h"

namespace df {
namespace {

using test::LevelScene;
using test::LevelSpec;
using test::Num;

/// A small level with `children` placed off to the side (x 20 and beyond), on a rock floor at y -3.
LevelSpec Beside(std::vector<std::string> children) {
    // The top face is at y -3, from x 15 to 29, so a ball below about -2 has dropped out of its
    // device and is on or near this floor.
    children.push_back(R"({"name": "Rock", "position": [22, -3.2, 0], "components": [{"type": "BoxCollider2D", "size": [14, 0.4]}]})");
    return {"Bench", 10.0f, 3.0f, 4.0f, std::move(children)};
}

// The name goes into the JSON as it is, so it must hold no quotes or backslashes.
std::string BallAt(const std::string& name, float x, float y) {
    return R"({"name": ")" + name + R"(", "template": "Balls/Ball", "position": [)" + Num(x) + ", " + Num(y) + ", 0]}";
}

// Looks through the whole level, so balls that a template brings along are found too. rfind with
// start 0 can only match at the very front, which makes it a prefix test: "Load" finds "Load 0" to
// "Load 7".
std::vector<Ball*> BallsNamed(LevelScene& game, const std::string& prefix) {
    std::vector<Ball*> out;
    for (Ball* b : game.CurrentLevel().GetGameObject().GetComponentsInChildren<Ball>())
        if (b->GetGameObject().Name().rfind(prefix, 0) == 0) out.push_back(b);
    return out;
}

template <typename T>
T* Find(LevelScene& game) {
    // Searches by type, which is enough because a level here holds one device of the kind asked
    // for. The result can be null, so it needs a check before use.
    return game.CurrentLevel().GetGameObject().GetComponentInChildren<T>();
}

TEST(MechanismTemplatesTest, ABallOnTheButtonSlidesTheDoorOpenAndTheBallsAboveFallThrough) {
    // The Cap entry reaches into the button template's own child and sets its Target, by name, to
    // the Door object. The trigger ball falls on the button at x 26, clear of the door, while the
    // six waiting balls start over the door from x 21.4 to 22.9.
    std::vector<std::string> kids = {
        R"({"name": "Door", "template": "Devices/Door", "position": [22, 0, 0]})",
        R"({"name": "Button", "template": "Devices/Press Button", "position": [26, -2.8, 0],
            "children": [{"name": "Cap", "components": [{"type": "PressButton", "Target": {"ref": "Door"}}]}]})",
        BallAt("Trigger", 26, -1.5)};
    for (int i = 0; i < 6; ++i) kids.push_back(BallAt("Waiting " + std::to_string(i), 21.4f + 0.3f * static_cast<float>(i), 0.5f));
    LevelScene game(Beside(kids));
    ASSERT_TRUE(game.Ready()) << game.error;
    Door* door = Find<Door>(game);
    ASSERT_NE(door, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return door->Open; }, 3.0f)) << "the ball pressed the button";
    game.Run(3.0f);
    for (Ball* b : BallsNamed(game, "Waiting")) EXPECT_LT(b->GetTransform().Position().y, -2.0f) << "fell through the door";
}

TEST(MechanismTemplatesTest, TheScalesHoldSevenBallsAndDropEightThroughTheirFloor) {
    for (int n : {7, 8}) {
        std::vector<std::string> kids = {R"({"name": "Scales", "template": "Devices/Scales", "position": [22, 0, 0]})"};
        // Rows of four: ball 5 is at x 21.5 + 0.33 = 21.83, y 1.4.
        for (int i = 0; i < n; ++i)
            kids.push_back(BallAt("Load " + std::to_string(i), 21.5f + 0.33f * static_cast<float>(i % 4), 1.0f + 0.4f * static_cast<float>(i / 4)));
        LevelScene game(Beside(kids));
        ASSERT_TRUE(game.Ready()) << game.error;
        ScalesButton* scales = Find<ScalesButton>(game);
        ASSERT_NE(scales, nullptr);
        game.Run(3.0f);
        EXPECT_EQ(scales->Opened(), n == 8) << n;
        int below = 0;
        for (Ball* b : BallsNamed(game, "Load")) below += b->GetTransform().Position().y < -1.5f ? 1 : 0;
        EXPECT_EQ(below, n == 8 ? n : 0) << n;
        // Only the closed scales are asked: once open, the smoothed count is held at BallsToOpen
        // and no longer tells what lies in the basket.
        if (n == 7) {
            EXPECT_NEAR(scales->SmoothedBallsInBasket(), 7.0f, 0.05f);
        }
    }
}

TEST(MechanismTemplatesTest, TheChainHoldsItsPlankAloneAndSnapsUnderAHeapOfBalls) {
    // The wall's right face is at x 20, where the chain is placed. The balls are stacked in rows
    // of five, so 15 make three rows, at y 0.6, 0.92 and 1.24.
    auto chainLevel = [](int balls) {
        std::vector<std::string> kids = {
            R"({"name": "Wall", "position": [19.8, 0, 0], "components": [{"type": "BoxCollider2D", "size": [0.4, 3]}]})",
            R"({"name": "Chain", "template": "Devices/Chain", "position": [20, 0, 0]})"};
        for (int i = 0; i < balls; ++i)
            kids.push_back(BallAt("Load " + std::to_string(i), 22.2f + 0.31f * static_cast<float>(i % 5), 0.6f + 0.32f * static_cast<float>(i / 5)));
        return Beside(kids);
    };
    LevelScene idle(chainLevel(0));
    ASSERT_TRUE(idle.Ready()) << idle.error;
    idle.Run(4.0f);
    Chain* chain = Find<Chain>(idle);
    ASSERT_NE(chain, nullptr);
    EXPECT_FALSE(chain->Broken()) << "its own plank is no strain";

    LevelScene loaded(chainLevel(15));
    ASSERT_TRUE(loaded.Ready()) << loaded.error;
    // The chain may be destroyed while the level runs, so it is held by handle and tested before
    // Broken is asked.
    Handle<Chain> snapped(Find<Chain>(loaded));
    ASSERT_TRUE(loaded.RunUntil([&] { return snapped && snapped->Broken(); }, 4.0f)) << "fifteen balls snap it";
    loaded.Run(3.0f);
    for (Ball* b : BallsNamed(loaded, "Load")) EXPECT_LT(b->GetTransform().Position().y, -2.0f) << "and drop";
}

TEST(MechanismTemplatesTest, TheFlipperFlingsALandingBallBackUpOverItsPin) {
    LevelScene game(Beside({R"({"name": "Flipper", "template": "Devices/Flipper", "position": [21, -1, 0]})", BallAt("Drop", 22.3f, 0.5f)}));
    ASSERT_TRUE(game.Ready()) << game.error;
    Ball* drop = BallsNamed(game, "Drop").at(0);
    float best = 0;
    // The kick is short, so each of the 90 frames is sampled and the highest upward speed kept.
    // The ball comes down 1.3 to the right of the flipper's position.
    for (int i = 0; i < 90; ++i) {
        game.Frame();
        best = std::max(best, drop->Rigidbody()->Velocity().y);
    }
    EXPECT_GT(best, 5.0f) << "kicked upwards";
}

TEST(MechanismTemplatesTest, ACrateThatFallsFarBurstsAndLetsItsNineBallsOut) {
    struct Case {
        float height;
        bool bursts;
    };
    // With the floor at -3, the crate starts about 1 unit above it in the first case and 4.5 in
    // the second.
    for (Case c : {Case{-2.0f, false}, Case{1.5f, true}}) {
        LevelScene game(Beside({R"({"name": "Crate", "template": "Devices/Box With Balls", "position": [22, )" + Num(c.height) + ", 0]}"}));
        ASSERT_TRUE(game.Ready()) << game.error;
        EXPECT_EQ(game.CurrentLevel().BallsOnStart, 9) << "its hidden balls count for the level";
        game.Frame();
        EXPECT_TRUE(BallsNamed(game, "Ball").empty()) << "hidden at first";
        game.Run(3.0f);
        BoxWithBalls* box = Find<BoxWithBalls>(game);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Broken(), c.bursts) << c.height;
        EXPECT_EQ(BallsNamed(game, "Ball").size(), c.bursts ? 9u : 0u) << c.height;
    }
}

}  // namespace
}  // namespace df
