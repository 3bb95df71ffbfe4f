#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "shell/HeadlessPlay.h"
#include "levels/LevelConfig.h"
#include "shell/LaunchOptions.h"

namespace df {

/// What the content check found for one catalogue entry.
struct LevelCheckReport {
    enum class Status { Ok, Failed, Missing, Generated };

    std::string name;
    /// The lists naming it: "main 3", "bonus 1", "fallback 2" (1-based), joined by ", ".
    std::string lists;
    Status status = Status::Ok;
    /// Why it failed, one readable reason each.
    std::vector<std::string> problems;
    /// A generated entry: what was assembled ("12 chunks, 129 high, 53 balls").
    std::string generated;
    /// The replay of its solution, when it has one.
    std::optional<HeadlessPlayResult> replay;

    /// One report line: "OK", "FAIL" with the reasons, "missing" or "generated, assembled".
    std::string Line() const;
};

/// The level designers' check: every hand-made level of the catalogue is built headless and
/// must hold together (start point, background plate, finish place, enough balls, no ball
/// buried in closed sand, the truck below the balls and the ground), and every level with a
/// recording in Solutions/<name>.json must win it with at least one star (bonus levels give
/// no stars: winning is enough).
class LevelChecker {
public:
    /// Frames the set-up check waits at most for the level's pre-cut holes to be dug.
    static constexpr int kMaxSetUpFrames = 60;
    /// Minimum of BallsOnStart for a hand-made level.
    static constexpr int kMinBalls = 3;

    /// Checks every entry of the catalogue once (a name in several lists is one report),
    /// in catalogue order: main, bonus, then fallback levels. Needs SdkBootstrap set up; each
    /// level plays on a fresh in-memory save, so reports do not depend on each other.
    static std::vector<LevelCheckReport> CheckCatalogue(const Data::LevelConfig& catalogue);
    /// Checks one hand-made level by catalogue name.
    static LevelCheckReport CheckLevel(const std::string& name);
    /// The solution file of a level: Solutions/<name>.json under the content folder.
    static std::string SolutionPath(const std::string& name);
    /// Chunks of the catalogue whose template does not exist.
    static std::vector<std::string> MissingChunks(const Data::LevelConfig& catalogue);

    /// Prints one line per report and a summary; returns true when nothing failed.
    static bool Print(const std::vector<LevelCheckReport>& reports, const std::vector<std::string>& missingChunks,
                      size_t chunkCount, std::ostream& out);
};

/// `dunefall-sim check [--slack] [LEVEL]`: checks the current catalogue (or only LEVEL, a
/// catalogue name or 1-based number), prints the report; exit status 1 when any checked level
/// failed. With --slack, replays variants of the solutions instead (SolutionSlack.h).
int RunLevelCheck(const LaunchOptions& options, std::ostream& out);

class GroundController;
class Level;
/// What the level checks ask of a built level.
namespace LevelProbe {
/// True when p lies inside the sand.
bool InsideGround(const GroundController& ground, Vec2 p);
/// True while the level still has pre-cuts waiting to dig (they remove themselves once done).
bool PreCutsPending(const Level& level);
}  // namespace LevelProbe

}  // namespace df
