// A short campaign through the real game flow: a level with its solution, a bonus level that
// falls due, a level without a solution (skipped, and the campaign goes on), and the save that
// results.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "levels/PlayEnvironment.h"
#include "progress/GameData.h"
#include "shell/Campaign.h"

namespace df {
namespace {

namespace fs = std::filesystem;

class CampaignTest : public ::testing::Test {
protected:
    void SetUp() override {
        nlohmann::json config = nlohmann::json::parse(std::ifstream(Resources::Root() + "/config/remote_config.json"));
        // "Level Shake" ships without a solution in Solutions/.
        config["levelConfigJson"] = {{"levels", {"Level Tramp", "Level 2", "Level Shake", "Level 3"}},
                                     {"bonusLevels", {"Level Bonus 1"}},
                                     {"fallbackLevels", {"Level Tramp"}},
                                     {"chunks", nlohmann::json::array()}};
        config["bonusLevelEnabled"] = 1;
        config["bonusLevelStartFrom"] = 2;
        config["bonusLevelEvery"] = 10;
        _remoteConfig = _dir.File("remote.json");
        std::ofstream(_remoteConfig) << config.dump(1);
    }

    test::TempDir _dir;
    std::string _remoteConfig;
};

TEST_F(CampaignTest, PlaysTheCatalogueInOrderWithItsBonusLevelAndKeepsTheProgress) {
    test::PlayEnvironment env(_remoteConfig);
    int gemsAtStart = GameData(true).GetGemCount();
    CampaignOptions options;
    options.through = 4;
    std::vector<std::string> told;
    options.onStep = [&](const CampaignStep& step) { told.push_back(step.name); };
    CampaignResult result = RunCampaign(options);

    struct Expected {
        int index;
        const char* name;
        bool bonus;
        const char* solution;
        bool won;
    };
    const Expected expected[] = {
        {0, "Level Tramp", false, "recorded", true},
        {1, "Level 2", false, "recorded", true},
        {2, "Level Bonus 1", true, "recorded", true},  // due once level 3 (index 2) is reached
        {2, "Level Shake", false, "none", false},
        {3, "Level 3", false, "recorded", true},
    };
    ASSERT_EQ(result.steps.size(), std::size(expected));
    int gemsPaid = 0;
    for (size_t i = 0; i < std::size(expected); ++i) {
        const CampaignStep& s = result.steps[i];
        SCOPED_TRACE(s.ToJson().dump());
        EXPECT_EQ(s.index, expected[i].index);
        EXPECT_EQ(s.name, expected[i].name);
        EXPECT_EQ(s.bonus, expected[i].bonus);
        EXPECT_EQ(s.solution, expected[i].solution);
        EXPECT_EQ(s.won, expected[i].won);
        EXPECT_EQ(s.skipped, !expected[i].won);
        EXPECT_EQ(s.error, "");
        if (s.won) {
            EXPECT_GE(s.delivered, s.ballsToWin);
        }
        EXPECT_EQ(s.stars, s.won && !s.bonus ? 3 : 0);
        gemsPaid += s.gems;
    }
    EXPECT_EQ(told.size(), result.steps.size()) << "every level is told as it is played";
    EXPECT_EQ(result.notWon, 1);

    // The save the game wrote along the way, read back from the store.
    EXPECT_EQ(result.save["level"], 5) << result.save.dump();
    EXPECT_EQ(result.save["stars"], 9) << result.save.dump();
    EXPECT_GT(gemsPaid, 0);
    EXPECT_EQ(result.save["gems"], gemsAtStart + gemsPaid) << result.save.dump();
    EXPECT_GT(result.save["targetCar"]["unlockProgress"].get<int>(), 0) << "won levels move the next car on";
    GameData data(false);
    EXPECT_EQ(data.GetLevel(), 4);
    EXPECT_EQ(data.GetLevelStars(1), 3);
}

}  // namespace
}  // namespace df
