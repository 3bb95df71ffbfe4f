/*
 * Checks which ball skins and effects a player owns, how a selection is stored and shown, and what
 * gems and subscription days unlock. The save is a preferences store in memory that GameData reads
 * when it is built, so tests write their records first; a second GameData on the same store acts
 * as the next run. Rules called through GameLogicUtil reach the test's data, events and ball
 * callbacks by way of the active scene, and the callbacks record their calls for comparison.
 * Damaged car records and save keys set from text are covered too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "events/EventsManager.h"
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPreferences.h"
#include "platform/render/Mesh.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "progress/SaveKeys.h"
#include "sdk/LocalMavlo.h"
#include "sdk/Mavlo.h"

namespace df {
namespace {

/// A fresh save and SDK; the rules see the test's GameData, events hub and a recording stand-in
/// for the balls on screen.
class BallOwnershipTest : public ::testing::Test {
protected:
    // The active scene's callbacks hold this fixture's address, so they must go before the fixture
    // does.
    void TearDown() override { GameLogicUtil::ClearActiveScene(); }

    // Builds GameData on first use, so a test can put records in memory before they are read. The
    // scene becomes active only after construction, so a selection made while GameData loads does
    // not show up in calls.
    GameData& Data() {
        if (!data) {
            data = std::make_unique<GameData>(true);
            Activate();
        }
        return *data;
    }
    void Activate() {
        GameLogicUtil::ActiveScene scene;
        scene.gameData = [this] { return data.get(); };
        scene.baseEvents = [this]() -> BaseEventsManager* { return &events; };
        scene.gameEvents = [this] { return &events; };
        scene.restyleBalls = [this] {
            calls.push_back("restyle");
            return materials;
        };
        // Returns false and records nothing when the scene has no ball materials. The id is the
        // one selected at the moment of the call, so "remove 0" followed by "apply 1" shows that
        // the old effect came off before the selection changed.
        scene.ballEffectOnBalls = [this](bool apply) {
            if (!materials) return false;
            auto* selected = data->GetBallEffectsData()->GetSelectedEffect();
            calls.push_back(std::string(apply ? "apply " : "remove ") + (selected ? std::to_string(selected->id) : "none"));
            return true;
        };
        GameLogicUtil::SetActiveScene(scene);
    }

    std::shared_ptr<MemoryPreferences> memory = std::make_shared<MemoryPreferences>();
    ScopedPrefsStore scope{memory};
    ScopedMavlo sdk;
    LogCapture log;
    EventsManager events;
    bool materials = true;
    std::vector<std::string> calls;
    // Declared last and so destroyed first, while the store, SDK and events hub above still exist.
    std::unique_ptr<GameData> data;
};

// Skins run from 0 to 26: 0 to 17 are for gems and 18 to 26 for the chest room. Asking for an id
// just outside the range throws, while a stored selection out of range is clamped.
TEST_F(BallOwnershipTest, AFreshInstallOwnsSkinZeroOnly) {
    Data::BallsData& balls = *Data().GetBallsData();
    EXPECT_EQ(memory->GetInt("BallMeshBought0", 0), 1) << "written, not only reported";
    ASSERT_EQ(balls.GetBalls().size(), 27u);
    for (Data::BallData* ball : balls.GetBalls()) {
        SCOPED_TRACE(ball->id);
        EXPECT_EQ(ball->IsOwned(), ball->id == 0);
        EXPECT_EQ(ball->GetUnlockType(), ball->id > 17 ? Data::UnlockType::CHEST_ROOM : Data::UnlockType::GEMS);
        EXPECT_EQ(ball->HasSecondMaterial(), ball->id == 8 || ball->id == 13);
    }
    EXPECT_EQ(balls.GetSelectedBall().id, 0);
    EXPECT_FALSE(Data().GetBallEffectsData()->HasSelectedEffect());
    EXPECT_EQ(Data().GetBallEffectsData()->GetEffects().size(), 4u);
    EXPECT_THROW(balls.FindBall(27), std::out_of_range);
    EXPECT_THROW(balls.FindBall(-1), std::out_of_range);
    EXPECT_THROW(Data().GetBallEffectsData()->FindEffect(4), std::out_of_range);
}

// Two looks for 27 skins: 0 and 1 take theirs and skin 2 gets a null mesh, which users of GetMesh
// must expect. The GameData is a local one and Data() is not called, so no scene is active for the
// sprite lookup.
TEST_F(BallOwnershipTest, SkinsTakeTheLooksOfTheStylesWithTheirIndex) {
    std::vector<Data::BallLook> looks{{nullptr, Mesh::Sphere(0.5f, 8, 6)}, {nullptr, Mesh::Sphere(0.4f, 8, 6)}};
    GameData d(true, looks);
    EXPECT_EQ(d.GetBallsData()->FindBall(0).GetMesh(), looks[0].mesh);
    EXPECT_EQ(d.GetBallsData()->FindBall(1).GetMesh(), looks[1].mesh);
    EXPECT_EQ(d.GetBallsData()->FindBall(2).GetMesh(), nullptr) << "no style for it yet";
    EXPECT_EQ(GameLogicUtil::GetBallsSpriteImage(0), nullptr) << "no player data is active";
}

// A skin is clamped first and its ownership checked second: 40 becomes 26, which stays if owned
// and otherwise gives 0. Effects need VIP as well as ownership, and failing either writes -1 to
// the store, while a clamped effect leaves its stored 9 alone.
TEST_F(BallOwnershipTest, StoredSelectionsAreClampedAndFallBack) {
    struct Case {
        const char* what;
        int storedBall;
        std::vector<int> owned;
        int selectedBall;
        int storedEffect;
        std::vector<int> ownedEffects;
        bool vip;
        int selectedEffect;  // -1: none
        int storedEffectAfter;
    };
    const Case cases[] = {
        {"an owned skin stays", 5, {5}, 5, -1, {}, false, -1, -1},
        {"a skin not owned falls back to 0", 5, {}, 0, -1, {}, false, -1, -1},
        {"past 26 clamps to 26, owned", 40, {26}, 26, -1, {}, false, -1, -1},
        {"past 26 clamps to 26, not owned", 40, {}, 0, -1, {}, false, -1, -1},
        {"an owned effect with VIP stays", 0, {}, 0, 2, {0, 1, 2}, true, 2, 2},
        {"an effect above 3 clamps to 3", 0, {}, 0, 9, {3}, true, 3, 9},
        {"an effect not owned is cleared", 0, {}, 0, 2, {0}, true, -1, -1},
        {"no effect shows without VIP", 0, {}, 0, 1, {0, 1}, false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A store for each case keeps its records out of the next one; GameData must be built
        // after the last write.
        ScopedPrefsStore store;
        store.Store().SetInt("SelectedBallMesh", c.storedBall);
        for (int id : c.owned) store.Store().SetInt("BallMeshBought" + std::to_string(id), 1);
        store.Store().SetInt("SelectedBallEffect", c.storedEffect);
        for (int id : c.ownedEffects) store.Store().SetInt("BallEffect" + std::to_string(id) + "Owned", 1);
        store.Store().SetInt("SubscriptionStatus", c.vip ? 1 : 0);
        GameData d(true);
        EXPECT_EQ(d.GetBallsData()->GetSelectedBall().id, c.selectedBall);
        EXPECT_EQ(store.Store().GetInt("SelectedBallMesh", -9), c.storedBall) << "the stored value is not rewritten";
        auto* effect = d.GetBallEffectsData()->GetSelectedEffect();
        EXPECT_EQ(effect ? effect->id : -1, c.selectedEffect);
        // The default of -9 tells a missing record from a stored -1.
        EXPECT_EQ(store.Store().GetInt("SelectedBallEffect", -9), c.storedEffectAfter);
    }
}

TEST_F(BallOwnershipTest, SelectingSkinsRestylesTheBallsAndRefusesLockedOnes) {
    Data();
    GameLogicUtil::SelectBall(3);
    EXPECT_EQ(log.Count(LogLevel::Error, "Trying to select locked ball"), 1);
    EXPECT_EQ(GameLogicUtil::GetSelectedBallId(), 0);

    GameLogicUtil::SetBallOwned(3);
    EXPECT_EQ(memory->GetInt("BallMeshBought3", 0), 1);
    // Drops whatever gaining the skin recorded, so the comparison below covers the selection
    // alone.
    calls.clear();
    GameLogicUtil::SelectBall(3);
    EXPECT_EQ(GameLogicUtil::GetSelectedBallId(), 3);
    EXPECT_EQ(memory->GetInt("SelectedBallMesh", 0), 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"restyle"}));

    GameData again(true);
    EXPECT_EQ(again.GetBallsData()->GetSelectedBall().id, 3) << "kept across runs";
    EXPECT_TRUE(again.GetBallsData()->FindBall(3).IsOwned());
}

TEST_F(BallOwnershipTest, SelectingEffectsTakesTheOldOneOffEveryBallFirst) {
    // Written before Data() builds GameData: three days unlock effects 0 and 1 while it loads.
    // Effect 0 is selected there too, but no scene is active yet, so calls is still empty
    // afterwards.
    memory->SetInt("SubscriptionStatus", 1);
    memory->SetInt("SubscriptionDays", 3);
    Data::BallEffectsData& effects = *Data().GetBallEffectsData();
    ASSERT_EQ(effects.GetSelectedEffect()->id, 0) << "the first unlock selects it";
    EXPECT_TRUE(effects.FindEffect(1).IsOwned());
    EXPECT_FALSE(effects.FindEffect(2).IsOwned());

    GameLogicUtil::SelectBallEffect(&effects.FindEffect(1), false);
    EXPECT_EQ(calls, (std::vector<std::string>{"remove 0", "apply 1"}));
    EXPECT_EQ(memory->GetInt("SelectedBallEffect", -9), 1);

    calls.clear();
    GameLogicUtil::SelectBallEffect(&effects.FindEffect(1), false);
    EXPECT_TRUE(calls.empty()) << "the effect already selected";
    GameLogicUtil::SelectBallEffect(&effects.FindEffect(2), false);
    EXPECT_EQ(log.Count(LogLevel::Error, "Trying to select locked ball effect"), 1);
    EXPECT_EQ(effects.GetSelectedEffect()->id, 1);

    calls.clear();
    GameLogicUtil::SelectTrialBallEffect();
    EXPECT_EQ(effects.GetSelectedEffect()->id, 3) << "the trial skips the ownership check";
    EXPECT_EQ(calls, (std::vector<std::string>{"remove 1", "apply 3"}));
    GameLogicUtil::SelectBallEffect(nullptr, false);
    EXPECT_FALSE(effects.HasSelectedEffect());
    EXPECT_EQ(memory->GetInt("SelectedBallEffect", -9), -1);

    // Effect 0 is owned, so ownership is not what stops it: the callback returns false and the
    // selection stays empty.
    materials = false;
    calls.clear();
    GameLogicUtil::SelectBallEffect(&effects.FindEffect(0), false);
    EXPECT_FALSE(effects.HasSelectedEffect()) << "nothing changes in a scene without ball materials";
}

TEST_F(BallOwnershipTest, SubscriptionDaysUnlockEffectsWithEvents) {
    memory->SetInt("SubscriptionStatus", 1);
    Data();
    std::vector<int> unlocked;
    // The listener has to be added before the days change, since the unlock events fire during
    // SetSubscriptionDays.
    events.BallEffectUnlocked.Add([&](Data::BallEffectData& e) { unlocked.push_back(e.id); });
    Data::BallEffectsData& effects = *Data().GetBallEffectsData();
    effects.CheckEffectsForUnlock(-1, false);
    EXPECT_TRUE(unlocked.empty()) << "no subscription record";

    Data().GetSubscriptionData().SetSubscriptionDays(10);
    EXPECT_EQ(unlocked, (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(effects.HasSelectedEffect());
    EXPECT_EQ(effects.GetSelectedEffect()->id, 0) << "a first unlock selects effect 0, on the balls too";
    EXPECT_EQ(calls, (std::vector<std::string>{"remove none", "apply 0"}));

    GameLogicUtil::SelectBallEffect(&effects.FindEffect(2), false);
    // 10 + 4 = 14 days reach effect 3. The list keeps growing, so a repeated event for 0, 1 or 2
    // would show here.
    Data().GetSubscriptionData().ChangeSubscriptionDays(4);
    EXPECT_EQ(unlocked, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(effects.GetSelectedEffect()->id, 2) << "later unlocks leave the selection";
    EXPECT_EQ(memory->GetInt("BallEffect3Owned", 0), 1);

    // 14 + INT_MAX does not fit an int; the sum must stop at the top instead of turning negative.
    Data().GetSubscriptionData().ChangeSubscriptionDays(INT_MAX);
    EXPECT_EQ(Data().GetSubscriptionData().GetSubscriptionDays(), INT_MAX) << "held at the int's end";
}

// The records must be in the store before CarsData is built. Car 2 has 429496729, which times 10
// is 4294967290, so it is held at INT_MAX and counts as unlocked. Car 0's 149 has room and becomes
// 1490.
TEST_F(BallOwnershipTest, SavedRecordsAtTheIntsEndNeverWrap) {
    memory->SetInt("Car2UnlockProgress", INT_MAX / 5);  // a pre-version record: multiplied by 10
    memory->SetInt("Car0Level", INT_MAX);
    memory->SetInt("Car0LevelProgress", 149);
    memory->SetInt("Car0State", 3);
    memory->SetInt("SelectedCar", INT_MAX);
    memory->SetInt("GemsIncreaseStepsPending", INT_MAX);
    memory->SetInt("GemsIncreaseStepsApproved", INT_MAX - 1);
    CarsData cars;
    EXPECT_EQ(cars.FindCar(2).GetUnlockProgress(), INT_MAX);
    EXPECT_EQ(cars.FindCar(2).GetState(), CarDataState::UNLOCKED);
    EXPECT_EQ(cars.GetSelectedCarId(), 0) << "a damaged selection falls back";
    EXPECT_EQ(cars.FindCar(0).GetLevelProgress(), 1490);
    // Adding 10 would go 7 past the int's end; with the level at its highest, the progress reads 0
    // instead.
    cars.FindCar(0).SetLevelProgress(INT_MAX - 3);
    cars.FindCar(0).AddProgress(10);
    EXPECT_EQ(cars.FindCar(0).GetLevel(), CarData::MaxLevel) << "a damaged level reads as the highest";
    EXPECT_EQ(cars.FindCar(0).GetLevelProgress(), 0);
    cars.IncrementGemsIncreasePendingSteps();
    EXPECT_EQ(cars.GetGemsIncreaseStepsPending(), INT_MAX);
    EXPECT_GT(cars.GetGemsIncreaseRateForNextCar(), 1e8f);
    // Consuming adds the pending steps to the approved ones: INT_MAX - 1 plus INT_MAX is held at
    // INT_MAX, and pending goes to 0.
    cars.ConsumeGemsIncreasePendingSteps();
    EXPECT_EQ(cars.GetGemsIncreaseStepsApproved(), INT_MAX);
    EXPECT_EQ(cars.GetGemsIncreaseStepsPending(), 0);
    EXPECT_EQ(GameLogicUtil::EvalBaseRewardForLevel(false, 0, 3, cars.GetGemsIncreaseRate()), INT_MAX);
}

// Set returns an empty string when it accepts a value and an error text when it refuses. An index
// in a key must be in range and in plain form: BallMeshBought26 and Car19State pass, while
// BallMeshBought27, Car20State and LevelStars01 are unknown keys. Bools are stored as 0 or 1, the
// date and the level list as text.
TEST_F(BallOwnershipTest, SaveKeysAreSetThroughTheirOwnWrappers) {
    struct Case {
        const char* key;
        const char* value;
        std::string error;  // fragment; empty: accepted
        const char* storedKey;
        PrefValue stored;
    };
    const Case cases[] = {
        {"Gems", "120", "", "Gems", 120},
        {"Gems", " +7 ", "", "Gems", 7},
        {"SoundOn", "false", "", "SoundOn", 0},
        {"HasLuckyBox", "1", "", "HasLuckyBox", 1},
        {"BallMeshBought26", "true", "", "BallMeshBought26", 1},
        {"LevelStars12", "3", "", "LevelStars12", 3},
        {"Car19State", "3", "", "Car19State", 3},
        {"BallEffect3Owned", "true", "", "BallEffect3Owned", 1},
        {"SelectedBallEffect", "2", "", "SelectedBallEffect", 2},
        {"SubscriptionIncomeDate", "-62135596800", "", "SubscriptionIncomeDate", std::string("-62135596800")},
        {"LuckyBoxConsumedLevels", "4,10", "", "LuckyBoxConsumedLevels", std::string("4,10")},
        {"InitialGemsReceieved", "1", "", "InitialGemsReceieved", 1},
        {"Gems", "-1", "refuses a negative value", nullptr, 0},
        {"SubscriptionDays", "-1", "refuses a negative value", nullptr, 0},
        {"Gems", "12abc", "is not a non-negative int value", nullptr, 0},
        {"Gems", "99999999999", "is not a non-negative int value", nullptr, 0},
        {"SoundOn", "yes", "is not a bool value", nullptr, 0},
        {"SubscriptionIncomeDate", "253402300800", "is not a date", nullptr, 0},
        {"BallMeshBought27", "1", "unknown save key", nullptr, 0},
        {"LevelStars01", "1", "unknown save key", nullptr, 0},
        {"LevelStars-1", "1", "unknown save key", nullptr, 0},
        {"Car20State", "1", "unknown save key", nullptr, 0},
        {"Car1Colour", "1", "unknown save key", nullptr, 0},
        {"BallEffect4Owned", "1", "unknown save key", nullptr, 0},
        {"Gemz", "1", "unknown save key", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // With a new store per case, a single entry shows that the key was written and nothing
        // beside it.
        auto fresh = std::make_shared<MemoryPreferences>();
        ScopedPrefsStore store(fresh);
        std::string error = SaveKeys::Set(c.key, c.value);
        if (c.error.empty()) {
            EXPECT_EQ(error, "");
            auto entries = fresh->Entries();
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].key, c.storedKey);
            EXPECT_EQ(entries[0].value, c.stored);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_TRUE(fresh->Entries().empty()) << "nothing written";
        }
    }
    // What the game reads back is what was set.
    SaveKeys::Set("Gems", "300");
    // The loop's stores are gone by now, so this goes to the fixture's own. Skin 7 has to be owned
    // as well as selected, or loading would fall back to skin 0.
    SaveKeys::Set("BallMeshBought7", "1");
    SaveKeys::Set("SelectedBallMesh", "7");
    GameData d(true);
    EXPECT_EQ(d.GetGemCount(), 300);
    EXPECT_EQ(d.GetBallsData()->GetSelectedBall().id, 7);
}

// Empties both gem pages. Each holds nine skins: page 0 has 0 and 4 owned beforehand and sells 7,
// page 1 has 12 owned and sells 8.
TEST_F(BallOwnershipTest, BuyingAtRandomTakesTheNextPriceAndNeverAnOwnedSkin) {
    GameData& d = Data();
    d.SetGemCount(100000);
    GameLogicUtil::SetBallOwned(4);  // first in the order the shop opens skins in
    GameLogicUtil::SetBallOwned(12);
    for (int page = 0; page < 2; ++page) {
        std::vector<int> bought;
        // Every purchase takes one skin off the list, which ends the loop; a failed one returns
        // null, and the ASSERT leaves the test instead of looping forever.
        while (!GameLogicUtil::EvalAvailableForBuyBallsOnPage(page).empty()) {
            // Price, gems and the list are read before the purchase, because buying changes all
            // three.
            int price = GameLogicUtil::EvalNextRandomBallPrice();
            int gems = d.GetGemCount();
            std::vector<Data::BallData*> before = GameLogicUtil::EvalAvailableForBuyBallsOnPage(page);
            Data::BallData* won = GameLogicUtil::BuyRandomBall(page);
            ASSERT_NE(won, nullptr);
            SCOPED_TRACE(won->id);
            EXPECT_NE(std::find(before.begin(), before.end(), won), before.end()) << "one of the page's skins still for sale";
            EXPECT_TRUE(won->IsOwned());
            EXPECT_EQ(memory->GetInt("BallMeshBought" + std::to_string(won->id), 0), 1);
            EXPECT_EQ(GameLogicUtil::GetSelectedBallId(), won->id) << "the skin won is worn at once";
            EXPECT_EQ(d.GetGemCount(), gems - price);
            EXPECT_GT(GameLogicUtil::EvalNextRandomBallPrice(), price) << "each skin costs more than the last";
            bought.push_back(won->id);
        }
        EXPECT_EQ(bought.size(), page == 0 ? 7u : 8u) << "skins 0 and 4, and 12, were owned already";
        // The first win is fixed although the purchase is called random: 4 leads the opening order
        // but is owned, so page 0 starts with 2.
        EXPECT_EQ(bought.front(), page == 0 ? 2 : 16) << "the shop's opening order comes first";
        int gems = d.GetGemCount();
        int selected = GameLogicUtil::GetSelectedBallId();
        EXPECT_EQ(GameLogicUtil::BuyRandomBall(page), nullptr) << "a page with nothing for sale";
        EXPECT_EQ(d.GetGemCount(), gems);
        EXPECT_EQ(GameLogicUtil::GetSelectedBallId(), selected);
    }
    EXPECT_EQ(GameLogicUtil::BuyRandomBall(2), nullptr) << "the chest room's skins are not for gems";
}

// Tests the edge of the price: one gem short is refused with an error and leaves gems, skins and
// selection as they were. The 17 skins still for sale are the 18 gem skins less skin 0.
TEST_F(BallOwnershipTest, BuyingAtRandomWithTooFewGemsChangesNothing) {
    GameData& d = Data();
    int price = GameLogicUtil::EvalNextRandomBallPrice();
    d.SetGemCount(price - 1);
    EXPECT_EQ(GameLogicUtil::BuyRandomBall(0), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Not enough gems for ball"), 1);
    EXPECT_EQ(d.GetGemCount(), price - 1);
    EXPECT_EQ(GameLogicUtil::EvalAvailableForBuyBalls().size(), 17u);
    EXPECT_EQ(GameLogicUtil::GetSelectedBallId(), 0);
    d.SetGemCount(price);
    ASSERT_NE(GameLogicUtil::BuyRandomBall(0), nullptr) << "exactly the price is enough";
    EXPECT_EQ(d.GetGemCount(), 0);
}

}  // namespace
}  // namespace df
