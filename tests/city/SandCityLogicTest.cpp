/*
 * Runs the rules of SandCityLogic on a whole CityScene: purchases, decoration upgrades, idle
 * income, the boost, lock flags and the analytics they send. A scene reads the save when it is
 * built, so stored values come first. Time moves through the fake clock, and the updater has to
 * run before slot progress shows it; a collection then turns ready progress into gems. Purchases
 * add construction points, and the resulting level changes reach the lock flags without a call
 * from the test. SandCityLogic works on the active city, which the scene installs.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CityFixture.h"

namespace df {
namespace {

using test::CityScene;
using test::CityTest;

constexpr int kHour = 3600;

// Purchases: the save before, one buy, and what the player and the city hold after it.
TEST_F(CityTest, BuyOrUpgradeItemTable) {
    struct Case {
        const char* name;
        std::function<void(PreferencesStore&)> before;  // the save the scene opens
        int gems;
        int slot, item;
        bool bought;
        int gemsAfter;
        int levelAfter;  // of the item
        // In the carry-over row 20 stored points plus 15 for the huts make 35; 30 are consumed,
        // leaving level 1 with progress 5.
        int constructionLevel, constructionProgress;
        int events;
        // Locked and maximum-level refusals log an error, while a lack of gems is refused with no
        // error line.
        const char* logged;  // an error line, or empty
    };
    const auto none = [](PreferencesStore&) {};
    const Case cases[] = {
        {"first huts", none, 1000, 0, 0, true, 600, 1, 0, 15, 1, ""},
        {"exactly the price", none, 400, 0, 0, true, 0, 1, 0, 15, 1, ""},
        {"one gem short: refused without a word", none, 399, 0, 0, false, 399, 0, 0, 0, 0, ""},
        {"locked beach item 1 at construction level 0", none, 5000, 2, 1, false, 5000, 0, 0, 0, 0,
         "Invalid buy request. Locked"},
        {"huts at level 5",
         [](PreferencesStore& s) {
             s.SetInt("CitySlotItem0_0_0State", 1);
             s.SetInt("CitySlotItem0_0_0Level", 5);
         },
         5000, 0, 0, false, 5000, 5, 0, 0, 0, "Invalid buy request. Already on max level"},
        {"huts level 2 guarded by game level 40, player on 39 (stored 38)",
         [](PreferencesStore& s) {
             // A stored State without a level reads as level 1, so this buy asks for level 2. The
             // game level is stored one below the number shown, which is why 38 misses the
             // requirement of 40 and 39 meets it.
             s.SetInt("CitySlotItem0_0_0State", 1);
             s.SetInt("Level", 38);
         },
         5000, 0, 0, false, 5000, 1, 0, 0, 0, "Invalid buy request. Locked"},
        {"huts level 2 at game level 40 (stored 39)",
         [](PreferencesStore& s) {
             s.SetInt("CitySlotItem0_0_0State", 1);
             s.SetInt("Level", 39);
         },
         5000, 0, 0, true, 4350, 2, 0, 25, 1, ""},
        {"points cross the threshold and carry over",
         [](PreferencesStore& s) { s.SetInt("CityAreaConstructionLevelProgress", 20); }, 5000, 0, 0, true, 4600, 1, 1,
         5, 1, ""},
        {"VIP building without the subscription", none, 5000, 3, 100, false, 5000, 0, 0, 0, 0,
         "Invalid buy request. Locked"},
        {"VIP building with the subscription: free", [](PreferencesStore& s) { s.SetInt("SubscriptionStatus", 1); }, 0,
         3, 100, true, 0, 1, 0, 10, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedPrefsStore save;
        c.before(save.Store());
        CityScene scene(c.gems);
        // Drops whatever the building of the scene logged, so the counts below belong to the
        // purchase.
        log.Clear();
        EXPECT_EQ(scene.Buy(c.slot, c.item), c.bought);
        EXPECT_EQ(scene.game.GetGemCount(), c.gemsAfter);
        EXPECT_EQ(save.Store().GetInt("Gems", 0), c.gemsAfter);
        EXPECT_EQ(scene.Item(c.slot, c.item).GetLevel(), c.levelAfter);
        EXPECT_EQ(scene.Level(), c.constructionLevel);
        EXPECT_EQ(scene.Progress(), c.constructionProgress);
        EXPECT_EQ(scene.itemUpgrades, c.events);
        if (*c.logged)
            EXPECT_EQ(log.Count(LogLevel::Error, c.logged), 1);
        else
            EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(CityTest, PurchaseStartsTheSlotCycleOnlyOnce) {
    CityScene scene(5000);
    Clock::Advance(kHour);
    // A slot without income does not accrue, however long it waits.
    scene.updater->Update();
    EXPECT_EQ(scene.Slot(2).GetIdleIncomeLastProgressValue(), 0.0f);
    EXPECT_EQ(scene.Slot(2).GetIdleIncomeLastRefreshTime().ToUnixSeconds(), kStart);

    ASSERT_TRUE(scene.Buy(2, 0));
    // The first purchase moves the refresh moment to now. Left at kStart, the idle hour before it
    // would count as a quarter of a cycle.
    EXPECT_EQ(scene.Slot(2).GetIdleIncomeLastRefreshTime().ToUnixSeconds(), kStart + kHour);
    Clock::Advance(2 * kHour);
    scene.updater->Update();
    EXPECT_FLOAT_EQ(scene.Slot(2).GetIdleIncomeLastProgressValue(), 0.5f);
    // The second item of the slot joins the running cycle.
    scene.city->GetConstructionLevel().AddProgress(30);
    // The 30 points added to the 10 from the purchase give level 1, and the refresher opened the
    // item with no call from here.
    ASSERT_FALSE(scene.Item(2, 1).IsLocked());
    ASSERT_TRUE(scene.Buy(2, 1));
    EXPECT_FLOAT_EQ(scene.Slot(2).GetIdleIncomeLastProgressValue(), 0.5f);
    EXPECT_EQ(scene.Slot(2).CalculateIdleIncome(), 15 + 25);
}

// Idle income: a slot with 20 gems a cycle (the huts), clock moves, then what the slot holds.
TEST_F(CityTest, IdleIncomeOverTimeTable) {
    struct Step {
        double seconds;  // clock move before the update (negative: set back)
        // Not capped at 1: an update adds the elapsed seconds / 14400, so a day in one step gives
        // 6. Once progress is at 1 or more, later updates add nothing but still move the refresh
        // moment. In the century row the elapsed seconds stop at 2147483647.
        float progress;
        // Moves in whole seconds: after 0.9 the moment stays at 0, and at 2.4 it becomes 2, so no
        // fraction is lost between updates.
        int64_t refreshedAt;  // seconds after the purchase
    };
    struct Case {
        const char* name;
        bool boosted;
        std::vector<Step> steps;
        int collected;  // gems a collection pays at the end
    };
    // In the boost row a step takes the speed in force at its update: 30 and 29 seconds count 50
    // times each, 2950 in total. The step that ends at second 60 finds the boost over and adds
    // just 1.
    const Case cases[] = {
        {"two hours is half a cycle", false, {{2.0 * kHour, 0.5f, 2 * kHour}}, 0},
        {"a cycle in frames of a second",
         false,
         {{kHour, 0.25f, kHour}, {kHour, 0.5f, 2 * kHour}, {2.0 * kHour, 1.0f, 4 * kHour}},
         20},
        {"ready stops accrual", false, {{4.0 * kHour, 1.0f, 4 * kHour}, {4.0 * kHour, 1.0f, 4 * kHour}}, 20},
        {"a day in one step pays one cycle", false, {{86400, 6.0f, 86400}}, 20},
        {"a century in one step pays one cycle",
         false,
         {{100.0 * 365 * 86400, 2147483647.0f / 14400, 100LL * 365 * 86400}},
         20},
        {"the fraction of a second waits", false, {{0.9, 0.0f, 0}, {1.5, 2.0f / 14400, 2}}, 0},
        {"clock set back: nothing paid, the cycle goes on from the new now",
         false,
         {{kHour, 0.25f, kHour}, {-3.0 * kHour, 0.25f, -2 * kHour}, {kHour, 0.5f, -kHour}},
         0},
        {"boost: 60 seconds at 50 times, then normal speed",
         true,
         {{30, 1500.0f / 14400, 30}, {29, 2950.0f / 14400, 59}, {1, 2951.0f / 14400, 60}, {1, 2952.0f / 14400, 61}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedPrefsStore save;
        ScopedFakeClock at(kStart);
        // Exactly the price of the huts, so the player holds 0 gems after the purchase and the
        // later gem count equals the collected sum.
        CityScene scene(400);
        ASSERT_TRUE(scene.Buy(0, 0));
        if (c.boosted) SandCityLogic::BoostIdleIncome();
        for (const Step& s : c.steps) {
            Clock::Advance(s.seconds);
            scene.updater->Update();
            // The tolerance grows with the value, as a float cannot hold the century row's
            // progress of about 149131 to five decimals.
            EXPECT_NEAR(scene.Slot(0).GetIdleIncomeLastProgressValue(), s.progress, 1e-5 * std::max(1.0f, s.progress));
            EXPECT_EQ(scene.Slot(0).GetIdleIncomeLastRefreshTime().ToUnixSeconds(), kStart + s.refreshedAt);
        }
        EXPECT_EQ(SandCityLogic::CollectIdleIncome(scene.Slot(0)), c.collected);
        EXPECT_EQ(scene.game.GetGemCount(), c.collected);
        if (c.collected) {
            EXPECT_EQ(scene.Slot(0).GetIdleIncomeLastProgressValue(), 0.0f);
            // Collected once; a second tap pays nothing.
            EXPECT_EQ(SandCityLogic::CollectIdleIncome(scene.Slot(0)), 0);
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(CityTest, TimeLeftAndBoostAfterRestart) {
    {
        CityScene scene(400);
        ASSERT_TRUE(scene.Buy(0, 0));
    }
    // Two hours with the game closed: the refresh moment was stored.
    Clock::Advance(2 * kHour);
    CityScene scene;
    scene.updater->Update();
    EXPECT_FLOAT_EQ(scene.Slot(0).GetIdleIncomeLastProgressValue(), 0.5f);
    EXPECT_FLOAT_EQ(SandCityLogic::GetIdleIncomeSecondsLeft(scene.Slot(0)), 7200.0f);
    SandCityLogic::BoostIdleIncome();
    EXPECT_EQ(scene.boosts, 1);
    // The 7200 seconds left divided by 50. The figure assumes the boosted speed throughout,
    // although the boost itself lasts 60 seconds.
    EXPECT_FLOAT_EQ(SandCityLogic::GetIdleIncomeSecondsLeft(scene.Slot(0)), 144.0f);

    // The clock set back past the boost start: the boost runs one duration from now, not
    // until the clock catches up.
    Clock::Advance(-30 * 86400.0);
    scene.updater->Update();
    EXPECT_TRUE(scene.city->IsIdleIncomeBoosted());
    Clock::Advance(61);
    EXPECT_FALSE(scene.city->IsIdleIncomeBoosted());
}

TEST_F(CityTest, CompleteClosestIdleIncome) {
    struct Case {
        std::vector<float> progress;  // of slots 0 to 3, all earning
        // Also -1 when no slot has begun: zero progress is not a candidate, nor is a slot at 1 or
        // more.
        int completed;                // -1: none
    };
    const Case cases[] = {
        {{0.3f, 0.7f, 0.0f, 0.0f}, 1},
        {{0.0f, 0.0f, 0.0f, 0.0f}, -1},
        {{0.4f, 0.4f, 0.1f, 0.0f}, 0},  // equal progress: the first wins
        {{1.2f, 0.2f, 0.0f, 0.0f}, 1},  // a ready slot is not a candidate
    };
    for (const Case& c : cases) {
        ScopedPrefsStore save;
        CityScene scene(5000);
        for (int slot : {0, 1, 2, 3}) ASSERT_TRUE(scene.Buy(slot, 0));
        for (int slot : {0, 1, 2, 3}) scene.Slot(slot).RefreshIdleIncomeProgress(c.progress[size_t(slot)]);
        SandCityLogic::CompleteClosestIdleIncome();
        for (int slot : {0, 1, 2, 3})
            EXPECT_EQ(scene.Slot(slot).GetIdleIncomeLastProgressValue(),
                      slot == c.completed ? 1.0f : c.progress[size_t(slot)]);
    }
}

// For an owned item the flag is about its next level, so a purchase can lock the item it just
// bought.
TEST_F(CityTest, LockFlagsFollowLevels) {
    CityScene scene(100000);
    ASSERT_TRUE(scene.Buy(0, 0));  // 15 points
    ASSERT_TRUE(scene.Buy(1, 0));  // 25: still construction level 0
    EXPECT_TRUE(scene.Item(1, 0).IsLocked()) << "park level 2 waits for construction level 2";
    EXPECT_TRUE(scene.Item(2, 1).IsLocked());
    EXPECT_TRUE(scene.Decoration(1).IsLocked());
    EXPECT_FALSE(scene.Decoration(0).IsLocked());
    // The VIP condition is kept apart from the ordinary flag: IsLocked is false here, yet a
    // purchase without the subscription is refused as locked.
    EXPECT_FALSE(scene.Item(3, 100).IsLocked()) << "the VIP building is judged at purchase";
    EXPECT_TRUE(scene.Item(3, 100).IsVipLocked());

    ASSERT_TRUE(scene.Buy(2, 0));  // 35: level 1
    EXPECT_EQ(scene.Level(), 1);
    EXPECT_FALSE(scene.Item(1, 0).IsLocked());
    EXPECT_FALSE(scene.Item(2, 1).IsLocked());
    EXPECT_FALSE(scene.Decoration(1).IsLocked());
    EXPECT_TRUE(scene.Item(2, 2).IsLocked());

    EXPECT_TRUE(scene.Item(0, 0).IsLocked()) << "huts level 2 waits for game level 40";
    scene.game.SetLevel(38);
    EXPECT_TRUE(scene.Item(0, 0).IsLocked());
    scene.game.SetLevel(39);
    EXPECT_FALSE(scene.Item(0, 0).IsLocked());

    // The flag is shared static state, so it has to be set back for the tests that follow. It
    // takes effect when a level change has the locks judged again, so both levels are changed
    // while it is set. The results outlast it until the next change, SetLevel(41).
    SandCityLogic::UnlockCityData = true;
    scene.city->GetConstructionLevel().AddProgress(1);
    scene.game.SetLevel(40);
    SandCityLogic::UnlockCityData = false;
    EXPECT_FALSE(scene.Item(2, 4).IsLocked());
    EXPECT_FALSE(scene.Decoration(4).IsLocked());
    scene.game.SetLevel(41);
    EXPECT_TRUE(scene.Item(2, 4).IsLocked());
}

TEST_F(CityTest, UpgradeDecoration) {
    CityScene scene;
    CityAreaDecorationData& fountain = scene.Decoration(0);  // 10, 15, 20
    SandCityLogic::UpgradeDecoration(fountain);
    SandCityLogic::UpgradeDecoration(fountain);
    EXPECT_EQ(fountain.GetLevel(), 2);
    EXPECT_EQ(scene.Level(), 0);
    EXPECT_EQ(scene.Progress(), 25);
    SandCityLogic::UpgradeDecoration(fountain);  // 45: level 1, progress 15
    EXPECT_EQ(scene.Level(), 1);
    EXPECT_EQ(scene.Progress(), 15);
    EXPECT_EQ(scene.decorationUpgrades, 3);
    EXPECT_FALSE(scene.Decoration(1).IsLocked());

    // Both refusals, maximum level and locked, leave the points at 15 and raise no event.
    SandCityLogic::UpgradeDecoration(fountain);
    EXPECT_EQ(log.Count(LogLevel::Error, "Invalid call. Already on max level"), 1);
    SandCityLogic::UpgradeDecoration(scene.Decoration(2));
    EXPECT_EQ(log.Count(LogLevel::Error, "Invalid upgrade request. Locked"), 1);
    EXPECT_EQ(scene.Progress(), 15);
    EXPECT_EQ(scene.decorationUpgrades, 3);
}

TEST_F(CityTest, BoostOfferReasonAndVisitHints) {
    // Exactly 400 + 300 + 350, so the three purchases below end at 0 gems and nothing is
    // affordable.
    CityScene scene(1050);
    EXPECT_FALSE(SandCityLogic::HaveReasonToShowBoostOffer());
    EXPECT_FALSE(SandCityLogic::CityHasIdleIncomeToCollect());
    // Slots are searched in order: later the docks at 250 would also fit the 350 gems left, but
    // the park comes first.
    EXPECT_EQ(SandCityLogic::FindFirstAvailableToBuyCityItem(), &scene.Item(0, 0));
    EXPECT_TRUE(SandCityLogic::HaveReasonToVisitSandCity());
    ASSERT_TRUE(scene.Buy(0, 0));
    ASSERT_TRUE(scene.Buy(2, 0));
    // 350 left: the park (350) is next; huts level 2 is locked by the game level.
    EXPECT_EQ(SandCityLogic::FindFirstAvailableToBuyCityItem(), &scene.Item(1, 0));
    ASSERT_TRUE(scene.Buy(1, 0));
    EXPECT_EQ(SandCityLogic::FindFirstAvailableToBuyCityItem(), nullptr);
    EXPECT_FALSE(SandCityLogic::HaveReasonToVisitSandCity());
    EXPECT_FALSE(SandCityLogic::HaveReasonToShowBoostOffer()) << "50 gems a cycle is below 100";

    MavloGameConfig config;
    // The threshold is inclusive and read at the call: 20 + 15 + 15 = 50 is enough at once, with
    // no new city.
    config.cityBoostOfferMinIdleIncome = 50;
    SetRemote(config);
    EXPECT_TRUE(SandCityLogic::HaveReasonToShowBoostOffer());
    Clock::Advance(4 * kHour);
    scene.updater->Update();
    EXPECT_TRUE(SandCityLogic::CityHasIdleIncomeToCollect());
    EXPECT_TRUE(SandCityLogic::HaveReasonToVisitSandCity());
}

// What the analytics hear of city purchases and collections (each a table name plus level).
TEST_F(CityTest, AnalyticsNamesOfCityEvents) {
    memory->SetInt("SubscriptionStatus", 1);
    CityScene scene(100000);
    scene.city->GetConstructionLevel().AddProgress(30 + 75);  // stored level 2
    scene.game.SetLevel(39);
    struct Step {
        // Steps share one scene and run in order; the second buy of the huts is their upgrade to
        // level 2 and needs the game level of 39 set above.
        std::function<void()> act;
        // Decoration 5 gets a name made of its id and "unknown"; the lockers and the VIP island
        // carry no level number.
        const char* item;  // empty: the collection event
    };
    const Step steps[] = {
        {[&] { scene.Buy(0, 0); }, "sand_city_area0_bungalo_house1"},
        {[&] { scene.Buy(0, 0); }, "sand_city_area0_bungalo_house2"},
        {[&] { scene.Buy(1, 0); }, "sand_city_area0_park_attraction1"},
        {[&] { scene.Buy(2, 1); }, "sand_city_area0_beach_lockers"},
        {[&] { scene.Buy(3, 100); }, "sand_city_area0_docks_vip-island"},
        {[&] { SandCityLogic::UpgradeDecoration(scene.Decoration(1)); }, "sand_city_area0_decoration_fences1"},
        {[&] { SandCityLogic::UpgradeDecoration(scene.Decoration(0)); }, "sand_city_area0_decoration_flowers1"},
        {[&] { SandCityLogic::UpgradeDecoration(scene.Decoration(5)); }, "sand_city_area0_decoration_5unknown1"},
        {[&] {
             scene.Slot(0).RefreshIdleIncomeProgress(1.0f);
             SandCityLogic::CollectIdleIncome(scene.Slot(0));
         },
         ""},
    };
    for (const Step& s : steps) {
        size_t before = sdk.Sdk().Analytics().Recent().size();
        s.act();
        const auto& recent = sdk.Sdk().Analytics().Recent();
        // Exactly one event per step; stopping here keeps back() from naming an earlier event.
        ASSERT_EQ(recent.size(), before + 1) << s.item;
        if (*s.item) {
            EXPECT_EQ(recent.back()["event"], "item");
            EXPECT_EQ(recent.back()["item"], s.item);
        } else {
            EXPECT_EQ(recent.back()["event"], "CollectIdleIncomeCity");
        }
    }
    // A purchase refused for a lock or the maximum level would have logged, so this also shows
    // that the setup unlocked what the steps need.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace df
