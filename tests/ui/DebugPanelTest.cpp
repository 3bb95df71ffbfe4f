// The testers' debug panel: opening it, stepping effects and cars, multiplying the balls.
#include <gtest/gtest.h>

#include "balls/Ball.h"
#include "core/GameHarness.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "progress/CarsData.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "progress/GlobalDebugData.h"
#include "ui/DebugManager.h"

namespace df {
namespace {

using test::GameHarness;
using test::LevelSpec;

// The pocket of radius 1.6 around (0, 7) lies wholly inside the sand, which spans y 3 to 10 and x
// -2 to 2, so the balls stay enclosed and their number holds.
LevelSpec BallsLevel(int balls) { return {"Balls", 10.0f, 3.0f, 4.0f, {test::SpawnerJson(0, 7, balls, 0, 1.2f, 1.6f)}}; }

int BallsInScene(GameHarness& game) { return static_cast<int>(game.GetScene().FindObjectsOfType<Ball>().size()); }

DebugManager& Panel(GameHarness& game) {
    auto panels = game.GetScene().FindObjectsOfType<DebugManager>();
    EXPECT_EQ(panels.size(), 1u) << "a debug build carries the panel";
    return *panels.front();
}

TEST(DebugPanelTest, EffectsStepThroughNoneAndWrap) {
    struct Case {
        int current, direction, expected;
    };
    // With 4 effects the ids are 0 to 3, and -1 is none. Forward from 3 goes straight to 0, past
    // none; backward goes 0, -1, 3.
    for (Case c : {Case{-1, 1, 0}, Case{0, 1, 1}, Case{3, 1, 0}, Case{-1, -1, 3}, Case{2, -1, 1}, Case{0, -1, -1}})
        EXPECT_EQ(DebugManager::NextEffectId(c.current, 4, c.direction), c.expected)
            << "from " << c.current << " by " << c.direction;
}

TEST(DebugPanelTest, TheDebugKeyTogglesItAndThePanelSwitchesCarsOnlyToCarsThatExist) {
    GameHarness game({.levels = {BallsLevel(4)}});
    ASSERT_TRUE(game.started);
    DebugManager& panel = Panel(game);
    EXPECT_FALSE(panel.IsShown());
    // The key is only queued here; the panel opens in the frame that follows.
    game.Input().Feed({InputEvent::Kind::DebugKey, 0, {}, {}});
    game.Frame();
    EXPECT_TRUE(panel.IsShown());

    CarsData& cars = *game.Manager().GetData().GetCarsData();
    int last = cars.GetCars().back()->Id;
    EXPECT_TRUE(DebugManager::SetCarId(last));
    game.Frame();
    EXPECT_EQ(cars.GetSelectedCarId(), last);
    // The panel is open, so the first call closes it and the second opens it again, with carId
    // taken from the selection.
    panel.Toggle();  // reads the selected car
    panel.Toggle();
    panel.NextCar();
    game.Frame();
    EXPECT_EQ(cars.GetSelectedCarId(), last) << "no car past the last one";
    EXPECT_EQ(panel.carId, last);
    EXPECT_FALSE(DebugManager::SetCarId(-1));

    // Read first, so the check holds for any starting amount.
    int gems = game.Manager().GetData().GetGemCount();
    panel.AddGems();
    EXPECT_EQ(game.Manager().GetData().GetGemCount(), gems + DebugManager::GemsPerPress);
    ASSERT_NE(GameLogicUtil::ResolveDebugData(), nullptr);
    EXPECT_TRUE(GameLogicUtil::ResolveDebugData()->editorRewardedAvailable);
}

TEST(DebugPanelTest, BallsTimesTenCopiesEachLiveBallUnlessTheLevelHasTooMany) {
    struct Case {
        int balls;
        int expected;
        int warnings;
    };
    // Ten copies join each original: 16 + 160 = 176. At 151 the press adds nothing and logs one
    // warning.
    for (Case c : {Case{16, 176, 0}, Case{151, 151, 1}}) {
        GameHarness game({.levels = {BallsLevel(c.balls)}});
        ASSERT_TRUE(game.started);
        // Gives the spawner time to put out all its balls before they are counted.
        game.Run(0.3f);
        ASSERT_EQ(BallsInScene(game), c.balls);
        // Created after the level has loaded, so only messages from the press onwards are counted.
        LogCapture log;
        Panel(game).BallsX10();
        game.Frame();
        EXPECT_EQ(BallsInScene(game), c.expected) << c.balls << " balls";
        EXPECT_EQ(log.Count(LogLevel::Warning, "Sorry, too much balls"), c.warnings);
    }
}

}  // namespace
}  // namespace df
