/*
 * Checks how the player's saved data is loaded, changed and written back: counters, cars, ball
 * effects, subscription and premium state. Most tests write raw keys first, build the object, and
 * then compare both its getters and the keys it leaves in the store. The last tests cover the
 * display copy of the data, which keeps its own values until it is synced. Loading has side
 * effects such as one-time gifts, migration and repair of a bad selection, so the moment of
 * construction matters throughout.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/prefs/MemoryPreferences.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "progress/GameVisualData.h"
#include "sdk/LocalMavlo.h"
#include "sdk/Mavlo.h"

namespace df {
namespace {

class GameDataTest : public ::testing::Test {
protected:
    // A test may point the scene at a GameData on its own stack, which is gone by now, so the
    // scene must not outlive the test.
    void TearDown() override { GameLogicUtil::ClearActiveScene(); }
    std::shared_ptr<MemoryPreferences> memory = std::make_shared<MemoryPreferences>();
    ScopedPrefsStore scope{memory};
    ScopedMavlo sdk;
    LogCapture log;
};

TEST_F(GameDataTest, FirstStartDefaultsAndMarkers) {
    GameData data(true);
    EXPECT_EQ(data.GetGemCount(), 0);
    EXPECT_TRUE(data.SoundOn());
    EXPECT_TRUE(data.VibrationOn());
    EXPECT_FALSE(data.IsNoAdsPurchased());
    EXPECT_EQ(memory->GetInt("InitialGemsReceieved", 0), 1);
    // Read with a default of -1 to prove that the zero was really written.
    EXPECT_EQ(memory->GetInt("NoAdsPurchased", -1), 0);
    EXPECT_EQ(data.GetSubscriptionData().GetSubscriptionDays(), -1);
    EXPECT_EQ(data.GetBallsData()->GetSelectedBall().id, 0);
    EXPECT_TRUE(data.GetBallsData()->FindBall(0).IsOwned());
    EXPECT_FALSE(data.GetBallEffectsData()->HasSelectedEffect());
    EXPECT_EQ(data.GetCarsData()->GetSelectedCarId(), 0);
    EXPECT_EQ(data.GetCarsData()->GetNextTargetCar().Id, 1);

    // Without the flag no cars or balls are built, and these getters return null.
    GameData city(false);
    EXPECT_EQ(city.GetCarsData(), nullptr);
    EXPECT_EQ(city.GetBallsData(), nullptr);
}

TEST_F(GameDataTest, StartingGemsOnlyOnceAndOnlyAtLevelZero) {
    MavloGameConfig config;
    // The gift is paid on the first construction; the second finds the marker and still reports
    // 100, not 200.
    config.initialGemsAmount = 100;
    sdk.Sdk().SetRemoteConfig(config);
    { EXPECT_EQ(GameData(false).GetGemCount(), 100); }
    { EXPECT_EQ(GameData(false).GetGemCount(), 100); }

    // A save already at level 4 gets neither the gift nor its marker.
    ScopedPrefsStore veteran;
    veteran.Store().SetInt("Level", 4);
    GameData data(false);
    EXPECT_EQ(data.GetGemCount(), 0);
    EXPECT_FALSE(veteran.Store().HasKey("InitialGemsReceieved"));
}

TEST_F(GameDataTest, PremiumDeviceStartsWithNoAds) {
    // Premium has to be on before construction, because that is when it is turned into a stored
    // no-ads purchase.
    Mavlo::enablePremium();
    GameData data(false);
    EXPECT_TRUE(data.IsNoAdsPurchased());
    EXPECT_EQ(memory->GetInt("NoAdsPurchased", 0), 1);
}

TEST_F(GameDataTest, CountersKeysAndStars) {
    GameData data(false);
    std::vector<int> keys;
    data.OnKeysAmountChanged().Add([&](int k) { keys.push_back(k); });
    // Keys are held between 0 and 3: 2 + 2 gives 3 and taking 10 gives 0. Listeners receive the
    // limited value.
    data.SetKeysAmount(2);
    data.ChangeKeysAmount(2);
    EXPECT_EQ(data.GetKeysAmount(), 3);
    EXPECT_TRUE(data.HasAllKeys());
    data.ChangeKeysAmount(-10);
    EXPECT_EQ(data.GetKeysAmount(), 0);
    EXPECT_EQ(keys, (std::vector<int>{2, 3, 0}));

    data.SetGemCount(5);
    // Gems are not clamped like keys: a change that would go below zero is refused as a whole and
    // logged.
    EXPECT_FALSE(data.ChangeGemCount(-6));
    EXPECT_EQ(data.GetGemCount(), 5);
    EXPECT_EQ(log.Count(LogLevel::Error, "Attempt to set negative value | Key: Gems | Value: -1"), 1);

    EXPECT_FALSE(data.HasLevelStars(4));
    EXPECT_EQ(data.GetLevelStars(4), 0);
    data.SetLevelStars(4, 2);
    EXPECT_TRUE(data.HasLevelStars(4));
    data.ToggleSoundOn();
    EXPECT_EQ(memory->GetInt("SoundOn", 1), 0);

    // Written past the object, since the static getter reads the store itself and treats a
    // negative level as 0.
    memory->SetInt("Level", -3);
    EXPECT_EQ(GameData::GetLevelStatic(), 0);
    memory->SetInt("Level", 7);
    EXPECT_EQ(GameData::GetLevelStatic(), 7);
}

TEST_F(GameDataTest, LockedSelectedCarIsReplacedByHighestPlayable) {
    struct Case {
        std::vector<int> playable;
        int storedSelected;
        int expectedSelected;
        int expectedNext;
    };
    // An unusable selection is replaced by the highest playable car, and the target becomes the
    // following id, so 4 leads to 5 and 19 wraps to 0. An expected target of -1 stands for the
    // stored 9 being kept.
    const Case cases[] = {
        {{0, 4, 19}, 7, 19, 0},  // 19 wraps to 0
        {{0, 4}, 7, 4, 5},
        {{}, 3, 0, 1},           // car 0 is forced playable
        {{0, 4}, 4, 4, -1},      // a valid selection is kept, and so is the stored target
        {{0}, 25, 0, 1},         // a damaged id
    };
    for (const Case& c : cases) {
        ScopedPrefsStore store;
        for (int id : c.playable) store.Store().SetInt("Car" + std::to_string(id) + "State", 3);
        store.Store().SetInt("SelectedCar", c.storedSelected);
        store.Store().SetInt("NextTargetCar", 9);
        CarsData cars;
        EXPECT_EQ(cars.GetSelectedCarId(), c.expectedSelected);
        EXPECT_EQ(cars.GetNextTargetCar().Id, c.expectedNext < 0 ? 9 : c.expectedNext);
        EXPECT_EQ(cars.FindCar(0).GetState(), CarDataState::PLAYABLE);
    }
}

TEST_F(GameDataTest, CarProgressUnlocksAndUpgrades) {
    CarsData cars;
    CarData& first = cars.FindCar(0);
    EXPECT_EQ(first.GetUnlockProgress(), 50);
    EXPECT_EQ(first.GetLevelProgressTarget(), 150);

    first.SetLevelProgress(140);
    // 140 + 30 passes the target of 150; the extra 20 points are not carried into the next level.
    first.AddProgress(30);
    EXPECT_EQ(first.GetLevel(), 1);
    EXPECT_EQ(first.GetLevelProgress(), 0);

    CarData& truck = cars.FindCar(1);
    EXPECT_EQ(truck.GetUnlockProgressTarget(), 110);
    EXPECT_EQ(cars.FindCar(5).GetUnlockProgressTarget(), 150);
    truck.AddProgress(100);
    EXPECT_EQ(truck.GetState(), CarDataState::LOCKED);
    EXPECT_FLOAT_EQ(truck.GetCurrentProgressRatio(), 100.0f / 110.0f);
    // Reaching 110 changes the state, and the ratio then follows the level progress, which is
    // still 0.
    truck.AddProgress(10);
    EXPECT_EQ(truck.GetState(), CarDataState::UNLOCKED);
    EXPECT_FLOAT_EQ(truck.GetCurrentProgressRatio(), 0.0f);

    cars.ChangeNextTargetCar();
    EXPECT_EQ(cars.GetNextTargetCar().Id, 2);  // first LOCKED car
    // Bad ids are handled in three ways: the name falls back to a placeholder, FindCar throws and
    // TryFindCar returns null.
    EXPECT_EQ(CarsData::GetCarName(25), "--");
    EXPECT_EQ(CarsData::GetCarName(19), "underground");
    EXPECT_THROW(cars.FindCar(20), std::out_of_range);
    EXPECT_EQ(cars.TryFindCar(-1), nullptr);
}

TEST_F(GameDataTest, OldCarRecordsAreMigratedOnce) {
    // No version key is set, so these count as old records and their unlock progress is scaled, 5
    // becoming 50.
    memory->SetInt("Car3UnlockProgress", 5);
    memory->SetInt("Car0LevelProgress", 7);
    { CarsData cars; }
    EXPECT_EQ(memory->GetInt("Car3UnlockProgress", 0), 50);
    EXPECT_EQ(memory->GetInt("CarsDataVersion", 0), 1);
    // The version marker stops a second conversion, which would turn 50 into 500.
    CarsData again;
    EXPECT_EQ(again.FindCar(3).GetUnlockProgress(), 50);
}

TEST_F(GameDataTest, GemIncreaseSteps) {
    MavloGameConfig config;
    config.carGemsRatioStep = 0.05f;
    sdk.Sdk().SetRemoteConfig(config);
    CarsData cars;
    cars.IncrementGemsIncreasePendingSteps();
    cars.IncrementGemsIncreasePendingSteps();
    EXPECT_TRUE(cars.HasPendingUpgrades());
    EXPECT_FLOAT_EQ(cars.GetGemsIncreaseRate(), 0.0f);
    // Pending steps do not count towards the current rate, but the next car's rate includes them
    // and one more: 3 x 0.05. Consuming them makes the two steps effective.
    EXPECT_FLOAT_EQ(cars.GetGemsIncreaseRateForNextCar(), 0.15f);
    cars.ConsumeGemsIncreasePendingSteps();
    EXPECT_FALSE(cars.HasPendingUpgrades());
    EXPECT_FLOAT_EQ(cars.GetGemsIncreaseRate(), 0.1f);
}

TEST_F(GameDataTest, SubscriptionDaysUnlockEffectsAndSelectTheFirst) {
    // Ten days are enough for effects 0 to 2 but not 3. The unlocks are worked out and stored
    // during construction.
    memory->SetInt("SubscriptionDays", 10);
    memory->SetInt("SubscriptionStatus", 1);
    GameData data(true);
    auto* effects = data.GetBallEffectsData();
    EXPECT_TRUE(effects->FindEffect(0).IsOwned());
    EXPECT_TRUE(effects->FindEffect(2).IsOwned());
    EXPECT_FALSE(effects->FindEffect(3).IsOwned());
    ASSERT_TRUE(effects->HasSelectedEffect());
    EXPECT_EQ(effects->GetSelectedEffect()->id, 0);
    EXPECT_EQ(memory->GetInt("BallEffect2Owned", 0), 1);

    // Later unlocks leave the selection alone.
    effects->CheckEffectsForUnlock(14, false);
    EXPECT_TRUE(effects->FindEffect(3).IsOwned());
    EXPECT_EQ(effects->GetSelectedEffect()->id, 0);
}

TEST_F(GameDataTest, PremiumFollowsVipAndNoAds) {
    GameData data(false);
    GameLogicUtil::ActiveScene scene;
    // The subscription reaches the player's data and the promo callback through this scene, so it
    // has to be set before activation.
    scene.gameData = [&] { return &data; };
    int hidden = 0;
    scene.hideCrossPromo = [&] { ++hidden; };
    GameLogicUtil::SetActiveScene(scene);

    data.GetSubscriptionData().OnActivated();
    EXPECT_TRUE(Mavlo::isPremium());
    EXPECT_EQ(hidden, 1);
    // Activation moves the day count from -1, no subscription yet, to 0.
    EXPECT_EQ(data.GetSubscriptionData().GetSubscriptionDays(), 0);

    data.GetSubscriptionData().OnDeactivated();
    EXPECT_FALSE(Mavlo::isPremium());

    data.SetNoAdsPurchased();
    // Premium is switched on by hand, so the check shows that a refresh leaves it on without a
    // subscription, not that it turns it on.
    Mavlo::enablePremium();
    GameLogicUtil::RefreshSubscriptionRelatedStuffState();
    EXPECT_TRUE(Mavlo::isPremium());  // no-ads keeps it on
}

TEST_F(GameDataTest, VisualDataFollowsOnSyncOnly) {
    GameData data(false);
    data.SetGemCount(40);
    // Takes its starting values from the data and afterwards runs on its own.
    GameVisualData visual(data, nullptr);
    EXPECT_EQ(visual.GetGemCount(), 40);
    std::vector<int> shown;
    visual.OnGemCountChanged.Add([&](int g) { shown.push_back(g); });
    data.ChangeGemCount(60);
    EXPECT_EQ(visual.GetGemCount(), 40);
    // A change of 0 raises no event, and neither does setting 70 when 40 + 30 has already reached
    // it. Syncing then jumps to the real 100, so two events remain.
    visual.ChangeGemCount(0);
    visual.ChangeGemCount(30);
    visual.SetGemCount(70);
    visual.Sync();
    EXPECT_EQ(shown, (std::vector<int>{70, 100}));
}

}  // namespace
}  // namespace df

namespace df {
namespace {
// Gives targets of 10, 20 and 30 for levels 0, 1 and 2, small enough to follow by hand.
struct FixedTarget : CommonLevelData::ITargetProgressEvaluator {
    int EvaluateTargetProgress(int level) override { return 10 * (level + 1); }
};

TEST(GameVisualDataTest, DisplayConstructionLevelCopiesTheCityAndLevelsUpByItsTargets) {
    ScopedPrefsStore scope;
    // Declared before the level data, which is handed its address and asks it for targets.
    FixedTarget targets;
    CommonLevelData city("CityAreaConstruction", 0, &targets, -1);
    city.AddProgress(35);  // 10 to leave level 0, 20 to leave level 1: level 2 with 5
    EXPECT_EQ(city.GetLevel(), 2);
    EXPECT_EQ(city.GetProgress(), 5);

    ScopedMavlo sdk;
    GameData data(false);
    GameVisualData visual(data, &city);
    EXPECT_EQ(visual.GetConstructionLevel().GetLevel(), 2);
    // The copy is saved under its own key prefix, apart from the city's record.
    EXPECT_EQ(scope.Store().GetInt("VisualDataConstructionLevelLevel", -1), 2);
    visual.AddConstructionPoints(30);  // target of level 2 is 30
    // 5 + 30 = 35 covers the target of 30, and the remaining 5 carry over, unlike the points of a
    // car upgrade.
    EXPECT_EQ(visual.GetConstructionLevel().GetLevel(), 3);
    EXPECT_EQ(visual.GetConstructionLevel().GetProgress(), 5);
    visual.Sync();
    // Syncing copies the city again, so points added to the display alone are lost.
    EXPECT_EQ(visual.GetConstructionLevel().GetLevel(), 2);
}
}  // namespace
}  // namespace df
