#include <gtest/gtest.h>

#include "levels/PlayEnvironment.h"
#include "platform/prefs/PreferencesStore.h"
#include "shell/SolutionSlack.h"

namespace df {
namespace {

using EventKind = InputEvent::Kind;

// Two strokes of finger 0 with a wait between them, and a shake while no finger is down.
InputRecording TwoStrokes() {
    InputRecording r;
    r.level = "Level Tramp";
    r.events = {{10, EventKind::FingerDown, 0, {0, 10}}, {14, EventKind::FingerMove, 0, {1, 10}}, {20, EventKind::FingerUp, 0, {2, 10}},
                {50, EventKind::Shake, 0, {0, 0}},       {80, EventKind::FingerDown, 0, {0, 5}},  {90, EventKind::FingerUp, 0, {0, 4}}};
    return r;
}

std::vector<int64_t> Frames(const InputRecording& r) {
    std::vector<int64_t> out;
    for (const auto& e : r.events) out.push_back(e.frame);
    return out;
}

TEST(SolutionSlackTest, PacingStretchesOnlyTheStrokesAndKeepsTheWaits) {
    struct Case {
        double factor;
        std::vector<int64_t> frames;
    };
    const Case cases[] = {
        // Strokes of 10 and 10 frames; the 30-frame gap to the shake and the one after stay.
        {2.0, {10, 18, 30, 60, 90, 110}},
        {0.5, {10, 12, 15, 45, 75, 80}},
        {1.0, {10, 14, 20, 50, 80, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        InputRecording paced = SolutionSlack::Paced(TwoStrokes(), c.factor);
        EXPECT_EQ(Frames(paced), c.frames);
        EXPECT_EQ(paced.events[1].at, (Vec2{1, 10})) << "pacing leaves the points where they were";
    }
}

TEST(SolutionSlackTest, ShiftAndJitterMoveTouchesOnly) {
    InputRecording shifted = SolutionSlack::Shifted(TwoStrokes(), {0.4f, -0.4f});
    EXPECT_EQ(shifted.events[0].at, (Vec2{0.4f, 9.6f}));
    EXPECT_EQ(shifted.events[3].at, (Vec2{0, 0})) << "a shake has no point to move";
    EXPECT_EQ(Frames(shifted), Frames(TwoStrokes()));

    InputRecording a = SolutionSlack::Jittered(TwoStrokes(), 1, 0.15f);
    InputRecording b = SolutionSlack::Jittered(TwoStrokes(), 2, 0.15f);
    bool differ = false;
    for (size_t i = 0; i < a.events.size(); ++i) {
        Vec2 d = a.events[i].at - TwoStrokes().events[i].at;
        EXPECT_LE(std::abs(d.x), 0.15f);
        EXPECT_LE(std::abs(d.y), 0.15f);
        differ = differ || !(a.events[i].at == b.events[i].at);
    }
    EXPECT_TRUE(differ) << "seeds give different hands";
    EXPECT_EQ(SolutionSlack::Variants(TwoStrokes()).size(), 9u);
}

// The first level of the game forgives every variant of its solution.
TEST(SolutionSlackTest, TheFirstLevelWinsUnderEveryVariant) {
    test::PlayEnvironment env;
    SlackReport report = CheckSolutionSlack("Level Tramp");
    ASSERT_EQ(report.error, "");
    EXPECT_TRUE(report.solution.won);
    EXPECT_EQ(report.variants, 9);
    EXPECT_EQ(report.won, 9) << report.Line();
    EXPECT_EQ(report.stars[3] + report.stars[2] + report.stars[1] + report.stars[0], report.won);
    EXPECT_NE(report.Line().find("slack 9/9 won"), std::string::npos) << report.Line();

    EXPECT_EQ(CheckSolutionSlack("Level Shake").error, "no solution");
}

// Level 8 with every stroke 0.4 to the right: the balls wait on the gravel long enough for the
// "Stuck?" popup, which takes the touches while it shows. A player answers "keep digging" and
// finishes the plan; without that answer the rest of the solution is lost.
TEST(SolutionSlackTest, KeepDiggingAnswersTheStuckPopupSoTheStrokesGoOn) {
    test::PlayEnvironment env;
    std::string error;
    auto solution = InputRecording::Load(Resources::Root() + "/Solutions/Level 8.json", error);
    ASSERT_TRUE(solution) << error;
    for (bool answer : {false, true}) {
        SCOPED_TRACE(answer ? "keep digging" : "popup left open");
        HeadlessPlayOptions play;
        play.level = "Level 8";
        play.recording = SolutionSlack::Shifted(*solution, {SolutionSlack::kShift, 0});
        bool dismissed = false;
        play.afterFrame = [&](GameSession& session, int64_t) {
            if (answer) dismissed = KeepDigging(session) || dismissed;
            return true;
        };
        ScopedPrefsStore freshSave;
        HeadlessPlayResult result = PlayLevelHeadless(play);
        ASSERT_EQ(result.error, "");
        EXPECT_EQ(result.won, answer) << result.ToJson().dump();
        EXPECT_EQ(dismissed, answer);
    }
}

}  // namespace
}  // namespace df
