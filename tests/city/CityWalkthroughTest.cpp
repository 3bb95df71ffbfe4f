#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CityFixture.h"
#include "TempDir.h"
#include "platform/prefs/SqlitePreferences.h"

namespace df {
namespace {

using test::CityScene;
using test::CityTest;

// A fresh city from the shipped content and default settings, figures worked out by hand:
//   2999 gems: below 1000 + 2000, so no rich-player building.
//   First items: huts 400, park 350, beach 300, docks 250 = 1300 gems -> 1699 left;
//     points 15 + 10 + 10 + 10 = 45 -> construction level 1 (30 consumed), progress 15 of 75.
//   Next construction level: park level 2 (700, 25 points), beach item 1 (550, 25),
//     docks item 1 (400, 20) = 1650 gems -> 49 left; 15 + 70 = 85 -> level 2, progress 10 of 150.
//   A day later every slot is ready (a cycle is 4 hours; accrual stops at 1):
//     huts 20 + park 50 + beach 15 + 25 + docks 15 + 20 = 145 gems -> 194.
TEST_F(CityTest, FreshCityWalkthrough) {
    {
        CityScene scene(2999);
        EXPECT_FALSE(scene.city->RichPlayerBuildingExists());
        EXPECT_EQ(scene.city->GetAreas().Find(0).slots.Count(), 4u);
        EXPECT_TRUE(scene.Item(2, 1).IsLocked());

        for (auto [slot, item] : {std::pair{0, 0}, {1, 0}, {2, 0}, {3, 0}}) ASSERT_TRUE(scene.Buy(slot, item)) << slot;
        EXPECT_EQ(scene.game.GetGemCount(), 1699);
        EXPECT_EQ(scene.Level(), 1);
        EXPECT_EQ(scene.Progress(), 15);
        EXPECT_EQ(scene.city->GetConstructionLevel().GetTargetProgress(), 75);
        EXPECT_EQ(scene.itemUpgrades, 4);

        EXPECT_FALSE(scene.Item(1, 0).IsLocked());
        EXPECT_FALSE(scene.Item(2, 1).IsLocked());
        EXPECT_FALSE(scene.Item(3, 1).IsLocked());
        EXPECT_TRUE(scene.Item(2, 2).IsLocked());
        for (auto [slot, item] : {std::pair{1, 0}, {2, 1}, {3, 1}}) ASSERT_TRUE(scene.Buy(slot, item)) << slot;
        EXPECT_EQ(scene.game.GetGemCount(), 49);
        EXPECT_EQ(scene.Level(), 2);
        EXPECT_EQ(scene.Progress(), 10);
        EXPECT_EQ(scene.city->GetConstructionLevel().GetTargetProgress(), 150);
        EXPECT_FALSE(scene.Item(2, 2).IsLocked()) << "shown level 3 reached";
        EXPECT_TRUE(scene.Item(2, 3).IsLocked());

        const int income[] = {20, 50, 40, 35};
        for (int hour = 1; hour <= 24; ++hour) {
            Clock::Advance(3600);
            scene.updater->Update();
            for (int slot = 0; slot < 4; ++slot)
                EXPECT_FLOAT_EQ(scene.Slot(slot).GetIdleIncomeLastProgressValue(), std::min(1.0f, hour / 4.0f));
        }
        int collected = 0;
        for (int slot = 0; slot < 4; ++slot) {
            EXPECT_EQ(scene.Slot(slot).CalculateIdleIncome(), income[slot]);
            collected += SandCityLogic::CollectIdleIncome(scene.Slot(slot));
            EXPECT_EQ(scene.Slot(slot).GetIdleIncomeLastProgressValue(), 0.0f);
            EXPECT_FLOAT_EQ(SandCityLogic::GetIdleIncomeSecondsLeft(scene.Slot(slot)), 14400.0f);
        }
        EXPECT_EQ(collected, 145);
        EXPECT_EQ(scene.game.GetGemCount(), 194);
    }

    // A restart reads the same city back.
    CityScene again;
    EXPECT_EQ(again.game.GetGemCount(), 194);
    EXPECT_EQ(again.Level(), 2);
    EXPECT_EQ(again.Progress(), 10);
    EXPECT_EQ(again.Item(1, 0).GetLevel(), 2);
    EXPECT_TRUE(again.Item(2, 1).IsOwned());
    EXPECT_FALSE(again.Item(2, 2).IsOwned());
    EXPECT_FALSE(again.Item(2, 2).IsLocked());
    EXPECT_EQ(again.Slot(0).GetIdleIncomeLastRefreshTime().ToUnixSeconds(), kStart + 86400);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The game is killed between two purchases, or in the middle of the second: after a restart
// the gems and the city agree, with the second purchase whole or absent.
TEST_F(CityTest, PurchaseIsWholeOrAbsentAcrossKill) {
    struct Case {
        const char* name;
        bool killInsideSecond;
        int gems, parkLevel, constructionProgress;
    };
    const Case cases[] = {
        {"killed inside the second purchase", true, 2599, 0, 15},
        {"killed after the second purchase", false, 2249, 1, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        std::string file = dir.File("save.db");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            ScopedPrefsStore store(std::shared_ptr<PreferencesStore>(SqlitePreferences::Open(file)));
            CityScene scene(2999);
            auto signalAndWait = [&] {
                char byte = 1;
                if (write(ready[1], &byte, 1) != 1) _exit(3);
                while (true) pause();
            };
            if (!scene.Buy(0, 0)) _exit(4);
            // The gem write is the middle of a purchase: the slot cycle is written before it,
            // the item and the construction points after it.
            if (c.killInsideSecond) scene.game.OnGemCountChanged().Add([&](int) { signalAndWait(); });
            if (!scene.Buy(1, 0)) _exit(5);
            signalAndWait();
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exit " << WEXITSTATUS(status);

        ScopedPrefsStore store(std::shared_ptr<PreferencesStore>(SqlitePreferences::Open(file)));
        CityScene restarted;
        EXPECT_EQ(restarted.game.GetGemCount(), c.gems);
        EXPECT_EQ(restarted.Item(0, 0).GetLevel(), 1);
        EXPECT_EQ(restarted.Item(1, 0).GetLevel(), c.parkLevel);
        EXPECT_EQ(restarted.Item(1, 0).IsOwned(), c.parkLevel > 0);
        EXPECT_EQ(restarted.Level(), 0);
        EXPECT_EQ(restarted.Progress(), c.constructionProgress);
        // What was spent is exactly what the city holds.
        int spent = 0;
        for (auto [slot, item] : {std::pair{0, 0}, {1, 0}})
            for (int level = 0; level < restarted.Item(slot, item).GetLevel(); ++level)
                spent += restarted.Item(slot, item).GetConfig().Levels[size_t(level)].Price;
        EXPECT_EQ(restarted.game.GetGemCount() + spent, 2999);
    }
}

}  // namespace
}  // namespace df
