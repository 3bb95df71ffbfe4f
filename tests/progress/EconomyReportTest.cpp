/*
 * Builds the economy report for a run through the levels and compares it with expected bonus
 * levels, lucky boxes, car events, gems and shop prices. The report is a list of JSON lines: a
 * header, one line per level from 0, and a closing line with the prices, so level n sits at index
 * n + 1. Remote settings must reach the SDK before the report is built, since it takes them into
 * account.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/prefs/MemoryPreferences.h"
#include "progress/EconomyReport.h"
#include "sdk/LocalMavlo.h"
#include "sdk/Mavlo.h"

namespace df {
namespace {

struct Rhythm {
    std::set<int> bonus, lucky, carEvents;
};

Rhythm RhythmOf(const std::vector<nlohmann::ordered_json>& lines) {
    Rhythm r;
    for (const auto& line : lines) {
        // The header and the closing line have no level and must be skipped before the lookups
        // below.
        if (!line.contains("level")) continue;
        int level = line["level"].get<int>();
        if (line["bonusLevelFirst"].get<bool>()) r.bonus.insert(level);
        if (line["luckyBox"].get<bool>()) r.lucky.insert(level);
        if (line["carEvent"] != "none") r.carEvents.insert(level);
    }
    return r;
}

TEST(EconomyReportTest, DefaultAndRemoteSettingsLevelByLevel) {
    struct Case {
        const char* what;
        std::function<void(MavloGameConfig&)> config;
        Rhythm rhythm;
        std::vector<int> gemsAt11;
        int balanceAt20;
    };
    const Case cases[] = {
        {"defaults", nullptr, {{5, 9, 13, 17}, {3, 9, 15}, {10}}, {5, 16, 26, 37}, 755},
        {"remote: bonus every 3 from 4, lucky box after every 4th level, no chest",
         [](MavloGameConfig& c) {
             c.bonusLevelStartFrom = 4;
             c.bonusLevelEvery = 3;
             c.luckyBoxSpawnOnLevel = 0;
             c.luckyLevelInterval = 4;
         },
         {{4, 7, 10, 13, 16, 19}, {0, 4, 8, 12, 16, 20}, {10}}, {5, 16, 26, 37}, 755},
        {"remote: cheap cars, 10 % per step",
         [](MavloGameConfig& c) {
             // Cars come at levels 2, 5 and 8 before level 11 is paid, so three steps of 0.1 make
             // the rate 0.3.
             c.carUnlockProgression = "3";
             c.carGemsRatioStep = 0.1f;
         },
         {{5, 9, 13, 17}, {3, 9, 15}, {2, 5, 8, 11, 14, 17, 20}}, {6, 20, 32, 46}, 954},  // rate 0.3 by then: 6.5 and 32.5 go down, 19.5 and 45.5 up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto save = std::make_shared<MemoryPreferences>();
        ScopedPrefsStore scope(save);
        ScopedMavlo sdk;
        MavloGameConfig config;
        // Empty in the defaults case, and calling an empty std::function would throw.
        if (c.config) c.config(config);
        sdk.Sdk().SetRemoteConfig(config);

        std::vector<nlohmann::ordered_json> lines = EconomyReport::Build({.through = 20, .stars = 3});
        // Levels 0 to 20 make 21 lines, plus the header and the closing line.
        ASSERT_EQ(lines.size(), 23u);
        EXPECT_TRUE(save->Entries().empty()) << "the player's save is not touched";
        EXPECT_EQ(lines.front()["economy"]["stars"], 3);
        Rhythm r = RhythmOf(lines);
        EXPECT_EQ(r.bonus, c.rhythm.bonus);
        EXPECT_EQ(r.lucky, c.rhythm.lucky);
        EXPECT_EQ(r.carEvents, c.rhythm.carEvents);
        EXPECT_EQ(lines[12]["gems"].get<std::vector<int>>(), c.gemsAt11);
        EXPECT_EQ(lines[21]["balance"], c.balanceAt20);
        EXPECT_EQ(lines.back()["shopPrices"].size(), 17u);
        EXPECT_EQ(lines.back()["shopPrices"][0], 125);
        // The last of the 17 prices is 17 times the first: 17 * 125 = 2125.
        EXPECT_EQ(lines.back()["shopPrices"][16], 2125);
    }
}

TEST(EconomyReportTest, FewerStarsMeanFewerCarPoints) {
    ScopedPrefsStore scope;
    ScopedMavlo sdk;
    std::vector<nlohmann::ordered_json> lines = EconomyReport::Build({.through = 14, .stars = 1});
    EXPECT_EQ(lines[1]["carPoints"], 6);
    EXPECT_EQ(lines[1]["balance"], 15);
    // 110 points at 6 a level: the truck is unlocked by the 19th level, not the 11th.
    EXPECT_TRUE(RhythmOf(lines).carEvents.empty());
    // Index 15 is level 14, the fifteenth played: 15 * 6 = 90, still short of 110.
    EXPECT_EQ(lines[15]["car"]["progress"], 90);
}

}  // namespace
}  // namespace df
