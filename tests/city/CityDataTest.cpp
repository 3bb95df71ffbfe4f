/*
 * Checks what the city state takes from a save, how it treats absent or damaged values, and what
 * it stores back. Where a save matters, the keys are filled first and a CityData is then built
 * over the shipped content, which turns them into state. The getters are compared with the store
 * afterwards, so a corrected value has to show in both. Scenes are opened just for the rich-player
 * building; elsewhere nothing refreshes lock flags or accrues income.
 */
#include <gtest/gtest.h>

#include "CityFixture.h"

namespace df {
namespace {

using test::CityScene;
using test::CityTest;

// Built without a scene, the city has no CitySlotItemsLockRefresher, so the locked flags seen here
// are the starting ones.
TEST_F(CityTest, FreshCityState) {
    CityData city(SandCityDataConfigProducer::Produce());
    EXPECT_EQ(city.GetConstructionLevel().GetLevel(), 0);
    EXPECT_EQ(city.GetConstructionLevel().GetTargetProgress(), 30);
    int items = 0, decorations = 0;
    for (const auto& area : city.GetAreas().GetItems()) {
        for (const auto& slot : area->slots.GetItems()) {
            EXPECT_EQ(slot->CalculateIdleIncome(), 0);
            EXPECT_EQ(slot->GetIdleIncomeLastProgressValue(), 0.0f);
            for (const auto& item : slot->items.GetItems()) {
                ++items;
                EXPECT_FALSE(item->IsOwned());
                EXPECT_EQ(item->GetLevel(), 0);
                EXPECT_TRUE(item->IsLocked()) << "locked until the refresher judged it";
                // The area part of the key is a literal 0, so the lookups below hold only while
                // slot items live in area 0.
                std::string key = "CitySlotItem0_" + std::to_string(slot->id) + "_" + std::to_string(item->id);
                // The fallback of -1 tells a stored 0 from a missing key. An unowned item has its
                // level written, but no State.
                EXPECT_EQ(memory->GetInt(key + "Level", -1), 0) << key;
                EXPECT_FALSE(memory->HasKey(key + "State")) << key;
            }
        }
        for (const auto& d : area->decorations.GetItems()) {
            ++decorations;
            EXPECT_EQ(d->GetLevel(), 0);
            EXPECT_TRUE(d->IsLocked());
        }
    }
    EXPECT_EQ(items, 13);
    EXPECT_EQ(decorations, 6);
    EXPECT_FALSE(city.IsIdleIncomeBoosted());
    EXPECT_EQ(city.GetBoostTimeLeftSeconds(), 0.0f);
}

// What a save holds when the item state is built, and what the item then reads and stores.
TEST_F(CityTest, StoredItemStateReading) {
    struct Case {
        const char* name;
        std::optional<int> state, level;
        bool owned;
        int readLevel;
        int income;  // of the huts slot
    };
    const Case cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, false, 0, 0},
        {"owned, no level stored: level 1", 1, std::nullopt, true, 1, 20},
        {"owned at level 3", 1, 3, true, 3, 95},
        {"state 5 is not a state: not owned, level back to 0", 5, 4, false, 0, 0},
        {"level 9 of 5 is stored back as 5", 1, 9, true, 5, 270},
        {"owned at level 0 (a hand-edited save) reads as level 1", 1, 0, true, 1, 20},
        {"negative level clamps to 0", 1, -3, true, 1, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedPrefsStore save;
        if (c.state) save.Store().SetInt("CitySlotItem0_0_0State", *c.state);
        if (c.level) save.Store().SetInt("CitySlotItem0_0_0Level", *c.level);
        CityData city(SandCityDataConfigProducer::Produce());
        CitySlotItemData& huts = city.FindItem(0, 0, 0);
        EXPECT_EQ(huts.IsOwned(), c.owned);
        EXPECT_EQ(huts.GetLevel(), c.readLevel);
        // Where a level was stored, the corrected one must have replaced it: 9 becomes 5, -3
        // becomes 1. For the owned row without a level, the fallback of 1 passes whether or not
        // the key was written.
        EXPECT_EQ(save.Store().GetInt("CitySlotItem0_0_0Level", 1), c.readLevel);
        EXPECT_EQ(city.FindSlot(0, 0).CalculateIdleIncome(), c.income);
        // Indexed by the current level: entry 0 is the purchase, entry 3 (1200) the step from
        // level 3 to 4, and the last is 0 because level 5 is the maximum.
        const int prices[] = {400, 650, 900, 1200, 1500, 0};
        EXPECT_EQ(huts.GetBuyOrUpgradePrice(), prices[c.readLevel]);
    }
}

// Reaching a target exactly is enough, and one addition may pass several levels: of 120 points, 30
// leave 90 at level 1 and 75 leave 15 at level 2. Levels 0 to 4 use the listed targets 30, 75,
// 150, 300 and 650; the last row goes beyond them to 1000 and 1500.
TEST_F(CityTest, ConstructionLevelCarriesSurplus) {
    struct Case {
        std::vector<int> additions;
        int level, progress, target;
    };
    const Case cases[] = {
        {{29}, 0, 29, 30},
        {{30}, 1, 0, 75},
        {{120}, 2, 15, 150},  // 30 and 75 consumed
        {{10, 10, 10}, 1, 0, 75},
        {{1205 + 30 + 75 + 150 + 300 + 650}, 6, 205, 1500},  // the second 1205: 1000 to leave level 5, 205 over
    };
    for (const Case& c : cases) {
        ScopedPrefsStore save;
        CityData city(SandCityDataConfigProducer::Produce());
        for (int a : c.additions) city.GetConstructionLevel().AddProgress(a);
        EXPECT_EQ(city.GetConstructionLevel().GetLevel(), c.level);
        EXPECT_EQ(city.GetConstructionLevel().GetProgress(), c.progress);
        EXPECT_EQ(city.GetConstructionLevel().GetTargetProgress(), c.target);
        EXPECT_EQ(save.Store().GetInt("CityAreaConstructionLevel", 0), c.level);
        EXPECT_EQ(save.Store().GetInt("CityAreaConstructionLevelProgress", 0), c.progress);
    }
}

TEST_F(CityTest, DecorationLevels) {
    CityData city(SandCityDataConfigProducer::Produce());
    CityAreaDecorationData& d = city.GetAreas().Find(0).decorations.Find(1);  // 10, 15
    EXPECT_EQ(d.GetConstructionPointsForNextUpgrade(), 10);
    EXPECT_EQ(d.GetConstructionPointsForPrevUpgrade(), 0);
    EXPECT_TRUE(log.Contains("Level is out of bounds: 0"));
    d.AddLevel();
    EXPECT_EQ(d.GetConstructionPointsForNextUpgrade(), 15);
    EXPECT_EQ(d.GetConstructionPointsForPrevUpgrade(), 10);
    d.AddLevel();
    EXPECT_TRUE(d.IsMaxLevel());
    EXPECT_EQ(d.GetConstructionPointsForPrevUpgrade(), 15);
    // Cleared so that the count of 2 below covers just the two calls made at the maximum level.
    log.Clear();
    EXPECT_EQ(d.GetConstructionPointsForNextUpgrade(), 1);
    EXPECT_EQ(d.GetLockInfoForNextUpgrade(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Invalid call. Already on max level"), 2);
    // One call too many leaves the level at 2; the store then holds a LevelProgress of 1.
    d.AddLevel();
    EXPECT_EQ(d.GetLevel(), 2);
    EXPECT_EQ(memory->GetInt("CityAreaDecoration0_1Level", -1), 2);
    EXPECT_EQ(memory->GetInt("CityAreaDecoration0_1LevelProgress", -1), 1);

    // A stored level above the maximum is stored back as the maximum.
    memory->SetInt("CityAreaDecoration0_0Level", 7);
    CityData again(SandCityDataConfigProducer::Produce());
    EXPECT_EQ(again.GetAreas().Find(0).decorations.Find(0).GetLevel(), 3);
    EXPECT_EQ(memory->GetInt("CityAreaDecoration0_0Level", -1), 3);
}

TEST_F(CityTest, DamagedNumbersReadAsTheFirstLevel) {
    memory->SetInt("CityAreaConstructionLevel", -4);
    memory->SetInt("CityAreaConstructionLevelProgress", 12);
    memory->SetInt("CityAreaDecoration0_2Level", -1);
    memory->SetFloat("CitySlot0_0IdleLastProgress", -3.0f);
    CityData city(SandCityDataConfigProducer::Produce());
    EXPECT_EQ(city.GetConstructionLevel().GetLevel(), 0);
    EXPECT_EQ(city.GetConstructionLevel().GetProgress(), 12);
    EXPECT_EQ(city.GetConstructionLevel().GetTargetProgress(), 30);
    EXPECT_EQ(city.GetAreas().Find(0).decorations.Find(2).GetLevel(), 0);
    EXPECT_EQ(city.FindSlot(0, 0).GetIdleIncomeLastProgressValue(), 0.0f);
    EXPECT_EQ(memory->GetInt("CityAreaConstructionLevel", -9), 0);
    // Three stored values are negative, but exactly two lines with this text are expected.
    EXPECT_EQ(log.Count(LogLevel::Error, "not valid"), 2);
}

// A refresh moment ahead of the clock is replaced by now, while the progress of 0.25 survives. A
// past moment must be kept, since the time since then counts towards the income.
TEST_F(CityTest, SlotRefreshMomentInTheFutureStartsFromNow) {
    memory->SetString("CitySlot0_1IdleLastRefresh", std::to_string(kStart + 86400));
    memory->SetFloat("CitySlot0_1IdleLastProgress", 0.25f);
    memory->SetString("CitySlot0_2IdleLastRefresh", std::to_string(kStart - 60));
    CityData city(SandCityDataConfigProducer::Produce());
    EXPECT_EQ(city.FindSlot(0, 1).GetIdleIncomeLastRefreshTime().ToUnixSeconds(), kStart);
    EXPECT_EQ(city.FindSlot(0, 1).GetIdleIncomeLastProgressValue(), 0.25f);
    EXPECT_EQ(memory->GetString("CitySlot0_1IdleLastRefresh", ""), std::to_string(kStart));
    EXPECT_EQ(city.FindSlot(0, 2).GetIdleIncomeLastRefreshTime().ToUnixSeconds(), kStart - 60);
    // An absent moment defaults to the moment the slot state was built.
    EXPECT_EQ(city.FindSlot(0, 3).GetIdleIncomeLastRefreshTime().ToUnixSeconds(), kStart);
}

// The time left follows from the stored start and a duration of 60 seconds: after 15, 45 remain
// and the rate is 45 / 60 = 0.75. At exactly 60 the boost is over.
TEST_F(CityTest, BoostTiming) {
    CityData city(SandCityDataConfigProducer::Produce());
    city.SetIdleIncomeBoostTime();
    EXPECT_TRUE(city.IsIdleIncomeBoosted());
    EXPECT_FLOAT_EQ(city.GetBoostTimeLeftSeconds(), 60.0f);
    EXPECT_FLOAT_EQ(city.GetTimeLeftRateForBoost(), 1.0f);
    Clock::Advance(15);
    EXPECT_FLOAT_EQ(city.GetBoostTimeLeftSeconds(), 45.0f);
    EXPECT_FLOAT_EQ(city.GetTimeLeftRateForBoost(), 0.75f);
    Clock::Advance(45);
    EXPECT_FALSE(city.IsIdleIncomeBoosted());
    EXPECT_EQ(city.GetBoostTimeLeftSeconds(), 0.0f);
    EXPECT_EQ(city.GetTimeLeftRateForBoost(), 0.0f);
    EXPECT_EQ(memory->GetString("CityIdleIncomeBoost", ""), std::to_string(kStart));

    // The duration is copied when the state is built.
    MavloGameConfig config;
    // 60 seconds after the start, the longer city reads the same stored start with a duration of
    // 600 and is still boosted. The first city keeps its 60, so a changed setting needs a new
    // CityData.
    config.cityBoostDurationSeconds = 600;
    SetRemote(config);
    CityData longer(SandCityDataConfigProducer::Produce());
    EXPECT_TRUE(longer.IsIdleIncomeBoosted());
    EXPECT_FALSE(city.IsIdleIncomeBoosted());
}

// The building a rich player is offered: priced once per installation from the gems held then.
TEST_F(CityTest, RichPlayerBuilding) {
    struct Case {
        int gems;
        int price;
    };
    // Below 3000 gems there is no building. The other prices agree with the gems less 2000,
    // rounded down to a multiple of 250: 3249 gives 1249 and then 1000, 5380 gives 3380 and then
    // 3250.
    const Case cases[] = {{2999, 0}, {3000, 1000}, {3249, 1000}, {5380, 3250}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gems);
        ScopedPrefsStore save;
        {
            // The block closes this scene before the later one opens, because a scene's destructor
            // clears the active scene it installed.
            CityScene scene(c.gems);
            EXPECT_EQ(scene.city->RichPlayerBuildingExists(), c.price > 0);
            // The check is recorded even without an offer, so price 0 stays 0 for a richer player
            // later.
            EXPECT_EQ(save.Store().GetInt("CityRichPlayerBuildingChecked", 0), 1);
            EXPECT_EQ(save.Store().GetInt("CityRichPlayerBuildingPrice", 0), c.price);
            const auto& slots = scene.city->GetAreas().Find(0).slots.GetItems();
            ASSERT_EQ(slots.size(), c.price > 0 ? 5u : 4u);
            EXPECT_EQ(slots.back()->id, c.price > 0 ? 100 : 3);
            CitySlotItemData* tower = scene.city->GetRichPlayerBuildingData();
            EXPECT_EQ(tower != nullptr, c.price > 0);
            if (tower) {
                EXPECT_EQ(tower->GetBuyOrUpgradePrice(), c.price);
                EXPECT_FALSE(tower->IsLocked());
            }
        }
        // Later gems change nothing: the price was fixed at the first opening.
        CityScene later(100000);
        EXPECT_EQ(later.city->GetRichPlayerBuildingPrice(), c.price);
    }
    EXPECT_TRUE(CityData::IsRichPlayerSlot(0, 100));
    EXPECT_FALSE(CityData::IsRichPlayerSlot(1, 100));
    EXPECT_FALSE(CityData::IsRichPlayerSlot(0, 3));
}

}  // namespace
}  // namespace df
