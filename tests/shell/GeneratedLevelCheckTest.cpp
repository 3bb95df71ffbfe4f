#include <gtest/gtest.h>

#include "levels/ChunkedLevel.h"
#include "levels/LevelConfigEntry.h"
#include "levels/LevelLoader.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Template.h"
#include "shell/GameContent.h"
#include "shell/GeneratedLevelCheck.h"
#include "levels/PlayEnvironment.h"

namespace df {
namespace {

// The shipped chunk library against the shipped catalogue: every generated entry and a run of
// the indexes past the list are assembled from chunks (no fallback) and hold together.
TEST(GeneratedLevelCheckTest, ShippedGeneratedLevelsAssembleAndHoldTogether) {
    test::PlayEnvironment env;
    GameContent::Register();  // the materials and meshes the chunks name
    Data::LevelConfig catalogue = LevelLoader::EffectiveCatalogue(LevelConfigEntry().GetValue());
    for (const auto& name : catalogue.chunks) {
        if (!Resources::Exists("Chunks/" + name)) continue;
        auto t = Resources::Load("Chunks/" + name);
        ASSERT_TRUE(t) << name;
        Chunk chunk;
        std::string error;
        EXPECT_TRUE(ChunkedLevel::ReadChunk(*t, chunk, error)) << error;
        EXPECT_TRUE(chunk.Enter.Any() && chunk.Exit.Any()) << name << " has an edge with no open lane";
    }
    std::vector<int> indexes;
    for (int i = 50; i <= 56; ++i) indexes.push_back(i);
    for (int i = 57; i <= 66; ++i) indexes.push_back(i);
    for (int index : indexes) {
        GeneratedLevelReport r = GeneratedLevelCheck::CheckIndex(index, false);
        EXPECT_TRUE(r.assembled) << r.Line();
        EXPECT_TRUE(r.problems.empty()) << r.Line();
        EXPECT_GT(r.chunks, 0) << r.Line();
    }
}

TEST(GeneratedLevelCheckTest, RangesAreReadAsFromToAndNonsenseIsRefused) {
    struct Case {
        const char* text;
        bool ok;
        int from, to;
    };
    for (Case c : {Case{"57-1056", true, 57, 1056}, Case{"60", true, 60, 60}, Case{"66-57", false, 0, 0},
                   Case{"-3-5", false, 0, 0}, Case{"a-b", false, 0, 0}, Case{"5-", false, 0, 0}}) {
        int from = -1, to = -1;
        EXPECT_EQ(GeneratedLevelCheck::ParseRange(c.text, from, to), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(from, c.from) << c.text;
        EXPECT_EQ(to, c.to) << c.text;
    }
}

}  // namespace
}  // namespace df
