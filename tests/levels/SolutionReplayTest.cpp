// Every level's solution recording, replayed headless the way `dunefall-sim play --replay`
// does, must win (with a star on main levels). One test per file, named after it.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include <gtest/gtest.h>

#include "PlayEnvironment.h"
#include "shell/HeadlessPlay.h"
#include "platform/scene/Resources.h"

namespace df {
namespace {

std::vector<std::string> SolutionFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(Resources::Root()) / "Solutions", ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

HeadlessPlayResult Replay(const std::string& file) {
    std::string error;
    HeadlessPlayOptions play;
    play.recording = InputRecording::Load(file, error);
    EXPECT_TRUE(play.recording) << error;
    if (!play.recording) return {};
    play.level = play.recording->level;
    return PlayLevelHeadless(play);
}

class SolutionReplay : public ::testing::TestWithParam<std::string> {};

// The snowball bonus levels are played only when the configuration switches them on.
std::string RemoteConfigFor(const std::string& file) {
    if (std::filesystem::path(file).stem().string().rfind("Level Bonus Snowball", 0) == 0)
        return std::string(DUNEFALL_TEST_FIXTURES) + "/new-bonus-levels.json";
    return {};
}

TEST_P(SolutionReplay, WinsTheLevel) {
    test::PlayEnvironment env(RemoteConfigFor(GetParam()));
    HeadlessPlayResult result = Replay(GetParam());
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.level, std::filesystem::path(GetParam()).stem().string()) << "the recording names another level";
    EXPECT_TRUE(result.won) << result.ToJson().dump();
    // The contact sheet shoots the finish just before this frame and the panel after the last.
    EXPECT_GT(result.tappedFrame, 0);
    EXPECT_LT(result.tappedFrame, result.frames);
    if (!result.bonus) {
        EXPECT_GE(result.stars, 1) << result.ToJson().dump();
    }
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = std::filesystem::path(info.param).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Solutions, SolutionReplay, ::testing::ValuesIn(SolutionFiles()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SolutionReplay);

// Without this, a lost or misnamed Solutions folder would leave the replays above with nothing to
// run, and the suite green.
TEST(SolutionReplayFiles, TheShippedSolutionsAreFound) {
    EXPECT_FALSE(SolutionFiles().empty()) << "no solution recording under " << Resources::Root() << "/Solutions";
}

TEST(SolutionReplayDeterminism, SameSolutionTwiceGivesTheSameRun) {
    auto files = SolutionFiles();
    ASSERT_FALSE(files.empty()) << "no solution recordings";
    HeadlessPlayResult first, second;
    {
        test::PlayEnvironment env;
        first = Replay(files.front());
    }
    {
        test::PlayEnvironment env;
        second = Replay(files.front());
    }
    ASSERT_EQ(first.error, "");
    EXPECT_GT(first.delivered, 0);
    EXPECT_EQ(first.delivered, second.delivered);
    EXPECT_EQ(first.simulatedSeconds, second.simulatedSeconds);
    EXPECT_EQ(first.tappedFrame, second.tappedFrame);
    EXPECT_EQ(first.stars, second.stars);
}

}  // namespace
}  // namespace df
