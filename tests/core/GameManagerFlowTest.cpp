/*
 * Drives the game manager through its states and checks level order, bonus levels, star limits and
 * how strongly the truck squashes balls. A level stays in Playing until the truck is tapped with
 * enough balls in, then passes through AwaitingResultScreen to ResultScreen, by which time the
 * saved index has already moved on. Level changes are requested with an offset from that index and
 * take effect in the next frame, so the tests run a frame before looking at the new level.
 */
#include <gtest/gtest.h>

#include "balls/Ball.h"
#include "balls/BallsCounter.h"
#include "balls/BallsManager.h"
#include "core/GameHarness.h"
#include "levels/ILevelDefinition.h"
#include "levels/LevelLoader.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"

namespace df {
namespace {

using test::GameHarness;
using test::DropLevel;
using test::LevelSpec;

/// Balls held in a pocket in the sand, far from the truck.
LevelSpec PocketLevel(const std::string& name, int balls) {
    return {name, 10.0f, 3.0f, 4.0f, {test::SpawnerJson(0, 9, balls, 0, 0.4f, 0.9f)}};
}

// Gives an empty name when the level has no definition, so a comparison fails instead of crashing.
std::string LevelName(GameHarness& game) {
    Level& level = game.CurrentLevel();
    return level.definition ? level.definition->GetName() : "";
}

// Presses and releases the same finger at one point, so the touch is a tap and not a drag. The
// caller must run a frame afterwards for the game to react.
void TapTruck(GameHarness& game) {
    Vec3 truck = game.CurrentLevel().FinishBucket->GetTransform().Position();
    game.Down(0, {truck.x, truck.y + 0.6f});
    game.Up(0, {truck.x, truck.y + 0.6f});
}

TEST(GameManagerFlowTest, PlaysALevelFromStartToTheNextLevelAndReplaysIt) {
    GameHarness game({.levels = {DropLevel("Drop A"), DropLevel("Drop B")}});
    ASSERT_TRUE(game.started);
    GameManager& gm = game.Manager();
    EXPECT_EQ(LevelName(game), "Drop A");
    EXPECT_EQ(game.CurrentLevel().BallsOnStart, 5);
    EXPECT_EQ(game.CurrentLevel().BallsToWin, 2);

    TapTruck(game);  // before the minimum is in, a tap means nothing
    game.Run(0.1f);
    EXPECT_EQ(gm.GetState(), GameManager::State::Playing);

    // Waits for both conditions, since the last ball can touch the bucket while things are still
    // moving.
    ASSERT_TRUE(game.RunUntil(
        [&] { return game.CurrentLevel().FinishBucket->GetTotalContactedBalls() == 5 && game.CurrentLevel().IsEverythingSettled(); },
        6.0f));
    EXPECT_TRUE(game.CurrentLevel().MinBallsCollected());
    game.Run(0.5f);
    EXPECT_EQ(gm.GetState(), GameManager::State::Playing) << "the level waits for the truck tap";

    LogCapture log;
    TapTruck(game);
    game.Frame();
    EXPECT_EQ(gm.GetState(), GameManager::State::AwaitingResultScreen);
    ASSERT_TRUE(game.RunUntil([&] { return gm.GetState() == GameManager::State::ResultScreen; }, 4.0f));
    // The log counts levels from 1, so index 0 appears as level 1.
    EXPECT_EQ(log.Count(LogLevel::Info, "Level completed: 1, balls count = 5"), 1);
    EXPECT_EQ(gm.sessionData.StarsForLevel, 3);
    EXPECT_EQ(gm.GetData().GetLevel(), 1) << "the index moves on before any victory screen";

    // Offset 0 starts the next level because completing the last one already moved the index from
    // 0 to 1.
    gm.GoToLevelOffset(0, false);
    game.Frame();
    EXPECT_EQ(gm.GetState(), GameManager::State::Playing);
    EXPECT_EQ(LevelName(game), "Drop B");
    EXPECT_EQ(gm.sessionData.Level, 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Starting level: 2"), 1);

    // Replaying the level just completed, as the victory screen does.
    gm.sessionData.LevelRestartedFromWinScreen = true;
    // The index is 1 by now, so going back one returns to the level just completed.
    gm.GoToLevelOffset(-1, false);
    game.Frame();
    EXPECT_EQ(LevelName(game), "Drop A");
    EXPECT_EQ(gm.GetData().GetLevel(), 0);
    EXPECT_FALSE(gm.sessionData.IsBonusLevel);

    // The handle doesn't keep the level alive, so it turns empty when the object is destroyed.
    Handle<Level> before(&game.CurrentLevel());
    gm.RestartLevel();
    // The flag is set at once, while the level itself is replaced during the next frame.
    EXPECT_TRUE(gm.sessionData.LevelRestarted);
    game.Frame();
    EXPECT_FALSE(before) << "the old level object is gone after the frame";
    EXPECT_EQ(LevelName(game), "Drop A");
    EXPECT_EQ(game.CurrentLevel().FinishBucket->GetTotalContactedBalls(), 0);
}

TEST(GameManagerFlowTest, BonusLevelsComeAtFiveNineThirteenAndNeverFirst) {
    std::vector<std::string> catalogue(15, "Drop A");
    // Index 5 would normally bring a bonus level first, which makes it the right place to show
    // that the session's first level is exempt.
    GameHarness game({.levels = {DropLevel("Drop A"), DropLevel("Drop Bonus")},
                      .catalogue = catalogue,
                      .bonus = {"Drop Bonus"},
                      .startIndex = 5});
    ASSERT_TRUE(game.started);
    GameManager& gm = game.Manager();
    EXPECT_FALSE(gm.sessionData.IsBonusLevel) << "the first level after the scene loads is a normal one";

    struct Played {
        int index;
        bool bonus;
        bool operator==(const Played&) const = default;
    };
    std::vector<Played> played{{gm.sessionData.Level, gm.sessionData.IsBonusLevel}};
    // Eleven skips plus the starting level give the twelve entries expected below.
    for (int i = 0; i < 11; ++i) {
        gm.SkipLevel();
        ASSERT_TRUE(game.RunUntil([&] { return gm.GetState() == GameManager::State::ResultScreen; }, 1.0f));
        gm.GoToLevelOffset(0, false);
        game.Frame();
        played.push_back({gm.sessionData.Level, gm.sessionData.IsBonusLevel});
    }
    // A bonus level comes before the normal level of the same index and doesn't use the index up:
    // skipping 8 leads to the bonus at 9, and skipping that leads to the normal 9.
    std::vector<Played> expected{{5, false}, {6, false}, {7, false}, {8, false}, {9, true},  {9, false},
                                 {10, false}, {11, false}, {12, false}, {13, true}, {13, false}, {14, false}};
    // Must stop the test on a mismatch, because the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(played.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(played[i] == expected[i]) << "start " << i << ": index " << played[i].index << " bonus " << played[i].bonus;

    // Back on a bonus level: a restart replays it as a bonus level, a replay from the victory
    // screen starts the normal level.
    gm.GetData().SetLevel(16);
    // Moves to 17, the next bonus index after 13 in steps of four. It lies past the 15 catalogue
    // entries, so bonus levels go on beyond the end of the list.
    gm.GoToLevelOffset(1, false);
    game.Frame();
    ASSERT_TRUE(gm.sessionData.IsBonusLevel);
    EXPECT_EQ(LevelName(game), "Drop Bonus");
    // One ball is enough on a bonus level, whereas the normal level with the same five balls asks
    // for two.
    EXPECT_EQ(game.CurrentLevel().BallsToWin, 1);
    gm.RestartLevel();
    game.Frame();
    EXPECT_TRUE(gm.sessionData.IsBonusLevel);
    gm.sessionData.LevelRestartedFromWinScreen = true;
    // The same flag and offset took a normal level back by one index above. From a bonus level the
    // index stays at 17 and its normal level starts.
    gm.GoToLevelOffset(-1, false);
    game.Frame();
    EXPECT_FALSE(gm.sessionData.IsBonusLevel);
    EXPECT_EQ(gm.sessionData.Level, 17) << "a bonus level keeps the index";
}

TEST(GameManagerFlowTest, GoingBackFromTheFirstLevelWrapsToTheLastEntry) {
    GameHarness game({.levels = {DropLevel("Drop A"), DropLevel("Drop B"), DropLevel("Drop C")}});
    ASSERT_TRUE(game.started);
    game.Manager().GoToLevelOffset(-1, false);
    game.Frame();
    // The saved index itself is wrapped: with three levels, 0 - 1 is stored as 2.
    EXPECT_EQ(game.Manager().GetData().GetLevel(), 2);
    EXPECT_EQ(LevelName(game), "Drop C");
}

TEST(GameManagerFlowTest, StarsNeedStrictlyMoreThanEachShareOfTheBalls) {
    GameHarness game({.levels = {PocketLevel("Ten", 10)}});
    ASSERT_TRUE(game.started);
    ASSERT_EQ(game.CurrentLevel().BallsOnStart, 10);
    EXPECT_EQ(game.CurrentLevel().BallsToWin, 4);
    struct Case {
        int delivered;
        int stars;
    };
    // With ten balls, 4 meet the minimum but earn nothing. Exactly 5 still gives no star and 6
    // gives the first; 7 gives the second, and 8 is not yet enough for the third, which needs 9.
    for (Case c : {Case{4, 0}, Case{5, 0}, Case{6, 1}, Case{7, 2}, Case{8, 2}, Case{9, 3}}) {
        // Each case needs a new level, because the bucket would otherwise keep the balls counted
        // in the case before.
        game.Manager().RestartLevel();
        game.Frame();
        Level& level = game.CurrentLevel();
        int fed = 0;
        for (const auto& [id, ball] : game.Manager().BallsManager->ActiveBalls)
            if (ball && fed < c.delivered) {
                // Calls the trigger handler directly, so a ball counts as delivered without having
                // to travel from its pocket to the truck.
                level.FinishBucket->OnTriggerEnter2D(*ball->GetGameObject().GetComponent<Collider2D>());
                ++fed;
            }
        // Guards against a level with too few live balls, which would make the star check
        // meaningless.
        ASSERT_EQ(fed, c.delivered);
        game.Run(0.2f);
        EXPECT_EQ(level.GetStars(), c.stars) << c.delivered << " balls delivered";
        EXPECT_TRUE(level.MinBallsCollected());
        // Even with nine balls in, the level doesn't end by itself, as nobody taps the truck.
        EXPECT_EQ(game.Manager().GetState(), GameManager::State::Playing);
    }
}

TEST(GameManagerFlowTest, TheTruckSquashesBallsLessInFullerLevels) {
    GameHarness game({.levels = {PocketLevel("Ten", 10)}});
    ASSERT_TRUE(game.started);
    Level& level = game.CurrentLevel();
    // The expected values follow 23 / (27 + balls), so ten balls give 23 / 37, about 0.62.
    EXPECT_NEAR(level.FinishBucket->SquashColliders, 23.0f / 37.0f, 1e-5f);
    struct Case {
        int balls;
        float squash;
    };
    // For 500 balls the formula would give 23 / 527, about 0.044, so the lower limit of 0.05
    // applies. Zero balls give the largest value here, 23 / 27.
    for (Case c : {Case{50, 23.0f / 77.0f}, Case{500, 0.05f}, Case{0, 23.0f / 27.0f}}) {
        level.BallsOnStart = c.balls;
        // Repeats the initialisation by hand to recompute the squash from the changed count; the
        // balls in the scene stay as they are.
        level.OnInitialized();
        EXPECT_NEAR(level.FinishBucket->SquashColliders, c.squash, 1e-5f) << c.balls << " balls";
    }
}

}  // namespace
}  // namespace df
