// The HUD and the result panel as a player meets them: the back key, and windows that change
// shape while a level is played.
#include <gtest/gtest.h>

#include "balls/BallsCounter.h"
#include "core/GameHarness.h"
#include "levels/ILevelDefinition.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"
#include "ui/GameUIManager.h"

#include <cmath>

namespace df {
namespace {

using test::GameHarness;
using test::LevelSpec;

/// Five balls fall from just under a thin sand lid straight into the truck.
LevelSpec DropLevel(const std::string& name) { return {name, 12.0f, 11.0f, 4.0f, {test::SpawnerJson(0, 4, 5, 3, 0.5f, 0)}}; }

void Back(GameHarness& game) {
    game.Input().Feed({InputEvent::Kind::BackKey, 0, {}});
    game.Frame();
}

TEST(HudTest, BackClosesTheResultPanelTheWayForwardAndMeansNothingElseDuringPlay) {
    GameHarness game({.levels = {DropLevel("Drop A"), DropLevel("Drop B")}});
    ASSERT_TRUE(game.started);
    GameManager& gm = game.Manager();
    auto& ui = game.GetScene().GetService<GameUIManager>();
    Back(game);
    EXPECT_EQ(gm.GetState(), GameManager::State::Playing);
    EXPECT_EQ(game.CurrentLevel().definition->GetName(), "Drop A");

    ASSERT_TRUE(game.RunUntil([&] { return game.CurrentLevel().MinBallsCollected() && game.CurrentLevel().IsEverythingSettled(); }, 6.0f));
    Vec3 truck = game.CurrentLevel().FinishBucket->GetTransform().Position();
    game.Down(0, {truck.x, truck.y + 0.6f});
    game.Up(0, {truck.x, truck.y + 0.6f});
    ASSERT_TRUE(game.RunUntil([&] { return ui.ResultShowing(); }, 6.0f));
    Back(game);
    game.Frame();
    EXPECT_FALSE(ui.ResultShowing());
    EXPECT_EQ(gm.GetState(), GameManager::State::Playing);
    EXPECT_EQ(game.CurrentLevel().definition->GetName(), "Drop B");
}

TEST(HudTest, TheHudLaysItselfOutAgainWhenTheWindowChangesShape) {
    GameHarness game({.levels = {DropLevel("Drop A")}});
    ASSERT_TRUE(game.started);
    UiSystem& ui = game.GetScene().GetSystem<UiSystem>();
    auto hit = [&](Vec2 screen) {
        Graphic* g = ui.Raycast(screen);
        return g ? g->GetGameObject().Name() : std::string();
    };
    // The restart button sits in the top-left corner whatever the window: 9:16, 9:19.5, 3:4
    // and a landscape window.
    for (Vec2 size : {Vec2{540, 960}, Vec2{540, 1170}, Vec2{768, 1024}, Vec2{1600, 900}, Vec2{540, 960}}) {
        game.Input().SetScreenSize(size);
        game.Frame();
        float s = std::exp2((std::log2(size.x / 1080.0f) + std::log2(size.y / 1920.0f)) * 0.5f);
        EXPECT_EQ(hit({115 * s, size.y - 130 * s}), "Restart") << size.x << "x" << size.y;
        EXPECT_EQ(hit({size.x * 0.5f, size.y * 0.5f}), "") << "nothing of the HUD in the middle";
    }
}

}  // namespace
}  // namespace df
