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
    bool standInAdverts = false;  // rewarded adverts play as marked stand-ins
    std::optional<int> car;     // select this car (0-based id) in the save before playing
    std::string screenshot;     // write the last frame here and quit
    int frames = 0;             // with screenshot: frames to render first
    std::vector<std::pair<int, std::string>> shots;  // (frame, PNG file): more screenshots of one run
    std::optional<int> skin;    // balls wear this skin for the run (the save is untouched)
    std::optional<int> effect;  // balls wear this effect for the run
    std::optional<int> scheme;  // every level shows this colour scheme
    std::string ballSheet;      // draw every skin into this PNG and quit
    std::string record;         // record the player's touches to this file
    std::string replay;         // play a recording back
    std::string screen;         // open with this screen or popup shown
    int width = 540;
    int height = 960;
    bool headless = false;
    double seconds = 30.0;      // sim: simulated seconds to play at most
    bool autoDig = false;       // sim play: dig with the automatic digger
    std::string generated;      // sim check: "FROM-TO", the generated levels of those indexes
    int jobs = 1;               // sim check --generated: processes sharing the levels
    bool verbose = false;
    bool debugPanel = false;    // the testers' panel in a release build too
    int economyThrough = 30;    // sim economy: last level index (0-based) reported
    int economyStars = 3;       // sim economy: stars of every simulated win
    std::vector<std::string> saveSets;  // sim save --set: KEY=VALUE, applied in order
    bool saveDump = false;      // sim save: print the store (after any --set)
    std::string cityAction;              // sim city: "buy", "upgrade", "advance-time", "collect"; empty: dump
    std::vector<std::string> cityArgs;   // sim city: the action's arguments
    int campaignThrough = 10;   // sim campaign: last main level played (1-based)
    bool campaignAuto = false;  // sim campaign: the automatic digger plays levels without a solution
    bool checkSlack = false;    // sim check: replay variants of each solution instead
    std::string checkLevel;     // sim check: only this level (name or 1-based number)
};

}  // namespace df
