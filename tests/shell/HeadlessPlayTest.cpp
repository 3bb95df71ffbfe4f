#include <gtest/gtest.h>

#include "levels/PlayEnvironment.h"
#include "platform/input/InputRecording.h"
#include "platform/scene/Resources.h"
#include "shell/HeadlessPlay.h"

namespace df {
namespace {

// The simulator taps the full truck by itself; a recording that still holds finger 0 down at
// that moment (a player resting a finger on the screen) must not swallow the tap.
TEST(HeadlessPlayTest, TheTruckTapIsTakenWhileTheRecordingHoldsAFingerDown) {
    test::PlayEnvironment env;
    std::string error;
    auto recording = InputRecording::Load(Resources::Root() + "/Solutions/Level Tramp.json", error);
    ASSERT_TRUE(recording) << error;
    // After the solution, finger 0 rests in the sky beside the level and wiggles there for 20 s.
    int64_t last = recording->LastFrame();
    recording->events.push_back({last + 1, InputEvent::Kind::FingerDown, 0, {9.0f, 30.0f}});
    for (int64_t f = last + 2; f < last + 1200; ++f)
        recording->events.push_back({f, InputEvent::Kind::FingerMove, 0, {9.0f + 0.01f * static_cast<float>(f % 2), 30.0f}});

    HeadlessPlayOptions play;
    play.level = recording->level;
    play.recording = *recording;
    HeadlessPlayResult result = PlayLevelHeadless(play);
    ASSERT_EQ(result.error, "");
    EXPECT_GE(result.delivered, result.ballsToWin);
    EXPECT_TRUE(result.won) << "the truck tap was swallowed";
}

}  // namespace
}  // namespace df
