#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneSystem.h"

namespace df {

/// A player's touches on one level, with what is needed to play them back exactly: the level,
/// the seed, the screen size and the time of every frame. Touch points are kept on the level
/// plane (world units), so a replay cuts exactly where the recording did on any window.
///
/// File format (JSON):
///     { "version": 1, "level": "Level Tramp", "seed": 1, "screen": [540, 960],
///       "frameTime": 0.016667,            // frames without an entry in "frameTimes"
///       "frameTimes": [0.0166, ...],      // optional, one per frame from frame 1
///       "events": [ {"frame": 30, "kind": "down", "finger": 0, "at": [0.1, 10.2]}, ... ] }
/// Kinds: "down", "move", "up", "cancel", "back", "shake".
struct InputRecording {
    struct Entry {
        int64_t frame = 0;
        InputEvent::Kind kind = InputEvent::Kind::FingerDown;
        int finger = 0;
        Vec2 at;
    };

    std::string level;
    uint64_t seed = 1;
    Vec2 screen{540, 960};
    float frameTime = 1.0f / 60.0f;
    std::vector<float> frameTimes;
    std::vector<Entry> events;

    /// Seconds of frame n (1-based).
    float FrameTime(int64_t frame) const;
    int64_t LastFrame() const { return events.empty() ? 0 : events.back().frame; }

    /// Shortest and longest frame a recording may hold, in seconds: a zero, negative or huge
    /// frame would stop a replay's clock or leap over the whole level.
    static constexpr double kMinFrameTime = 0.001;
    static constexpr double kMaxFrameTime = 1.0;
    /// Largest frame number of an event (about 19 days at 60 frames a second).
    static constexpr int64_t kMaxFrame = 100'000'000;
    static constexpr int64_t kMaxFinger = 1000;
    static constexpr double kMaxScreenSide = 16384;
    /// Largest distance of a touch point from the origin, in world units.
    static constexpr double kMaxCoordinate = 1e6;

    /// Reads a recording; nullopt with the reason (file and entry) in error.
    static std::optional<InputRecording> Load(const std::string& file, std::string& error);
    /// The same from the text of a file; source names it in messages.
    static std::optional<InputRecording> FromText(std::string_view text, const std::string& source,
                                                  std::string& error);
    bool Save(const std::string& file, std::string& error) const;
};

/// Writes down, each frame, the touches the ground saw (created by the game when recording).
class TouchRecorder : public SceneSystem {
public:
    explicit TouchRecorder(Scene& scene) : SceneSystem(scene) {}
    InputRecording recording;
    /// The ground reports every touch it handled, with its point on the level plane.
    void Note(const Touch& touch, Vec2 world);
    void NoteFrameTime(float dt) { recording.frameTimes.push_back(dt); }
};

/// Feeds a recording's touches back, each at the frame it was recorded on.
class TouchReplayer : public SceneSystem {
public:
    explicit TouchReplayer(Scene& scene) : SceneSystem(scene) {}
    void SetRecording(InputRecording recording);
    const InputRecording& Recording() const { return _recording; }
    /// Feeds the events of the coming frame; the frame calls it at its end, and the game once
    /// before the first frame.
    void FeedNextFrame();
    void EndFrame() override { FeedNextFrame(); }
    bool Finished() const { return _next >= _recording.events.size(); }

private:
    InputRecording _recording;
    size_t _next = 0;
};

}  // namespace df
