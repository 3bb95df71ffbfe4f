#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "shell/HeadlessPlay.h"

namespace df {

/// What the check of one generated level found.
struct GeneratedLevelReport {
    int index = 0;
    /// The name the game built ("Auto:57:120m"); a fallback's name when assembly failed.
    std::string built;
    std::string expected;
    bool assembled = false;
    int chunks = 0;
    float height = 0.0f;
    int ballsOnStart = 0;
    /// Why the level does not hold together, one reason each (empty: checked OK).
    std::vector<std::string> problems;
    HeadlessPlayResult play;

    bool Ok() const { return assembled && problems.empty(); }
    /// One line: index, name, chunks, balls, OK or FAIL with reasons, and the digger's result.
    std::string Line() const;
};

/// The generated levels' check: builds the level of a main index as the game does, checks that
/// it was assembled (no fallback) and holds together (start point above the stack, the truck
/// below every ball and the sand, no ball buried in closed sand, at most the ball limit,
/// every chunk joined to the one below by an open lane and the lowest one open in the middle),
/// then lets the automatic digger play it. Needs SdkBootstrap set up; each level plays on a
/// fresh in-memory save.
class GeneratedLevelCheck {
public:
    /// Simulated seconds the digger gets for one level.
    static constexpr double kSeconds = 150.0;

    /// Checks the level at main index `index` (0-based). `dig` false skips the digger's play.
    static GeneratedLevelReport CheckIndex(int index, bool dig = true);
    /// Parses "FROM-TO" (0-based, inclusive); false when it is not a range.
    static bool ParseRange(const std::string& text, int& from, int& to);
};

/// `dunefall-sim check --generated FROM-TO [--jobs N]`: one line per level, in index order, and a
/// summary (assembled, checked OK, won, stars). With N above 1 the levels are shared among N
/// child processes. Exit status 1 when a level is not assembled or not OK, 2 for a bad range or
/// number of jobs.
int RunGeneratedCheck(const std::string& range, int jobs, std::ostream& out, std::ostream& err);

}  // namespace df
