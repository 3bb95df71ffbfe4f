// The game session as the window drives it: what a recording made while playing says, and
// what the HUD does when the window changes shape.
#include <gtest/gtest.h>

#include "levels/PlayEnvironment.h"
#include "platform/input/InputRecording.h"
#include "platform/scene/Scene.h"
#include "shell/GameSession.h"
#include "shell/HeadlessPlay.h"

namespace df {
namespace {

TEST(GameSessionTest, ARecordingMadeWhilePlayingNamesTheLevelItWasMadeOn) {
    test::PlayEnvironment env;
    ASSERT_TRUE(SelectStartLevel("Level 3"));
    GameSession session;
    TouchRecorder& recorder = session.GetScene().GetSystem<TouchRecorder>();
    ASSERT_TRUE(session.Start());
    for (int i = 0; i < 5; ++i) session.Frame(1.0f / 60.0f);
    EXPECT_EQ(recorder.recording.level, "Level 3");
}

}  // namespace
}  // namespace df
