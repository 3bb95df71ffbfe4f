#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace df {

/// Everything the command line of either program can set.
struct LaunchOptions {
    std::string dataDir;        // save folder; empty: $XDG_DATA_HOME/dunefall
    std::string remoteConfig;   // game-settings JSON file; empty: DUNEFALL_REMOTE_CONFIG or the default
    std::string assetsDir;      // content folder; empty: the built-in one
    std::optional<std::string> level;  // level name or 1-based number to open on
    std::optional<uint64_t> seed;
    std::optional<int> car;     // select this car (0-based id) in the save before playing
    std::string screenshot;     // write the last frame here and quit
    int frames = 0;             // with screenshot: frames to render first
    std::vector<std::pair<int, std::string>> shots;  // (frame, PNG file): more screenshots of one run
    std::string record;         // record the player's touches to this file
    std::string replay;         // play a recording back
    int width = 540;
    int height = 960;
    bool headless = false;
    double seconds = 30.0;      // sim: simulated seconds to play at most
    bool verbose = false;
    int economyThrough = 30;    // sim economy: last level index (0-based) reported
    int economyStars = 3;       // sim economy: stars of every simulated win
    std::vector<std::string> saveSets;  // sim save --set: KEY=VALUE, applied in order
    bool saveDump = false;      // sim save: print the store (after any --set)
    std::string cityAction;              // sim city: "buy", "upgrade", "advance-time", "collect"; empty: dump
    std::vector<std::string> cityArgs;   // sim city: the action's arguments
};

}  // namespace df
