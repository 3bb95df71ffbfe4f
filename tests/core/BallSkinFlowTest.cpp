/*
 * Runs the game headless on fixture levels and checks what shows on the balls and the sand. One
 * test buys a skin and follows it through the current level, the next one and a new session on the
 * same save. The other starts at various level indices and compares the texture of the shared sand
 * material with that of a named one. Both rely on the harness having run a frame, since the
 * manager starts a level from the frame loop.
 */
#include <gtest/gtest.h>

#include "balls/Ball.h"
#include "balls/BallsManager.h"
#include "balls/BallsMaterialManager.h"
#include "balls/ColorSchemeManager.h"
#include "platform/render/RenderLibrary.h"
#include "core/GameHarness.h"
#include "platform/render/MeshRenderer.h"
#include "progress/BallsData.h"
#include "progress/GameLogicUtil.h"

namespace df {
namespace {

using test::DropLevel;
using test::GameHarness;
using test::LevelSpec;

/// How many of the level's balls wear skin `id`'s mesh, of how many there are.
std::pair<int, int> Wearing(GameHarness& game, int id) {
    const BallsMaterialManager& materials = game.GetScene().GetService<BallsMaterialManager>();
    const BallsManager& balls = game.GetScene().GetService<BallsManager>();
    int wearing = 0, total = 0;
    // Inactive balls count too, so a restyle that reached just the active ones would show up as a
    // mismatch.
    for (const auto* registry : {&balls.ActiveBalls, &balls.InactiveBalls})
        for (const auto& [key, handle] : *registry)
            if (Ball* b = handle.Get()) {
                ++total;
                // Adds 1 or 0: a ball without a renderer raises total but not wearing. The id must
                // be a valid index into ballStyles.
                wearing += b->Renderer() && b->Renderer()->mesh == materials.ballStyles[static_cast<size_t>(id)].mesh;
            }
    return {wearing, total};
}

TEST(BallSkinFlowTest, ABoughtSkinIsWornAtOnceOnTheNextLevelAndAfterARestart) {
    GameHarness game({.levels = {DropLevel("Drop A"), DropLevel("Drop B")}});
    ASSERT_TRUE(game.started);
    game.Run(0.2f);
    EXPECT_EQ(Wearing(game, 0), std::make_pair(5, 5)) << "a fresh save wears the classic skin";

    GameManager& gm = game.Manager();
    gm.GetData().SetGemCount(1000);
    Data::BallData* won = GameLogicUtil::BuyRandomBall(0);
    ASSERT_NE(won, nullptr);
    EXPECT_LT(gm.GetData().GetGemCount(), 1000);
    // No frame runs between the purchase and this check, so the restyle has to happen inside
    // BuyRandomBall.
    EXPECT_EQ(Wearing(game, won->id), std::make_pair(5, 5)) << "the balls on screen change at once";

    gm.GoToLevelOffset(1, false);
    game.Run(0.2f);
    EXPECT_EQ(Wearing(game, won->id), std::make_pair(5, 5)) << "the next level's balls";

    // Copied out so that nothing below reads through won once the session is gone.
    int id = won->id;
    // The old session is destroyed before the new one is built, so the two never overlap. The
    // prefs store belongs to the harness and outlives both.
    game.session.reset();
    game.session = std::make_unique<GameSession>();
    ASSERT_TRUE(game.session->Start());
    game.Run(0.2f);
    EXPECT_EQ(game.Manager().GetData().GetBallsData()->GetSelectedBall().id, id);
    EXPECT_EQ(Wearing(game, id), std::make_pair(5, 5)) << "after a restart";
}

TEST(BallSkinFlowTest, EachLevelStartsInTheColourSchemeOfItsIndexAndBonusLevelsInGold) {
    // The scheme is index / every, wrapped over four: 17 / 5 gives 3, while 20 / 5 gives 4 and
    // wraps to 0. An interval of 0 stays on scheme 0.
    struct Case {
        int every, index;
        const char* sand;
        int scheme;
    } cases[] = {
        {5, 0, "Sand Desert", 0}, {5, 4, "Sand Desert", 0}, {5, 5, "Sand Coral", 1},
        {5, 17, "Sand Mint", 3}, {5, 20, "Sand Desert", 0}, {0, 7, "Sand Desert", 0},
        {1, 2, "Sand Moon", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " every " + std::to_string(c.every));
        GameHarness game({.levels = {DropLevel("Drop A")},
                          .config =
                              [&](MavloGameConfig& cfg) {
                                  cfg.colorSchemeChangeEvery = c.every;
                                  cfg.bonusLevelEnabled = 0;
                              },
                          .startIndex = c.index});
        ASSERT_TRUE(game.started);
        auto sand = RenderLibrary::FindMaterial("Sand");
        EXPECT_EQ(sand->MainTexture(), RenderLibrary::FindMaterial(c.sand)->MainTexture());
        EXPECT_EQ(game.GetScene().GetService<ColorSchemeManager>().CurrentSchemeNum(), c.scheme);
    }
    {
        // After level 5 (index 4) comes a bonus level, and level 6 (index 5) after that.
        std::vector<std::string> catalogue(8, "Drop A");
        GameHarness game({.levels = {DropLevel("Drop A"), DropLevel("Drop Bonus")}, .catalogue = catalogue, .bonus = {"Drop Bonus"},
                          .startIndex = 4});
        ASSERT_TRUE(game.started);
        GameManager& gm = game.Manager();
        // The index moves to 5, but the bonus level takes its turn first and leaves the scheme
        // number where index 4 put it.
        gm.GoToLevelOffset(1, false);
        game.Frame();
        ASSERT_TRUE(gm.sessionData.IsBonusLevel);
        EXPECT_EQ(RenderLibrary::FindMaterial("Sand")->MainTexture(), RenderLibrary::FindMaterial("Sand Gold")->MainTexture());
        EXPECT_EQ(game.GetScene().GetService<ColorSchemeManager>().CurrentSchemeNum(), 0) << "the bonus keeps the number";
        // Offset 0 is enough to leave the bonus level, because the index already stands at 5.
        gm.GoToLevelOffset(0, false);
        game.Frame();
        ASSERT_FALSE(gm.sessionData.IsBonusLevel);
        EXPECT_EQ(RenderLibrary::FindMaterial("Sand")->MainTexture(), RenderLibrary::FindMaterial("Sand Coral")->MainTexture());
    }
    // The harness has left its scope and ended its session, but the material library outlives it,
    // so a texture left swapped would leak into later tests.
    EXPECT_EQ(RenderLibrary::FindMaterial("Sand")->MainTexture(), RenderLibrary::FindMaterial("Sand Desert")->MainTexture())
        << "the sand is back to the desert once the game scene is gone";
}

}  // namespace
}  // namespace df
