#include <gtest/gtest.h>

#include "balls/Ball.h"
#include "balls/BallsManager.h"
#include "balls/BallsMaterialManager.h"
#include "core/GameHarness.h"
#include "platform/render/MeshRenderer.h"
#include "progress/BallsData.h"
#include "progress/GameLogicUtil.h"

namespace df {
namespace {

using test::GameHarness;
using test::LevelSpec;

LevelSpec DropLevel(const std::string& name) { return {name, 12.0f, 11.0f, 4.0f, {test::SpawnerJson(0, 4, 5, 3, 0.5f, 0)}}; }

/// How many of the level's balls wear skin `id`'s mesh, of how many there are.
std::pair<int, int> Wearing(GameHarness& game, int id) {
    const BallsMaterialManager& materials = game.GetScene().GetService<BallsMaterialManager>();
    const BallsManager& balls = game.GetScene().GetService<BallsManager>();
    int wearing = 0, total = 0;
    for (const auto* registry : {&balls.ActiveBalls, &balls.InactiveBalls})
        for (const auto& [key, handle] : *registry)
            if (Ball* b = handle.Get()) {
                ++total;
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
    EXPECT_EQ(Wearing(game, won->id), std::make_pair(5, 5)) << "the balls on screen change at once";

    gm.GoToLevelOffset(1, false);
    game.Run(0.2f);
    EXPECT_EQ(Wearing(game, won->id), std::make_pair(5, 5)) << "the next level's balls";

    int id = won->id;
    game.session.reset();
    game.session = std::make_unique<GameSession>();
    ASSERT_TRUE(game.session->Start());
    game.Run(0.2f);
    EXPECT_EQ(game.Manager().GetData().GetBallsData()->GetSelectedBall().id, id);
    EXPECT_EQ(Wearing(game, id), std::make_pair(5, 5)) << "after a restart";
}

}  // namespace
}  // namespace df
