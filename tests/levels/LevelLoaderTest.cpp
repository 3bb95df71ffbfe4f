/*
 * Checks how the loader turns catalogue entries and level indices into playable levels, and what
 * stands in when one is unusable. Entry parsing and the replacement rule are tested through static
 * calls with no game running; the other two tests start a harness with tiny levels and ask its
 * loader for levels by index. Broken catalogue entries are logged and replaced in their slot,
 * while broken bonus entries are logged and dropped. Levels instantiated by hand are destroyed in
 * the test that made them.
 */
#include <gtest/gtest.h>

#include "core/GameHarness.h"
#include "levels/ILevelDefinition.h"
#include "levels/LevelLoader.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace df {
namespace {

using test::GameHarness;
using test::LevelSpec;

LevelSpec Plain(const std::string& name) { return {name, 6.0f, 5.0f, 4.0f, {}}; }

TEST(LevelLoaderTest, GeneratedEntriesReadSeedAndLengthAndRejectTheRest) {
    struct Case {
        const char* entry;
        bool ok;
        int seed;
        int length;
    };
    // The word before the first colon is not checked, and the length may lack its "m" or carry
    // extra letters after the digits. A seed without digits, a missing length or a length without
    // digits is rejected.
    for (Case c : {Case{"Auto:1232351:50m", true, 1232351, 50}, Case{"Auto:42:80", true, 42, 80},
                   Case{"Auto:42:80mm", true, 42, 80}, Case{"Whatever:7:9m", true, 7, 9}, Case{"Auto:x:50m", false, 0, 0},
                   Case{"Auto:42", false, 0, 0}, Case{"Auto:42:m", false, 0, 0}}) {
        int seed = 0, length = 0;
        EXPECT_EQ(LevelLoader::ParseGeneratedEntry(c.entry, seed, length), c.ok) << c.entry;
        if (!c.ok) continue;
        EXPECT_EQ(seed, c.seed) << c.entry;
        EXPECT_EQ(length, c.length) << c.entry;
    }
    struct Replacement {
        int index;
        const char* name;
    };
    // The index becomes the seed, and the expected lengths follow 50 + 10 x (index mod 10): 57
    // gives 50 + 70 = 120. A negative index wraps upwards, so -3 counts as 7 and also gives 120.
    for (Replacement r : {Replacement{57, "Auto:57:120m"}, Replacement{60, "Auto:60:50m"}, Replacement{3, "Auto:3:80m"},
                          Replacement{0, "Auto:0:50m"},
                          // 10 x index overflowed 32 bits from here on; every length stays in 50..140.
                          Replacement{214748365, "Auto:214748365:100m"},
                          Replacement{2147483647, "Auto:2147483647:120m"}, Replacement{-3, "Auto:-3:120m"}})
        EXPECT_EQ(LevelLoader::ReplaceInvalidLevel(r.index)->GetName(), r.name);
}

TEST(LevelLoaderTest, BrokenCatalogueEntriesAreLoggedAndReplaced) {
    // Must exist before the harness, because the bad entries are reported while the game starts.
    LogCapture log;
    GameHarness game({.levels = {Plain("Plain A"), Plain("Plain B")},
                      .catalogue = {"Plain A", "Plain B", "Auto:42:80", "No Such Level", "Auto:x:50m"},
                      .bonus = {"Missing Bonus", "Plain B"}});
    ASSERT_TRUE(game.started);
    EXPECT_EQ(log.Count(LogLevel::Error, "Unable to load level | ID: 3 | Name: No Such Level"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Unable to load level | ID: 4 | Name: Auto:x:50m"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Unable to load level | ID: 0 | Name: Missing Bonus"), 1);

    LevelLoader& loader = *game.Manager().GetLevelLoader();
    std::vector<std::string> names;
    for (const auto& d : loader.LevelDefinitions()) names.push_back(d->GetName());
    // Replacements keep their position, so later indices do not shift: slot 3 becomes seed 3 with
    // length 80, slot 4 seed 4 with length 90.
    EXPECT_EQ(names, (std::vector<std::string>{"Plain A", "Plain B", "Auto:42:80m", "Auto:3:80m", "Auto:4:90m"}));
    ASSERT_EQ(loader.BonusLevelDefinitions().size(), 1u) << "a missing bonus level is left out";
    EXPECT_EQ(loader.BonusLevelDefinitions()[0]->GetName(), "Plain B");

    // Past the list: a generated level with the index as seed; with no chunks it cannot be
    // assembled, and the fallback level is played in its place.
    Level* past = loader.InstantiateLevel(57);
    ASSERT_NE(past, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Unable to generate level: Auto:57:120m"), 1);
    EXPECT_EQ(past->definition->GetName(), "Plain A");
    GameObject::DestroyImmediate(&past->GetGameObject());
}

TEST(LevelLoaderTest, BonusLevelsFollowTheIndexAndTheSnowballListReplacesThem) {
    std::vector<LevelSpec> levels = {Plain("Plain A")};
    for (int i = 1; i <= 4; ++i) levels.push_back(Plain("Level Bonus Snowball " + std::to_string(i)));
    GameHarness game({.levels = levels,
                      .catalogue = {"Plain A"},
                      .bonus = {"Plain A", "Plain A"},
                      .config = [](MavloGameConfig& c) { c.newBonusLevelsEnabled = 1; }});
    ASSERT_TRUE(game.started);
    LevelLoader& loader = *game.Manager().GetLevelLoader();
    ASSERT_EQ(loader.BonusLevelDefinitions().size(), 4u);
    struct Case {
        int index;
        int snowball;
    };
    // The snowball number moves on every four indices and wraps after the fourth level: ((index -
    // 5) / 4) % 4 + 1 in whole numbers. Index 6 still gives 1, 9 gives 2, and 21 gives 16 / 4 = 4,
    // which wraps to 1.
    for (Case c : {Case{5, 1}, Case{9, 2}, Case{13, 3}, Case{17, 4}, Case{21, 1}, Case{6, 1}}) {
        Level* level = loader.InstantiateBonusLevel(c.index);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->definition->GetName(), "Level Bonus Snowball " + std::to_string(c.snowball)) << "index " << c.index;
        GameObject::DestroyImmediate(&level->GetGameObject());
    }
    LogCapture log;
    Level* early = loader.InstantiateBonusLevel(3);
    EXPECT_EQ(log.Count(LogLevel::Error, "Invalid bonus level instantiation 3"), 1);
    EXPECT_EQ(early->definition->GetName(), "Level Bonus Snowball 1");
    GameObject::DestroyImmediate(&early->GetGameObject());
}

}  // namespace
}  // namespace df
