/*
 * Plays fixture levels to a win and checks what the win brings: gems, stars and car points, under
 * default and remote reward settings, on a replay and on a bonus level. Level results are read
 * from the session data right after the win, and the gem balance after the button that leaves the
 * victory screen. A last test drives the VIP callbacks directly and checks which ball effect stays
 * selected, then that skin data matches the scene's ball styles.
 */
#include <gtest/gtest.h>

#include "balls/BallsCounter.h"
#include "balls/BallsMaterialManager.h"
#include "core/GameHarness.h"
#include "levels/ILevelDefinition.h"
#include "ui/PlayToResult.h"
#include "platform/core/Log.h"
#include "progress/EconomyReport.h"
#include "progress/GameLogicUtil.h"
#include "ui/GameUIManager.h"
#include "ui/Popups.h"

namespace df {
namespace {

using test::GameHarness;
using test::LevelSpec;

using test::DropLevel;
using test::WinLevel;

TEST(EconomyFlowTest, ThreeWonLevelsPayWhatTheEconomyReportSays) {
    struct Case {
        const char* what;
        std::function<void(MavloGameConfig&)> config;
        int gemsPerLevel;
    };
    // Both amounts are for three stars: the second case pays 2 + 4 * 3 = 14.
    const Case cases[] = {
        {"default settings", nullptr, 35},
        {"a remote reward of 2 + 4 per star", [](MavloGameConfig& c) { c.levelRewardBase = 2; c.levelRewardForStar = 4; }, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game({.levels = {DropLevel("Drop A"), DropLevel("Drop B"), DropLevel("Drop C")}, .config = c.config});
        ASSERT_TRUE(game.started);
        GameManager& gm = game.Manager();
        // Built while the harness's remote config is in place, so the report's balances follow the
        // same rewards as the played levels.
        std::vector<nlohmann::ordered_json> report = EconomyReport::Build({.through = 2, .stars = 3});
        ASSERT_EQ(report.size(), 5u);
        for (int level = 0; level < 3; ++level) {
            SCOPED_TRACE(level);
            WinLevel(game);
            EXPECT_EQ(gm.sessionData.StarsForLevel, 3);
            EXPECT_EQ(gm.sessionData.LevelGemsReward, c.gemsPerLevel);
            // Row 0 comes before the first level, so level 0 is compared with row 1 and level 2
            // with row 3.
            const auto& row = report[static_cast<size_t>(level) + 1];
            CarData& car = gm.GetData().GetCarsData()->FindCar(row["car"]["id"].get<int>());
            EXPECT_EQ(car.GetUnlockProgress(), row["car"]["progress"].get<int>());
            // Compares addresses: the session must point at the car inside the save data, not at a
            // copy of it.
            EXPECT_EQ(gm.sessionData.TargetCar, &car);
            EXPECT_EQ(gm.GetData().GetLevelStars(level), 3);
            test::PressNextLevel(game);
            EXPECT_EQ(gm.GetData().GetGemCount(), row["balance"].get<int>());
            // The fresh save starts without gems, so the balance is a plain running sum: 35, 70,
            // 105 by default and 14, 28, 42 in the second case.
            EXPECT_EQ(gm.GetData().GetGemCount(), c.gemsPerLevel * (level + 1));
        }
    }
}

TEST(EconomyFlowTest, AReplayPaysAgainAndBetterStarsReplaceTheStoredOnes) {
    GameHarness game({.levels = {DropLevel("Drop A"), DropLevel("Drop B")}});
    ASSERT_TRUE(game.started);
    GameManager& gm = game.Manager();
    // Two stars are stored beforehand so that the three-star win has a lower result to replace.
    gm.GetData().SetLevelStars(0, 2);
    WinLevel(game);
    EXPECT_EQ(gm.GetData().GetLevelStars(0), 3);
    // The replay as its rewarded advert would start it.
    test::WaitForVictoryButtons(game);
    test::VictoryScreen(game).PerformRestart();
    ASSERT_TRUE(game.RunUntil([&] { return gm.GetState() == GameManager::State::Playing; }, 5.0f));
    EXPECT_EQ(game.CurrentLevel().definition->GetName(), "Drop A");
    WinLevel(game);
    test::PressNextLevel(game);
    // Two wins at 35 each. The first is paid as well, although it was left through the restart and
    // not through the next-level button.
    EXPECT_EQ(gm.GetData().GetGemCount(), 70);
    // Each of the two wins adds 10 points to the car.
    EXPECT_EQ(gm.GetData().GetCarsData()->FindCar(1).GetUnlockProgress(), 20);
}

TEST(EconomyFlowTest, ABonusLevelPaysABallsWorthAndNoCarPoints) {
    std::vector<std::string> catalogue(8, "Drop A");
    // Starting at index 4 puts the bonus level directly after the first win. The session's first
    // level is a normal one, so the test can't start on the bonus level itself.
    GameHarness game({.levels = {DropLevel("Drop A"), DropLevel("Drop Bonus")}, .catalogue = catalogue, .bonus = {"Drop Bonus"}, .startIndex = 4});
    ASSERT_TRUE(game.started);
    GameManager& gm = game.Manager();
    WinLevel(game);
    test::PressNextLevel(game);
    EXPECT_EQ(gm.GetData().GetGemCount(), 35);
    ASSERT_TRUE(gm.sessionData.IsBonusLevel);
    WinLevel(game);
    EXPECT_EQ(gm.sessionData.LevelGemsReward, 5) << "one gem per ball in the truck";
    test::TakeBonusGems(game);
    // The 35 from the normal level plus 5 for the bonus.
    EXPECT_EQ(gm.GetData().GetGemCount(), 40);
    EXPECT_EQ(gm.GetData().GetCarsData()->FindCar(1).GetUnlockProgress(), 10) << "a bonus level gives no car points";
    // The bonus level shares index 5 with the normal level that follows it, so stars stored here
    // would count for a level not yet played.
    EXPECT_FALSE(gm.GetData().HasLevelStars(5)) << "nor stars";
}

TEST(EconomyFlowTest, VipStartAndEndReselectTheBallEffect) {
    GameHarness game({.levels = {DropLevel("Drop A")}});
    ASSERT_TRUE(game.started);
    GameManager& gm = game.Manager();
    ASSERT_NE(game.GetScene().FindService<BallsMaterialManager>(), nullptr);
    Data::BallEffectsData& effects = *gm.GetData().GetBallEffectsData();
    SubscriptionLocalData& vip = gm.GetData().GetSubscriptionData();

    // Capturing starts before the first activation, so an error logged while the effect is being
    // selected is counted.
    LogCapture log;
    vip.OnActivated();
    ASSERT_TRUE(effects.HasSelectedEffect());
    EXPECT_EQ(effects.GetSelectedEffect()->id, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "a first subscription is not an attempt to select a locked effect";

    vip.SetSubscriptionDays(7);
    // Picks an effect other than the first; otherwise the return to effect 0 after the next
    // activation would prove nothing.
    GameLogicUtil::SelectBallEffect(&effects.FindEffect(2), false);
    EXPECT_EQ(effects.GetSelectedEffect()->id, 2);
    vip.OnDeactivated();
    EXPECT_FALSE(effects.HasSelectedEffect()) << "no effect shows without VIP";
    vip.OnActivated();
    ASSERT_TRUE(effects.HasSelectedEffect());
    EXPECT_EQ(effects.GetSelectedEffect()->id, 0) << "a new subscription starts again from the first effect";

    // The skins carry the looks of the scene's ball styles.
    BallsMaterialManager& materials = *game.GetScene().FindService<BallsMaterialManager>();
    // Stops the test here if there are no styles, because the next checks index element 0.
    ASSERT_FALSE(materials.ballStyles.empty());
    EXPECT_EQ(gm.GetData().GetBallsData()->FindBall(0).GetMesh(), materials.ballStyles[0].mesh);
    EXPECT_EQ(GameLogicUtil::GetBallsSpriteImage(0), materials.ballStyles[0].sprite);

    // A skin chosen while balls are on screen restyles them; the level plays on.
    gm.GetData().GetBallsData()->SetBallOwned(0);
    GameLogicUtil::SelectBall(0);
    WinLevel(game);
}

}  // namespace
}  // namespace df
