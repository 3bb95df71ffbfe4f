#include <gtest/gtest.h>

#include "city/CityData.h"
#include "city/SandCityLogic.h"
#include "core/GameHarness.h"
#include "platform/core/Clock.h"

namespace df {
namespace {

// The game scene carries the city: its income clock ticks with the frames whatever the level
// does, and its lock refresher follows the player's level.
TEST(GameSceneCityTest, IdleIncomeTicksInTheGameScene) {
    ScopedFakeClock clock(1'800'000'000);
    {
        test::GameHarness game({.levels = {{"Flat", 10.0f, 3.0f, 4.0f, {}}}});
        ASSERT_TRUE(game.started);
        CityData* city = game.GetScene().FindService<CityData>();
        ASSERT_NE(city, nullptr);
        EXPECT_EQ(SandCityLogic::ResolveActiveCityData(), city);

        GameData& data = game.Manager().GetData();
        data.SetGemCount(400);
        CitySlotItemData& huts = city->FindItem(0, 0, 0);
        EXPECT_FALSE(huts.IsLocked());
        ASSERT_TRUE(SandCityLogic::BuyOrUpgradeItem(huts));
        EXPECT_EQ(data.GetGemCount(), 0);
        EXPECT_TRUE(huts.IsLocked()) << "level 2 waits for game level 40";
        data.SetLevel(39);
        EXPECT_FALSE(huts.IsLocked());

        Clock::Advance(7200);
        game.Frame();
        EXPECT_FLOAT_EQ(city->FindSlot(0, 0).GetIdleIncomeLastProgressValue(), 0.5f);
    }
    EXPECT_EQ(SandCityLogic::ResolveActiveCityData(), nullptr);
}

}  // namespace
}  // namespace df
