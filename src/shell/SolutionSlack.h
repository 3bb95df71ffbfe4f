#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/input/InputRecording.h"
#include "shell/HeadlessPlay.h"

namespace df {

/// A solution replayed not quite as recorded: the check of how much a level forgives.
struct SolutionVariant {
    std::string name;  // "shift x+0.4", "speed x0.5", "jitter 2", ...
    InputRecording recording;
};

/// The ways a player's hand differs from the recording: every stroke shifted by kShift in x
/// and in y (both signs), the strokes drawn at half and at double finger speed, and every
/// touch point moved by up to kJitter in x and y (three seeds). Waits between strokes keep
/// their length, so only the drawing changes, not the moment a player starts a stroke.
class SolutionSlack {
public:
    static constexpr float kShift = 0.4f;
    static constexpr float kJitter = 0.15f;
    static constexpr int kJitterSeeds = 3;

    static std::vector<SolutionVariant> Variants(const InputRecording& solution);
    /// The recording with every touch point moved by `by` (world units).
    static InputRecording Shifted(const InputRecording& solution, Vec2 by);
    /// The recording with its strokes drawn `factor` times slower (0.5: twice as fast): time
    /// while a finger is down stretches by `factor`, time with every finger up does not.
    static InputRecording Paced(const InputRecording& solution, double factor);
    static InputRecording Jittered(const InputRecording& solution, uint32_t seed, float amplitude);
};

/// What the slack check found for one level.
struct SlackReport {
    std::string name;
    /// The catalogue lists naming it ("main 3, fallback 1"); empty for a level outside them.
    std::string lists;
    /// Empty when the level was checked; otherwise why not (no solution, unknown level).
    std::string error;
    /// The solution as recorded.
    HeadlessPlayResult solution;
    int variants = 0;
    int won = 0;
    /// Won variants by stars: [0] no star ... [3] three stars.
    std::array<int, 4> stars{};
    /// The variants that lost, by name.
    std::vector<std::string> lost;

    /// "Level 3 [main 3]: slack 9/9 won, stars 3:9 2:0 1:0 0:0 (solution: won, 3 star(s), 4.1 s,
    /// 26/26 delivered, 10 to win)", then "; lost: " and the variants that lost.
    std::string Line() const;
};

/// Replays the solution of hand-made level `name` and each of its variants on a fresh
/// in-memory save. Needs SdkBootstrap set up.
SlackReport CheckSolutionSlack(const std::string& name);

/// `dunefall-sim check --slack [LEVEL]`: every hand-made level of the catalogue with a
/// solution, or only LEVEL (a catalogue name or a 1-based number). Exit status 1 when a
/// solution itself does not win, 2 for an unknown level.
int RunSlackCheck(const std::string& level, std::ostream& out);

}  // namespace df
