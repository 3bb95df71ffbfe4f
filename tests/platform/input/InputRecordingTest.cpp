/*
 * Writes small recording files into a temporary folder and reads them back through InputRecording.
 * Bad text, an absent file and an unwritable path must come back as a failed result with a reason
 * in the error string, while a good recording must survive Save followed by Load. The failure
 * tests search for fragments of the message, so the wording around them may change but the
 * fragments themselves may not.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/input/InputRecording.h"

namespace df {
namespace {

// One row of damaged input: text is the complete file content, and what labels a failing check,
// since a single test body runs through the whole table.
struct BadRecording {
    const char* what;
    const char* text;
    const char* expected;  // fragment of the error
};

TEST(InputRecordingTest, DamagedFilesAreRefusedWithTheReason) {
    const BadRecording cases[] = {
        {"not JSON", "{\"version\": 1, \"level\": ", "not a JSON object"},
        {"an array", "[1, 2]", "not a JSON object"},
        {"wrong version", R"({"version": 2, "level": "L", "events": []})", "unsupported version 2 (expected 1)"},
        {"no version", R"({"level": "L", "events": []})", "unsupported version"},
        {"no level", R"({"version": 1, "events": []})", ": level: "},
        {"level of the wrong type", R"({"version": 1, "level": 3, "events": []})", ": level: "},
        {"no events", R"({"version": 1, "level": "L"})", ": events: "},
        {"events out of order",
         R"({"version": 1, "level": "L", "events": [{"frame": 9, "kind": "down", "at": [0, 0]},
                                                   {"frame": 4, "kind": "up", "at": [0, 0]}]})",
         "event 1: out of order, frame 4 after frame 9"},
        {"frame before the first", R"({"version": 1, "level": "L", "events": [{"frame": 0, "kind": "down"}]})",
         "event 0: frame 0"},
        {"unknown kind", R"({"version": 1, "level": "L", "events": [{"frame": 1, "kind": "jump"}]})",
         "event 0: unknown kind 'jump'"},
        {"point too short", R"({"version": 1, "level": "L", "events": [{"frame": 1, "kind": "down", "at": [1]}]})",
         "events[0]: "},
        {"events not a list", R"({"version": 1, "level": "L", "events": {"frame": 1}})", "events must be an array"},
        {"frame time of zero", R"({"version": 1, "level": "L", "frameTime": 0, "events": []})", "frameTime"},
    };
    test::TempDir dir;
    std::string file = dir.File("recording.json");
    // Every row overwrites the same file. The temporary stream closes at the end of its statement,
    // so the text is written out before Load opens the file.
    for (const auto& c : cases) {
        { std::ofstream(file) << c.text; }
        // Declared anew per row, so a message left by an earlier one cannot satisfy the searches
        // below.
        std::string error;
        EXPECT_FALSE(InputRecording::Load(file, error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("recording.json"), std::string::npos) << c.what << ": the error names the file";
    }
    std::string error;
    EXPECT_FALSE(InputRecording::Load(dir.File("absent.json"), error));
    EXPECT_NE(error.find("cannot read recording"), std::string::npos) << error;
}

TEST(InputRecordingTest, SaveThenLoadGivesTheSameRecording) {
    InputRecording r;
    r.level = "Level Tramp";
    r.seed = 77;
    r.screen = {720, 1280};
    r.frameTime = 0.02f;
    r.frameTimes = {0.016f, 0.018f, 0.02f};
    // Frames may repeat but not go back: 3, 3, 4, 6, 6, 8, 9 loads, whereas 4 after 9 is refused.
    // Two fingers are down at once so that a mixed-up finger index would show.
    r.events = {{3, InputEvent::Kind::FingerDown, 0, {0.5f, 10.25f}},
                {3, InputEvent::Kind::FingerDown, 1, {-1.0f, 9.0f}},
                {4, InputEvent::Kind::FingerMove, 0, {0.5f, 9.75f}},
                {6, InputEvent::Kind::FingerUp, 0, {0.5f, 9.5f}},
                {6, InputEvent::Kind::FingerCancel, 1, {-1.0f, 9.0f}},
                {8, InputEvent::Kind::BackKey, 0, {}},
                {9, InputEvent::Kind::Shake, 0, {}}};
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(r.Save(dir.File("r.json"), error)) << error;
    auto back = InputRecording::Load(dir.File("r.json"), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->level, r.level);
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_EQ(back->screen.x, r.screen.x);
    EXPECT_EQ(back->screen.y, r.screen.y);
    EXPECT_FLOAT_EQ(back->frameTime, r.frameTime);
    EXPECT_EQ(back->frameTimes, r.frameTimes);
    ASSERT_EQ(back->events.size(), r.events.size());
    for (size_t i = 0; i < r.events.size(); ++i) {
        EXPECT_EQ(back->events[i].frame, r.events[i].frame) << i;
        EXPECT_EQ(back->events[i].kind, r.events[i].kind) << i;
        EXPECT_EQ(back->events[i].finger, r.events[i].finger) << i;
        // Positions get 1e-4 of slack for the trip through the file; frame, kind and finger must
        // match exactly.
        EXPECT_NEAR(back->events[i].at.x, r.events[i].at.x, 1e-4f) << i;
        EXPECT_NEAR(back->events[i].at.y, r.events[i].at.y, 1e-4f) << i;
    }
    // Frames past the listed times use the default frame time.
    EXPECT_FLOAT_EQ(back->FrameTime(2), 0.018f);
    // Frames count from 1: frame 2 took the second entry, 0.018, and frame 4 lies past the three
    // entries.
    EXPECT_FLOAT_EQ(back->FrameTime(4), 0.02f);
    // Comes from the last event, at frame 9, not from the three listed frame times.
    EXPECT_EQ(back->LastFrame(), 9);
}

TEST(InputRecordingTest, SaveToAnUnwritablePlaceFails) {
    InputRecording r;
    r.level = "L";
    std::string error;
    EXPECT_FALSE(r.Save("/nonexistent-folder/r.json", error));
    EXPECT_NE(error.find("cannot write recording"), std::string::npos) << error;
}

}  // namespace
}  // namespace df
