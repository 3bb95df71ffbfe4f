#include <gtest/gtest.h>

#include "levels/ChunkedLevel.h"
#include "levels/LevelConfigEntry.h"
#include "levels/LevelLoader.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Template.h"
#include "shell/GameContent.h"
#include "shell/GeneratedLevelCheck.h"
#include "levels/PlayEnvironment.h"
#include "core/GameManager.h"
#include "levels/ILevelDefinition.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "shell/GameSession.h"
#include "shell/HeadlessPlay.h"
#include "shell/AutoDigger.h"
#include "progress/GameData.h"
#include "ui/LoadingUI.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include <tuple>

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

// The digger wins a few generated levels of different makes outright: the closed loop (plan,
// dig, watch the balls, dig again from where they rest) reaches the truck with enough balls.
TEST(GeneratedLevelCheckTest, TheDiggerWinsAFewGeneratedLevels) {
    test::PlayEnvironment env;
    GameContent::Register();
    for (int index : {82, 100, 120}) {
        GeneratedLevelReport r = GeneratedLevelCheck::CheckIndex(index);
        EXPECT_TRUE(r.Ok()) << r.Line();
        EXPECT_TRUE(r.play.won) << r.Line();
    }
}

// A restart, from the pause button or the "Stuck?" popup, builds the same generated level again:
// the same name and the same chunks, at the same heights, mirrored the same way.
TEST(GeneratedLevelCheckTest, ARestartRebuildsTheSameGeneratedLevel) {
    test::PlayEnvironment env;
    GameContent::Register();
    struct Stack {
        std::string name;
        std::vector<std::tuple<std::string, float, bool>> chunks;
        bool operator==(const Stack&) const = default;
    };
    auto stackOf = [](GameSession& session) {
        Stack s;
        Level* level = session.CurrentLevel();
        if (!level) return s;
        s.name = level->definition ? level->definition->GetName() : "";
        if (auto* chunked = dynamic_cast<ChunkedLevel*>(level))
            for (const auto& c : chunked->ChunkObjects())
                if (const Chunk* chunk = c.Get())
                    s.chunks.emplace_back(chunk->GetGameObject().Name(), chunk->GetTransform().Position().y, chunk->isFlipped);
        return s;
    };
    // Straight into the game scene as the simulator opens it, and through the loader as the
    // window does with --level, on a save that was at another level before.
    for (auto [number, throughLoader] : {std::pair{61, false}, std::pair{74, false}, std::pair{73, true}}) {
        SCOPED_TRACE(number);
        ScopedPrefsStore freshSave;
        GameData(false).SetLevel(60);
        ASSERT_TRUE(SelectStartLevel(std::to_string(number)));
        GameSession session(1, {540, 960});
        if (throughLoader) {
            LoadingUI::ResetRun();
            LoadingUI::LoadSceneWithLoader(TargetScene::Game);
            LoadingUI::TakeSceneRequest();
            ASSERT_TRUE(session.LoadScene(LoadingUI::LoaderSceneName));
            for (int frame = 0; frame < 600 && session.SceneName() != "Game"; ++frame) session.Frame(1.0f / 60.0f);
            ASSERT_EQ(session.SceneName(), "Game");
        } else {
            ASSERT_TRUE(session.Start());
        }
        session.Frame(1.0f / 60.0f);
        Stack first = stackOf(session);
        EXPECT_EQ(first.name.rfind("Auto:", 0), 0u) << first.name;
        EXPECT_FALSE(first.chunks.empty());
        // Cut into the sand and let the balls go before each restart, as a player who got stuck.
        InputSystem& input = session.GetScene().GetSystem<InputSystem>();
        for (auto restart : {&GameManager::RestartLevel, &GameManager::ForceRestartLevel, &GameManager::RestartLevel}) {
            AutoDigger digger;
            for (int frame = 0; frame < 240; ++frame) {
                if (Level* level = session.CurrentLevel()) digger.Step(session, *level, input);
                session.Frame(1.0f / 60.0f);
            }
            (session.Manager()->*restart)();
            session.Frame(1.0f / 60.0f);
            session.Frame(1.0f / 60.0f);
            Stack again = stackOf(session);
            EXPECT_TRUE(again == first) << "the restart built " << again.name << " instead of " << first.name;
            EXPECT_EQ(session.Manager()->sessionData.Level, number - 1);
        }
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
