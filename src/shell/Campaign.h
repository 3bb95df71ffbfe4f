#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/LaunchOptions.h"

namespace df {

/// One level a campaign played, in the order the game offered it.
struct CampaignStep {
    /// 0-based catalogue index of the main level it belongs to (a bonus level: the one it precedes).
    int index = 0;
    /// The level played (a generated entry the game replaced: the level it played instead).
    std::string name;
    /// The catalogue entry when it is not `name` ("Auto:..." played as a fallback level).
    std::string entry;
    bool bonus = false;
    /// "recorded" (Solutions/<name>.json), "auto" (the automatic digger, with --auto) or "none".
    std::string solution;
    int ballsToWin = 0;
    int delivered = 0;
    int stars = 0;
    bool won = false;
    /// Gems the result screen paid.
    int gems = 0;
    /// No solution: the level was skipped as the game's skip button does, so the campaign goes on.
    bool skipped = false;
    double simulatedSeconds = 0.0;
    /// Why the level could not be played at all; empty when it was.
    std::string error;

    nlohmann::ordered_json ToJson() const;
};

struct CampaignOptions {
    /// The last main level to play, 1-based.
    int through = 10;
    /// Let the automatic digger play levels without a recorded solution.
    bool autoDig = false;
    /// Called with every level as soon as it is played.
    std::function<void(const CampaignStep&)> onStep;
};

struct CampaignResult {
    std::vector<CampaignStep> steps;
    /// What the save holds at the end: gems, level, keys, stars, cars.
    nlohmann::ordered_json save;
    /// Main levels played that were not won (skipped ones included).
    int notWon = 0;
};

/// Plays the catalogue as a player would on the current save: each main level in order with
/// its recorded solution, the bonus levels where the game offers them, the truck tapped once the
/// minimum is in, and the result screen's "next" taken so the game itself decides what comes
/// next. Every level plays in a fresh game scene on the recording's seed and screen, so it
/// replays exactly as `check` does, while the save carries the progress from one to the next.
/// Needs SdkBootstrap set up.
CampaignResult RunCampaign(const CampaignOptions& options);

/// The save's state as the campaign reports it.
nlohmann::ordered_json DescribeSave();

/// `dunefall-sim campaign`: on a fresh save in a temporary folder unless --data-dir names one;
/// prints one JSON line per level and one for the save. Exit status 1 when a recorded solution
/// was lost (the automatic digger may lose: it plays levels nobody has solved).
int RunCampaignTool(const LaunchOptions& options, std::ostream& out);

}  // namespace df
