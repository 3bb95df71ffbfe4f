/*
 * Pins down the numeric rules of the game's economy: level gems, car points and targets, bonus and
 * lucky box rhythm, chest and shop choices, subscription income, and the texts, timers and random
 * picks around them. Most tests walk a table of cases, set the remote settings, fill a preferences
 * store, build the player's data and then call the static rules. The rules reach that data and the
 * session record through the active scene, which the fixture installs when the data is first asked
 * for. The order matters: whatever the data reads while it is built has to be in the store
 * beforehand. Extreme inputs sit beside ordinary ones, so saturation and error logging are part of
 * the contract.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <set>

#include "events/SessionData.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPreferences.h"
#include "progress/CommonUtils.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "progress/SimpleTimer.h"
#include "sdk/LocalMavlo.h"
#include "sdk/Mavlo.h"

namespace df {
namespace {

using Configure = std::function<void(MavloGameConfig&)>;

/// A fresh save and SDK, and the rules pointed at a GameData and a session record of the test.
class EconomyRulesTest : public ::testing::Test {
protected:
    // The scene's callbacks capture this fixture, so they have to go before its members are
    // destroyed.
    void TearDown() override { GameLogicUtil::ClearActiveScene(); }

    // Starts from a default config on each call, so a setting from an earlier case does not leak
    // into the next one. A null function means plain defaults.
    void SetConfig(const Configure& configure) {
        MavloGameConfig config;
        if (configure) configure(config);
        sdk.Sdk().SetRemoteConfig(config);
    }
    /// Builds the player's data (after any store set-up) and makes it the active scene's.
    GameData& Data() {
        // Built once and then reused. A test that changes stored values the data reads on
        // construction has to call data.reset() first, or it keeps the old object.
        if (!data) {
            data = std::make_unique<GameData>(true);
            GameLogicUtil::ActiveScene scene;
            // The callbacks look at the members when called, so data rebuilt after a reset is
            // picked up through them.
            scene.gameData = [this] { return data.get(); };
            scene.session = [this] { return &session; };
            GameLogicUtil::SetActiveScene(scene);
        }
        return *data;
    }
    // Keeps the order of the input, so the comparisons also check the order in which a rule
    // returns balls.
    std::vector<int> Ids(const std::vector<Data::BallData*>& balls) {
        std::vector<int> ids;
        for (auto* b : balls) ids.push_back(b->id);
        return ids;
    }

    // Held by the test as well as by the scope, so raw keys can be written before the data exists
    // and read back afterwards.
    std::shared_ptr<MemoryPreferences> memory = std::make_shared<MemoryPreferences>();
    ScopedPrefsStore scope{memory};
    ScopedMavlo sdk;
    LogCapture log;
    SessionData session;
    // Declared last and therefore destroyed first, while the store, the SDK and the log capture
    // are still in place.
    std::unique_ptr<GameData> data;
};

TEST_F(EconomyRulesTest, LevelGemsByStarsBallsCarStepsAndSettings) {
    struct Case {
        const char* what;
        bool bonus;
        int balls;
        int stars;
        int approvedSteps;
        Configure config;
        int gems;
        bool logged;
    };
    // With default settings a normal level pays 5 + 10 x stars, then grows by 0.05 per approved
    // car step: three stars and two steps give 35 x 1.1 = 38.5. Halves go to the even neighbour,
    // so 38.5 becomes 38 while 27.5 becomes 28. A bonus level pays one gem per ball in place of
    // the base and stars, with the same growth: 25 x 1.1 = 27.5. Results outside 0..INT_MAX are
    // held at the nearer end and logged.
    const Case cases[] = {
        {"no stars", false, 0, 0, 0, nullptr, 5, false},
        {"one star", false, 0, 1, 0, nullptr, 15, false},
        {"two stars", false, 0, 2, 0, nullptr, 25, false},
        {"three stars", false, 0, 3, 0, nullptr, 35, false},
        {"two car steps: 38.5 goes to the even 38", false, 0, 3, 2, nullptr, 38, false},
        {"one car step: 36.75", false, 0, 3, 1, nullptr, 37, false},
        {"bonus, 25 balls, rate 0.1: 27.5 goes to 28", true, 25, 0, 2, nullptr, 28, false},
        {"bonus ignores the stars", true, 12, 3, 0, nullptr, 12, false},
        {"bonus with an empty truck", true, 0, 0, 0, nullptr, 0, false},
        {"bonus with a count below zero", true, -4, 0, 0, nullptr, 0, false},
        {"stars below zero count as none", false, 0, -2, 0, nullptr, 5, false},
        {"a remote base and star value", false, 0, 2, 0, [](MavloGameConfig& c) { c.levelRewardBase = 20; c.levelRewardForStar = 7; }, 34, false},
        {"huge base and star value saturate", false, 0, 3, 0,
         [](MavloGameConfig& c) { c.levelRewardBase = INT_MAX; c.levelRewardForStar = INT_MAX; }, INT_MAX, true},
        {"a huge ratio step saturates", false, 0, 3, 5, [](MavloGameConfig& c) { c.carGemsRatioStep = 1e30f; }, INT_MAX, true},
        {"a negative base pays nothing", false, 0, 1, 0, [](MavloGameConfig& c) { c.levelRewardBase = -100; }, 0, true},
        {"a ratio step of -1 per step pays nothing", false, 0, 3, 2, [](MavloGameConfig& c) { c.carGemsRatioStep = -1.0f; }, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the fixture's store for one case, so approved steps do not carry over between
        // rows.
        ScopedPrefsStore store;
        store.Store().SetInt("GemsIncreaseStepsApproved", c.approvedSteps);
        SetConfig(c.config);
        // Dropping the old data makes the next Data() call load this case's step count from the
        // store just filled.
        data.reset();
        Data();
        session.StarsForLevel = c.stars;
        // Cleared after the set-up, so the check below counts just what the reward rule logs.
        log.Clear();
        EXPECT_EQ(GameLogicUtil::EvalBaseRewardForLevel(c.bonus, c.balls), c.gems);
        EXPECT_EQ(log.Count(LogLevel::Error, "Level reward out of range") > 0, c.logged);
    }
}

TEST_F(EconomyRulesTest, CarPointsAndWhetherTheyFinishTheTargetCar) {
    // Two stars give 8 points and three give 10. The other counts tried, including -1 and 4
    // outside the range, give the base of 6.
    for (auto [stars, points] : std::vector<std::pair<int, int>>{{0, 6}, {1, 6}, {2, 8}, {3, 10}, {-1, 6}, {4, 6}})
        EXPECT_EQ(GameLogicUtil::EvalCarPointsForLevelCompletion(7, stars), points) << stars << " stars";

    struct Case {
        const char* what;
        CarDataState state;
        int progress;  // unlock progress while locked, level progress otherwise
        int stars;
        bool finishes;
    };
    // Car 1 needs 110 points to unlock and 150 for its first upgrade. From 100, two stars reach
    // 108 and fall short, while three stars reach exactly 110, which counts as finished. An
    // UNLOCKED car answers false even with points to spare. For the INT_MAX row, adding 10 in
    // plain int arithmetic would overflow, so the comparison must not rely on it.
    const Case cases[] = {
        {"108 of 110", CarDataState::LOCKED, 100, 2, false},
        {"110 of 110", CarDataState::LOCKED, 100, 3, true},
        {"waiting to be handed over", CarDataState::UNLOCKED, 100, 3, false},
        {"upgrade 148 of 150", CarDataState::PLAYABLE, 140, 2, false},
        {"upgrade 150 of 150", CarDataState::PLAYABLE, 140, 3, true},
        {"declined car upgrades too", CarDataState::NOT_RECEIVED, 142, 2, true},
        {"progress at the int's end does not wrap", CarDataState::PLAYABLE, INT_MAX, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedPrefsStore store;
        // The state decides which counter the level's points go to, so the case's progress is
        // stored under the matching key.
        bool locked = c.state == CarDataState::LOCKED;
        store.Store().SetInt(locked ? "Car1UnlockProgress" : "Car1LevelProgress", c.progress);
        // A car past the locked state gets its full unlock progress, which keeps the stored record
        // consistent with its state.
        if (!locked) store.Store().SetInt("Car1UnlockProgress", 110);
        store.Store().SetInt("Car1State", static_cast<int>(c.state));
        // Marks the records as already converted. Without it, loading could rewrite the stored
        // unlock progress, as the migration test in GameDataTest shows.
        store.Store().SetInt("CarsDataVersion", 1);
        data.reset();
        // The rule takes no car argument and works on the current target, so the case means
        // nothing unless that is car 1.
        ASSERT_EQ(Data().GetCarsData()->GetNextTargetCar().Id, 1);
        EXPECT_EQ(GameLogicUtil::WillCarBeUnlockedOrUpgraded(4, c.stars), c.finishes);
    }
}

TEST_F(EconomyRulesTest, CarTargetsFromTheSettingsAlwaysAtLeastOnePoint) {
    struct UnlockCase {
        const char* progression;
        int id;
        int target;
        bool logged;
    };
    // Each list entry is worth ten points, so "7" means 70. A car beyond the end of the list takes
    // the last entry: with "7, 9", car 2 gets 90. A list with an unreadable piece gives 150, even
    // for car 1, whose default target is 110, and does not log a range error. Results below 1
    // become 1, since a target of zero would leave progress ratios dividing by zero.
    const UnlockCase unlock[] = {
        {nullptr, 0, 50, false},       {nullptr, 1, 110, false},     {nullptr, 2, 150, false},
        {nullptr, 10, 150, false},     {nullptr, 19, 150, false},    {"", 3, 150, false},
        {"7", 5, 70, false},           {"7, 9", 2, 90, false},       {"x,1", 1, 150, false},
        {"2147483647", 1, INT_MAX, true}, {"0", 1, 1, true},         {"-5", 2, 1, true},
    };
    for (const UnlockCase& c : unlock) {
        SCOPED_TRACE(std::string(c.progression ? c.progression : "(default)") + " car " + std::to_string(c.id));
        SetConfig([&](MavloGameConfig& cfg) {
            if (c.progression) cfg.carUnlockProgression = c.progression;
        });
        log.Clear();
        EXPECT_EQ(GameLogicUtil::EvalCarUnlockProgressTarget(c.id), c.target);
        EXPECT_EQ(log.Count(LogLevel::Error, "out of range") > 0, c.logged);
    }
    // Ids past the list are fine, but a negative id is a caller's mistake and throws.
    EXPECT_THROW(GameLogicUtil::EvalCarUnlockProgressTarget(-1), std::out_of_range);

    struct LevelCase {
        int base, step, id, level, target;
        bool logged;
    };
    // The target is 10 x (base + step x (id + level x 20)). For base 15, step 1, car 2 at level 1
    // that is 10 x (15 + 22) = 370. With all inputs near INT_MAX the product is about 9.2e19,
    // beyond even a signed 64-bit integer, so widening to int64_t alone would not be enough to
    // saturate correctly.
    const LevelCase level[] = {
        {15, 0, 0, 0, 150, false},  {15, 0, 19, 40, 150, false},  {15, 1, 2, 1, 370, false},
        {15, 1, 0, INT_MAX, INT_MAX, true}, {INT_MAX, INT_MAX, 19, INT_MAX, INT_MAX, true},
        {0, 0, 3, 0, 1, true},      {-15, 0, 3, 2, 1, true},       {15, INT_MIN, 1, INT_MAX, 1, true},
    };
    for (const LevelCase& c : level) {
        SCOPED_TRACE(std::to_string(c.base) + " + " + std::to_string(c.step) + " x (" + std::to_string(c.id) + " + " +
                     std::to_string(c.level) + " x 20)");
        SetConfig([&](MavloGameConfig& cfg) {
            cfg.carUpgradeBase = c.base;
            cfg.carUpgradeStep = c.step;
        });
        log.Clear();
        EXPECT_EQ(GameLogicUtil::EvalCarLevelProgressTarget(c.id, c.level), c.target);
        EXPECT_EQ(log.Count(LogLevel::Error, "out of range") > 0, c.logged);
    }
}

TEST_F(EconomyRulesTest, CarStepMovesTheTargetOnAndEarnsAPendingStep) {
    // Both keys have to be stored before the first Data() call, which loads the cars.
    memory->SetInt("CarsDataVersion", 1);
    memory->SetInt("Car1UnlockProgress", 100);
    CarsData& cars = *Data().GetCarsData();
    // Two stars add 8 points, so car 1 goes from 100 to 108 of 110 and stays locked.
    GameLogicUtil::CarStep step = GameLogicUtil::AddLevelCarProgress(cars, 3, 2);
    EXPECT_EQ(step.car->Id, 1);
    EXPECT_EQ(step.points, 8);
    EXPECT_FALSE(step.unlockedNow);
    // The ratio is the one from before the points were added, which gives a progress display its
    // starting position.
    EXPECT_FLOAT_EQ(step.oldRatio, 100.0f / 110.0f);

    // One star adds 6 points and takes the car from 108 past 110.
    step = GameLogicUtil::AddLevelCarProgress(cars, 4, 1);
    EXPECT_TRUE(step.unlockedNow);
    EXPECT_EQ(step.oldState, CarDataState::LOCKED);
    EXPECT_EQ(cars.FindCar(1).GetState(), CarDataState::UNLOCKED);
    // Finishing a car moves the target on within the same call, so later points go to car 2.
    EXPECT_EQ(cars.GetNextTargetCar().Id, 2);
    EXPECT_EQ(cars.GetGemsIncreaseStepsPending(), 1);
    // One step of the default 0.05: the step just earned is counted once.
    EXPECT_FLOAT_EQ(step.nextCarGemsIncreaseRate, 0.05f);

    // An upgrade of an owned car: 140 + 10 reaches 150, the level rises and the excess is dropped.
    cars.SetNextTargetCar(0);
    cars.FindCar(0).SetLevelProgress(140);
    // Three stars add the 10 points that complete the upgrade.
    step = GameLogicUtil::AddLevelCarProgress(cars, 5, 3);
    EXPECT_TRUE(step.upgraded);
    EXPECT_EQ(cars.FindCar(0).GetLevel(), 1);
    EXPECT_EQ(cars.FindCar(0).GetLevelProgress(), 0);
    EXPECT_EQ(cars.GetGemsIncreaseStepsPending(), 2);
    // Car 1 is passed over because it is already UNLOCKED and waiting, no longer LOCKED.
    EXPECT_EQ(cars.GetNextTargetCar().Id, 2) << "the first locked car";
}

TEST_F(EconomyRulesTest, BonusLevelRhythm) {
    struct Case {
        const char* what;
        Configure config;
        std::set<int> due;  // among levels 0..20
    };
    // A level is due when its distance from the start level is a multiple of the interval; by
    // default the start is 5 and the interval 4, giving 5, 9, 13 and 17. Levels before the start
    // do not qualify. The sign of the interval is ignored, and zero leaves the start alone instead
    // of dividing by zero. The INT_MIN row needs arithmetic wider than int, because both the
    // distance and the interval's magnitude are 2^31. The switch has to be exactly 1.
    const Case cases[] = {
        {"defaults", nullptr, {5, 9, 13, 17}},
        {"every 0: only the start", [](MavloGameConfig& c) { c.bonusLevelEvery = 0; }, {5}},
        {"every -1: from the start on", [](MavloGameConfig& c) { c.bonusLevelEvery = -1; },
         {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"every 3 from 2", [](MavloGameConfig& c) { c.bonusLevelEvery = 3; c.bonusLevelStartFrom = 2; }, {2, 5, 8, 11, 14, 17, 20}},
        {"every -6 counts like 6", [](MavloGameConfig& c) { c.bonusLevelEvery = -6; }, {5, 11, 17}},
        {"switched off", [](MavloGameConfig& c) { c.bonusLevelEnabled = 0; }, {}},
        {"a switch of 2 is not on", [](MavloGameConfig& c) { c.bonusLevelEnabled = 2; }, {}},
        {"start at the int's floor, every INT_MIN: 2^31 levels on is level 0", [](MavloGameConfig& c) { c.bonusLevelStartFrom = INT_MIN; c.bonusLevelEvery = INT_MIN; }, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetConfig(c.config);
        std::set<int> due;
        // Starts below the first due level, so a bonus given too early shows up as an extra entry
        // in the set.
        for (int level = 0; level <= 20; ++level)
            if (GameLogicUtil::IsTimeForBonusLevel(level)) due.insert(level);
        EXPECT_EQ(due, c.due);
    }
    // The distance is 4294967295, which leaves 3 when divided by 7 and does not fit in 32 bits.
    SetConfig([](MavloGameConfig& c) { c.bonusLevelStartFrom = INT_MIN; c.bonusLevelEvery = 7; });
    EXPECT_FALSE(GameLogicUtil::IsTimeForBonusLevel(INT_MAX)) << "INT_MAX - INT_MIN is 2^32 - 1, not a multiple of 7";
}

TEST_F(EconomyRulesTest, LuckyBoxRhythmConsumedLevelsAndTheChest) {
    struct Case {
        const char* what;
        Configure config;
        std::set<int> afterLevel;  // IsTimeForLuckyBox over 0..20 with nothing consumed
        std::set<int> chestIn;     // IsLuckyChestLevel over 0..20
    };
    // Switches from the player's flag to the level rhythm. The defaults have the chest on, so each
    // rhythm case has to turn it off first.
    auto noChest = [](MavloGameConfig& c) { c.luckyBoxSpawnOnLevel = 0; };
    // By default boxes follow levels 4, 10 and 16, a start of 4 and an interval of 6, and the
    // chest stands one level earlier, in 3, 9 and 15. The two rules differ before the start: with
    // start 8 and interval 4, levels 0 and 4 still give a box, but level 3 holds no chest. The
    // last row shows that the chest levels stay the same when the flag decides about the box.
    const Case cases[] = {
        {"defaults without the chest", noChest, {4, 10, 16}, {3, 9, 15}},
        {"interval 0: exactly one box", [&](MavloGameConfig& c) { noChest(c); c.luckyLevelInterval = 0; }, {4}, {3}},
        {"interval -1: every level", [&](MavloGameConfig& c) { noChest(c); c.luckyLevelInterval = -1; },
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
         {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"a whole interval before the start qualifies", [&](MavloGameConfig& c) { noChest(c); c.luckyStartLevel = 8; c.luckyLevelInterval = 4; },
         {0, 4, 8, 12, 16, 20}, {7, 11, 15, 19}},
        {"the chest: only the flag decides", nullptr, {}, {3, 9, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetConfig(c.config);
        // Puts a player in the scene, since the chest variant reads a flag from the player's data.
        Data();
        std::set<int> after, chest;
        for (int level = 0; level <= 20; ++level) {
            if (GameLogicUtil::IsTimeForLuckyBox(level)) after.insert(level);
            if (GameLogicUtil::IsLuckyChestLevel(level)) chest.insert(level);
        }
        EXPECT_EQ(after, c.afterLevel);
        EXPECT_EQ(chest, c.chestIn);
    }

    // With the chest the answer is the player's flag, whatever the level.
    Data().SetHasLuckyBox(true);
    // Level 7 is outside the default rhythm, so a true answer can come from the flag alone.
    EXPECT_TRUE(GameLogicUtil::IsTimeForLuckyBox(7));

    // Back to the rhythm, where the list of consumed levels matters; the flag set above no longer
    // decides.
    SetConfig(noChest);
    EXPECT_EQ(GameLogicUtil::GetLuckyBoxConsumedLevels(), "");
    GameLogicUtil::ConsumeLuckyBoxLevel(4);
    // Read from the raw store to fix the saved format, a comma-separated list of level numbers.
    EXPECT_EQ(memory->GetString("LuckyBoxConsumedLevels", "?"), "4");
    EXPECT_FALSE(GameLogicUtil::IsTimeForLuckyBox(4)) << "a consumed level never gives a second box";
    GameLogicUtil::ConsumeLuckyBoxLevel(10);
    EXPECT_EQ(GameLogicUtil::GetLuckyBoxConsumedLevels(), "4,10");
    EXPECT_FALSE(GameLogicUtil::IsTimeForLuckyBox(10));
    // Consuming 4 and 10 must not block the next box in the rhythm.
    EXPECT_TRUE(GameLogicUtil::IsTimeForLuckyBox(16));

    // A damaged piece does not free the levels around it.
    memory->SetString("LuckyBoxConsumedLevels", "4,x, 10");
    // The list is read piece by piece: "x" is skipped and the space before 10 is tolerated, so
    // both levels stay consumed.
    EXPECT_FALSE(GameLogicUtil::IsTimeForLuckyBox(4));
    EXPECT_FALSE(GameLogicUtil::IsTimeForLuckyBox(10));
}

TEST_F(EconomyRulesTest, CityUnlockInstantPlayAndTheTutorialHint) {
    struct Case {
        int startInCity, unlock, level;
    };
    // The city opens at the start-in-city level when that lies between 0 and the unlock level, as
    // 10 does against 19. A negative value such as -1, or a later one such as 25, leaves the
    // unlock level in force.
    for (Case c : {Case{19, 19, 19}, Case{10, 19, 10}, Case{-1, 19, 19}, Case{25, 19, 19}, Case{0, 19, 0}}) {
        SetConfig([&](MavloGameConfig& cfg) {
            cfg.startInCityScreenAfterLevel = c.startInCity;
            cfg.sandCityUnlockLevel = c.unlock;
        });
        EXPECT_EQ(GameLogicUtil::GetSandCityUnlockLevelSmart(), c.level) << c.startInCity << " / " << c.unlock;
    }

    // The setting works once: consuming it reports whether it was set and clears it, so a second
    // call returns false.
    EXPECT_FALSE(GameLogicUtil::ConsumeInstantPlaySetting());
    GameLogicUtil::SetInstantPlaySetting();
    EXPECT_EQ(memory->GetInt("GameSettingInstantPlay", 0), 1);
    EXPECT_TRUE(GameLogicUtil::ConsumeInstantPlaySetting());
    // The default of -1 tells a written zero from a missing key.
    EXPECT_EQ(memory->GetInt("GameSettingInstantPlay", -1), 0);
    EXPECT_FALSE(GameLogicUtil::ConsumeInstantPlaySetting());

    // Has to come before this test's first Data() call, which would put a player in the scene.
    EXPECT_FALSE(GameLogicUtil::HideInputOnlyOnGroundHit()) << "no player data";
    for (auto [level, hint] : std::vector<std::pair<int, bool>>{{0, true}, {1, true}, {2, false}, {30, false}}) {
        Data().SetLevel(level);
        EXPECT_EQ(GameLogicUtil::HideInputOnlyOnGroundHit(), hint) << level;
    }
}

TEST_F(EconomyRulesTest, ChestRoomBallsPhasesAndPrizes) {
    Data::BallsData& balls = *Data().GetBallsData();
    // Passes the balls on in the order of the ids given, which lets the cases tell queue order
    // from selection order.
    auto pick = [&](std::vector<int> ids) {
        std::vector<Data::BallData*> selection;
        for (int id : ids) selection.push_back(&balls.FindBall(id));
        return GameLogicUtil::EvalNextChestBallToUnlock(selection)->id;
    };
    EXPECT_EQ(Ids(GameLogicUtil::EvalLockedChestBalls()), (std::vector<int>{18, 19, 20, 21, 22, 23, 24, 25, 26}));
    // Ball 19 heads the fixed queue even though 18 comes first in the selection. The next lines
    // show that 24 goes ahead of 18, 20, 21 and 22, and 21 ahead of 25.
    EXPECT_EQ(pick({18, 19, 20, 21, 22, 23, 24, 25, 26}), 19);
    EXPECT_EQ(pick({18, 20, 21, 22, 24}), 24) << "the queue's order, not the selection's";
    EXPECT_EQ(pick({25, 21}), 21);
    std::set<int> drawn;
    // If both balls are equally likely, the chance that 40 draws miss one of them is 2 in 2^40, so
    // this does not fail by bad luck in practice.
    for (int i = 0; i < 40; ++i) drawn.insert(pick({18, 20}));
    EXPECT_EQ(drawn, (std::set<int>{18, 20})) << "neither is queued: a random one";
    // An empty selection is logged but still yields a ball, so the caller gets a usable pointer.
    EXPECT_EQ(GameLogicUtil::EvalNextChestBallToUnlock({})->id, 18);
    EXPECT_EQ(log.Count(LogLevel::Error, "Invalid state. No available chest balls to unlock"), 1);
    balls.SetBallOwned(19);
    EXPECT_EQ(Ids(GameLogicUtil::EvalLockedChestBalls()), (std::vector<int>{18, 20, 21, 22, 23, 24, 25, 26}));

    // Phases: the forced queue 2, 3, 2, 3 by chest balls given, then 2 or 3 at random.
    struct Phase {
        int locked;
        std::set<int> phases;
    };
    // There are 9 chest balls, so 9 minus the locked count is the place in the queue: 8 locked
    // means one given, hence phase 3. From the fifth place on, with 5 locked, the phase is random.
    // Counts outside 0..9 must not index the queue, and 9 - INT_MIN would overflow an int.
    for (Phase p : {Phase{9, {2}}, Phase{8, {3}}, Phase{7, {2}}, Phase{6, {3}}, Phase{5, {2, 3}}, Phase{0, {2, 3}},
                    Phase{-5, {2, 3}}, Phase{100, {2, 3}}, Phase{INT_MIN, {2, 3}}, Phase{INT_MAX, {2, 3}}})
        for (int i = 0; i < 10; ++i) EXPECT_EQ(p.phases.count(GameLogicUtil::EvalChestRoomSuperPrizePhase(p.locked)), 1u) << p.locked;
    // Each list falls back to a fixed value with one error: phase 2, 50 gems and 500 gems. One bad
    // piece rejects the whole prize list, so the 1 in "1,x" is not paid, unlike the consumed
    // levels, where the good pieces are kept.
    SetConfig([](MavloGameConfig& c) {
        c.chestSuperPrizeRandomPhasesValues = "";
        c.chestGemPrizeValues = "";
        c.chestGemSuperPrizeValues = "1,x";
    });
    EXPECT_EQ(GameLogicUtil::EvalChestRoomSuperPrizePhase(0), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "Invalid chestSuperPrizeRandomPhasesValues configuration"), 1);
    EXPECT_EQ(GameLogicUtil::ProduceChestRoomGemsPrize(), 50);
    EXPECT_EQ(log.Count(LogLevel::Error, "Invalid chestGemPrizeValues configuration"), 1);
    EXPECT_EQ(GameLogicUtil::ProduceChestRoomGemsSuperPrize(), 500);
    EXPECT_EQ(log.Count(LogLevel::Error, "Invalid chestGemSuperPrizeValues configuration"), 1);

    // A readable but negative prize is a separate error and pays 0, so the player does not lose
    // gems.
    SetConfig([](MavloGameConfig& c) { c.chestGemPrizeValues = "-10"; });
    EXPECT_EQ(GameLogicUtil::ProduceChestRoomGemsPrize(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "Negative prize in chestGemPrizeValues"), 1);
    SetConfig(nullptr);
    // The prizes are random, so the loop checks membership in the default sets and not how often
    // each value comes up.
    std::set<int> prizes{25, 30, 35, 40, 45, 50, 55, 65, 75}, super{550, 625, 750};
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(prizes.count(GameLogicUtil::ProduceChestRoomGemsPrize()), 1u);
        EXPECT_EQ(super.count(GameLogicUtil::ProduceChestRoomGemsSuperPrize()), 1u);
    }
}

TEST_F(EconomyRulesTest, ShopBallsPagesPricesAndTheBallHandedOut) {
    Data::BallsData& balls = *Data().GetBallsData();
    // Ball 0 is owned from the start and balls 18 to 26 belong to the chest room, which leaves 1
    // to 17 for the shop.
    EXPECT_EQ(Ids(GameLogicUtil::EvalAvailableForBuyBalls()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
    // The first page holds 8 balls and the second 9, so the pages are not of equal size. Pages
    // that do not exist, including -1 and INT_MAX, come back empty, and turning the page number
    // into an offset must not overflow.
    EXPECT_EQ(Ids(GameLogicUtil::EvalAvailableForBuyBallsOnPage(0)), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Ids(GameLogicUtil::EvalAvailableForBuyBallsOnPage(1)), (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 16, 17}));
    EXPECT_TRUE(GameLogicUtil::EvalAvailableForBuyBallsOnPage(2).empty());
    EXPECT_TRUE(GameLogicUtil::EvalAvailableForBuyBallsOnPage(INT_MAX).empty());
    EXPECT_TRUE(GameLogicUtil::EvalAvailableForBuyBallsOnPage(-1).empty());

    EXPECT_EQ(GameLogicUtil::EvalNextRandomBallPrice(), 125);
    // Exactly the price is enough; one gem less is not.
    EXPECT_FALSE(GameLogicUtil::HaveReasonToVisitShop(124));
    EXPECT_TRUE(GameLogicUtil::HaveReasonToVisitShop(125));
    // Ball 4 is handed out first and ball 2 next, although ball 1 comes first in the list.
    EXPECT_EQ(GameLogicUtil::GetNextBallIdToOpen(GameLogicUtil::EvalAvailableForBuyBalls()), 4);
    balls.SetBallOwned(4);
    // One of the 17 balls is now gone, so the price is 125 + 125 x 1.
    EXPECT_EQ(GameLogicUtil::EvalNextRandomBallPrice(), 250);
    EXPECT_EQ(GameLogicUtil::GetNextBallIdToOpen(GameLogicUtil::EvalAvailableForBuyBalls()), 2);
    // Holds balls 1 and 3; the loop accepts either, so it does not depend on the random choice.
    std::vector<Data::BallData*> twoAndNine{&balls.FindBall(1), &balls.FindBall(3)};
    for (int i = 0; i < 10; ++i) {
        int id = GameLogicUtil::GetNextBallIdToOpen(twoAndNine);
        EXPECT_TRUE(id == 1 || id == 3);
    }
    // Differs from the chest room, where an empty selection is logged and answered with ball 18.
    EXPECT_THROW(GameLogicUtil::GetNextBallIdToOpen({}), std::logic_error);

    struct Price {
        int base, increment, notBoughtYet, price;
        bool logged;
    };
    // The price is base + increment x (17 - balls not bought yet): 100 + 50 x 7 = 450 with 10
    // left. For a count of INT_MIN the subtraction alone exceeds an int. A negative sum such as
    // 125 - 125 x 16 becomes 0 and is logged.
    for (Price p : {Price{125, 125, 17, 125, false}, Price{125, 125, 1, 2125, false}, Price{125, 125, 0, 2250, false},
                    Price{100, 50, 10, 450, false}, Price{INT_MAX, INT_MAX, 0, INT_MAX, true}, Price{125, INT_MAX, INT_MIN, INT_MAX, true},
                    Price{-500, 125, 17, 0, true}, Price{125, -125, 1, 0, true}}) {
        SetConfig([&](MavloGameConfig& c) {
            c.shopUnlockPriceBase = p.base;
            c.shopUnlockPriceIncrement = p.increment;
        });
        log.Clear();
        EXPECT_EQ(GameLogicUtil::EvalNextRandomBallPrice(p.notBoughtYet), p.price) << p.base << " + " << p.increment << " x (17 - " << p.notBoughtYet << ")";
        EXPECT_EQ(log.Count(LogLevel::Error, "Ball price out of range") > 0, p.logged);
    }

    // Restores the normal prices, so the final answer comes from the empty shelf and not from the
    // last case's settings.
    SetConfig(nullptr);
    for (int id = 1; id <= 17; ++id) balls.SetBallOwned(id);
    EXPECT_FALSE(GameLogicUtil::HaveReasonToVisitShop(INT_MAX)) << "nothing left for sale";
}

TEST_F(EconomyRulesTest, VipIncomeGrowsOverADayAndNeverPaysNegative) {
    // Freezes the present, so each stored reset date gives an exact elapsed time.
    ScopedFakeClock clock(1'800'000'000);
    struct Case {
        const char* what;
        bool active;
        int64_t secondsSinceReset;
        Configure config;
        int income;
    };
    auto income = [](int perDay, int threshold) {
        // Captures by value, because the returned function runs after the parameters are gone.
        return [=](MavloGameConfig& c) {
            c.subscriptionDailyIncome = perDay;
            c.subscriptionDailyIncomeThreshold = threshold;
        };
    };
    // Income grows evenly to the daily amount over 86400 seconds and stops there: half a day of
    // 350 is 175. Below the threshold the answer is -1, meaning nothing to collect, which differs
    // from a payable 0. A reset in the future counts as 0 gems earned, so it passes a negative
    // threshold without turning negative. A negative daily income gives -1 even where the
    // threshold would let it through.
    const Case cases[] = {
        {"not subscribed", false, 86400, nullptr, -1},
        {"a full day", true, 86400, nullptr, 350},
        {"half a day", true, 43200, nullptr, 175},
        {"two days pay one", true, 2 * 86400, nullptr, 350},
        {"a week pays one", true, 7 * 86400, nullptr, 350},
        {"just below the threshold", true, 2468, nullptr, -1},   // 9.997 gems
        {"just at the threshold", true, 2470, nullptr, 10},      // 10.006 gems
        {"a reset in the future", true, -3600, nullptr, -1},
        {"the first-activation default, 100 days ahead", true, -100 * 86400, nullptr, -1},
        {"threshold 0 right after a reset", true, 0, income(350, 0), 0},
        {"a future reset with a negative threshold", true, -3600, income(350, -1000), 0},
        {"a negative income is never paid", true, 86400, income(-350, -1000), -1},
        {"the largest income saturates", true, 86400, income(INT_MAX, 10), INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetConfig(c.config);
        ScopedPrefsStore store;
        store.Store().SetInt("SubscriptionStatus", c.active ? 1 : 0);
        // The date is stored as text in seconds; a negative offset puts it ahead of the fake
        // clock.
        store.Store().SetString("SubscriptionIncomeDate", std::to_string(1'800'000'000 - c.secondsSinceReset));
        // Created after the store is filled, so that it sees this case's status and date.
        SubscriptionLocalData vip;
        EXPECT_EQ(GameLogicUtil::CalculateSubscriptionDailyIncome(vip), c.income);
    }
    // This test does not call Data(), so the form without an argument finds no player in the
    // scene.
    EXPECT_EQ(GameLogicUtil::CalculateSubscriptionDailyIncome(), -1) << "no player data";
}

TEST_F(EconomyRulesTest, TextsOfAmountsTimesLevelsAndCars) {
    // From 10000 on, an amount is cut down to whole thousands, not rounded: 2147483647 would
    // otherwise end in 484k. Negative amounts are written out in full.
    for (auto [amount, text] : std::vector<std::pair<int, std::string>>{
             {0, "0"}, {9999, "9999"}, {10000, "10k"}, {12345, "12k"}, {-20000, "-20000"}, {INT_MAX, "2147483k"}})
        EXPECT_EQ(GameLogicUtil::FormatAmount(amount), text);

    struct Time {
        float seconds;
        bool minutesOnly;
        const char* text;
    };
    // Without hours the minutes run on, so 7200 seconds read 120:00. Fractions are dropped and
    // negative times show as zero. Huge values stop at INT_MAX seconds, which is 35791394 minutes
    // and 7 seconds.
    for (Time t : {Time{3725, false, "01:02:05"}, Time{125, true, "2:05"}, Time{59.9f, false, "00:00:59"}, Time{7200, true, "120:00"},
                   Time{400000, false, "111:06:40"}, Time{-3, false, "00:00:00"}, Time{1e30f, true, "35791394:07"}})
        EXPECT_EQ(CommonUtils::FormatTime(t.seconds, t.minutesOnly), t.text) << t.seconds;

    // Levels count from 0 inside and from 1 on screen, so INT_MAX needs a wider type before the 1
    // is added.
    EXPECT_EQ(GameLogicUtil::FillLevelText(0, false), "Level 1");
    EXPECT_EQ(GameLogicUtil::FillLevelText(11, true), "Bonus level");
    EXPECT_EQ(GameLogicUtil::FillLevelText(INT_MAX, false), "Level 2147483648");
    // The car text is two above the stored level: 0 reads "Level 2", and 1 gives "3" in the
    // translated form below.
    GameLogicUtil::CarStatsTexts stats = GameLogicUtil::RefreshCarStats(0, 0.1f);
    EXPECT_EQ(stats.levelText, "Level 2");
    EXPECT_EQ(stats.gemsPercentsText, "+ 10%");
    EXPECT_EQ(GameLogicUtil::RefreshCarStats(3, 0.125f).gemsPercentsText, "+ 12%") << "12.5 goes to the even 12";
    EXPECT_EQ(GameLogicUtil::RefreshCarStats(3, 0.135f).gemsPercentsText, "+ 14%");

    // From here on the texts come from the SDK's strings, with the displayed number passed in as
    // text.
    SetConfig([](MavloGameConfig& c) { c.translationsEnabled = 1; });
    EXPECT_EQ(GameLogicUtil::FillLevelText(4, false), Mavlo::getLocalizedString("common_title_level_x", "5"));
    EXPECT_EQ(GameLogicUtil::FillLevelText(4, true), Mavlo::getLocalizedString("common_title_level_bonus"));
    EXPECT_EQ(GameLogicUtil::RefreshCarStats(1, 0).levelText, Mavlo::getLocalizedString("car_stats_label_level_x", "3"));
    // The fallback is for keys without a translation; the next line shows that an existing one
    // wins.
    EXPECT_EQ(GameLogicUtil::SafeGetString("no_such_key_anywhere", "fallback"), "fallback");
    EXPECT_EQ(GameLogicUtil::SafeGetString("common_title_level_bonus", "fallback"), Mavlo::getLocalizedString("common_title_level_bonus"));

    // The values sit on either side of each limit without fixing the limit itself.
    EXPECT_TRUE(GameLogicUtil::IsTablet(0.75f));
    EXPECT_FALSE(GameLogicUtil::IsTablet(0.65f));
    EXPECT_TRUE(GameLogicUtil::IsTallAspect(0.46f));
    EXPECT_FALSE(GameLogicUtil::IsTallAspect(0.5625f));
}

TEST_F(EconomyRulesTest, TimestampsRandomPicksAndTimers) {
    {
        // The inner block ends this fake clock before the next one is installed.
        ScopedFakeClock clock(1'700'000'123);
        EXPECT_EQ(CommonUtils::GetTimestamp(), 1'700'000'123);
        // Whole days are counted and the remainder is dropped: 19675 days leave 80123 seconds.
        EXPECT_EQ(CommonUtils::TimestampToDays(CommonUtils::GetTimestamp()), 19675);
        EXPECT_EQ(CommonUtils::TimestampToMinutes(125), 2);
    }
    {
        ScopedFakeClock past2038(5'000'000'000);
        EXPECT_EQ(CommonUtils::GetTimestamp(), INT_MAX) << "held at the 32-bit end";
    }

    std::vector<int> empty;
    EXPECT_THROW(CommonUtils::GetRandomIndex(empty), std::logic_error);
    std::vector<int> three{7, 8, 9};
    std::set<int> seen;
    // With three equally likely values, 200 draws practically cannot miss one.
    for (int i = 0; i < 200; ++i) seen.insert(CommonUtils::GetRandom(three));
    EXPECT_EQ(seen, (std::set<int>{7, 8, 9}));

    int ended = 0;
    // A zero duration is raised to 0.1 s, so the callback does not fire on start.
    SimpleTimer zero(0.0f, [&] { ++ended; }, true);
    EXPECT_TRUE(zero.IsRunning());
    // Leaves 0.04 of 0.1 s, hence the rate of 0.4.
    zero.Update(0.06f);
    EXPECT_EQ(ended, 0);
    EXPECT_NEAR(zero.GetTimeLeftRate(), 0.4f, 1e-5f);
    // A negative step is ignored. If it added five seconds, the next 0.05 could not end the run.
    zero.Update(-5.0f);
    zero.Update(0.05f);
    EXPECT_EQ(ended, 1) << "a duration of 0 runs for 0.1 s";
    zero.Update(1.0f);
    EXPECT_EQ(ended, 1) << "once per run";
    EXPECT_FALSE(zero.IsRunning());
    // A finished timer can be started again with a new duration, and its callback then fires once
    // more.
    zero.Start(1.0f);
    for (int i = 0; i < 59; ++i) zero.Update(1.0f / 60.0f);
    EXPECT_EQ(ended, 1);
    // Two frames' worth of time goes clearly past one second, so rounding in the 59 small steps
    // cannot decide the result.
    zero.Update(1.0f / 30.0f);
    EXPECT_EQ(ended, 2);

    SimpleTimer idle(2.0f, [&] { ++ended; }, false);
    EXPECT_FALSE(idle.IsRunning());
    // An idle timer ignores updates, so its callback does not run.
    idle.Update(5.0f);
    EXPECT_EQ(ended, 2);
    // Comparisons with NaN are false, so a careless lower bound would let it through and the timer
    // might not end. It also has no callback, which must be allowed at the end of a run.
    SimpleTimer nan(std::nanf(""), nullptr, true);
    EXPECT_TRUE(nan.IsRunning());
    nan.Update(0.1f);
    EXPECT_FALSE(nan.IsRunning()) << "a duration that is not a number is the 0.1 s floor";
}

}  // namespace
}  // namespace df
