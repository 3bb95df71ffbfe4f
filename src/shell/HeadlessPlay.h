#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/input/InputRecording.h"
#include "platform/core/Math.h"

namespace df {

class GameSession;
class InputSystem;
class Level;
struct HeadlessPlayResult;

/// Taps the truck as a player would once the minimum is in and everything has rested for a
/// moment: the simulator's plays and the window's replays finish the level the same way. It taps
/// with a finger the recording never uses (so a finger still held down cannot swallow the tap)
/// and tries again every other frame until the level is finishing.
class TruckTapper {
public:
    explicit TruckTapper(const InputRecording* replay = nullptr);
    /// Looks at the level after a frame and feeds a tap into `input` when it is time. True once
    /// the level is finishing (the tap was taken, or the game finished it by itself).
    bool Step(GameSession& session, Level& level, InputSystem& input);
    /// The frame of the first tap; 0 before it.
    int64_t FirstTapFrame() const { return _firstTapFrame; }

private:
    int _finger = 1;
    int _settledFrames = 0;
    int64_t _lastTapFrame = -1;
    int64_t _firstTapFrame = 0;
    bool _done = false;
};

/// What one headless play is asked to do.
struct HeadlessPlayOptions {
    /// 1-based number or catalogue name: a main level, or a bonus or fallback level by name.
    std::string level;
    /// Touches to play back; without one nobody digs.
    std::optional<InputRecording> recording;
    /// Seed of the scene; unset: the recording's, else 1.
    std::optional<uint64_t> seed;
    /// Dig with the automatic digger (instead of, or after, a recording).
    bool autoDig = false;
    /// Simulated seconds to play at most.
    double seconds = 30.0;
    /// Called once the game scene exists, before its first frame (the level is not built yet).
    std::function<void(GameSession&)> onStarted;
    /// Called after every frame with its 1-based number; returning false ends the play there.
    std::function<bool(GameSession&, int64_t)> afterFrame;
    /// Called once the play is over, with its result, while the game scene still stands (a
    /// campaign presses the result screen's buttons here).
    std::function<void(GameSession&, const HeadlessPlayResult&)> onFinished;
};

/// How a headless play ended; the fields of `dunefall-sim play`'s JSON line.
struct HeadlessPlayResult {
    /// Empty when the level was played; otherwise why it could not be (unknown level, no scene).
    std::string error;
    /// The error is that the catalogue does not know the level asked for.
    bool unknownLevel = false;
    std::string level;
    bool bonus = false;
    int ballsOnStart = 0;
    int ballsToWin = 0;
    int delivered = 0;
    int stars = 0;
    bool won = false;
    double simulatedSeconds = 0.0;
    /// Frames played in all, and the frame the truck was tapped on (0: never).
    int64_t frames = 0;
    int64_t tappedFrame = 0;
    double wallMilliseconds = 0.0;
    /// With the automatic digger: how its last plan ended ("reaches the truck" or where it stops).
    std::string digger;

    nlohmann::ordered_json ToJson() const;
};

/// A player who follows a plan answers the "Stuck?" popup with "keep digging" (the popup takes
/// the touches while it shows, and a recording holds only the touches the ground saw). Call
/// after a frame; true when it dismissed the popup.
bool KeepDigging(GameSession& session);

/// Makes `level` (1-based number or catalogue name, as in HeadlessPlayOptions) the one the next
/// game scene opens on: a main level through the save, any other catalogue entry through
/// GameManager::ForceNextLevel. False when the catalogue does not know it (or, for a bonus or
/// fallback entry, its template does not exist).
bool SelectStartLevel(const std::string& level);

/// Plays one level in a fresh game scene at full speed, as `play --replay` does: the recording's
/// touches arrive at their frames, and once the minimum is in and everything has settled the
/// truck is tapped, as a player would. The play ends on the result screen, when nothing moves
/// any more after the recording is over, or after `seconds`. Needs the save store and the SDK
/// set up (SdkBootstrap); the level to open on is written to the current save.
HeadlessPlayResult PlayLevelHeadless(const HeadlessPlayOptions& options);

}  // namespace df
