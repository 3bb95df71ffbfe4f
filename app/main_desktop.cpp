/*
 * Turns the command line of the windowed game into one LaunchOptions and hands it to RunDesktop.
 * The options are registered first, then a single parse writes their values through references
 * into that object. Ranges and the form of --shot are checked within that parse, so a bad value
 * ends the program before RunDesktop is reached.
 */
#include "CommandLine.h"
#include "shell/GameApp.h"

int main(int argc, char** argv) {
    df::LaunchOptions options;
    CLI::App app{"Dunefall: dig channels in the sand and roll the balls into the truck.", "dunefall"};
    df::AddCommonFlags(app, options);
    app.add_option("--level", options.level, "Open on this level (name, or 1-based number)");
    app.add_option("--seed", options.seed, "Seed of the game's random generator");
    app.add_flag("--stand-in-ads", options.standInAdverts, "Rewarded adverts play as stand-in adverts (a few seconds, then close)");
    app.add_option("--car", options.car, "Select this car (0-19) as the truck of the levels")->check(CLI::Range(0, 19));
    app.add_option("--screenshot", options.screenshot, "Render --frames frames, write the last one as PNG and quit");
    app.add_option("--frames", options.frames, "Frames to render before the screenshot")->check(CLI::NonNegativeNumber);
    app.add_option_function<std::vector<std::string>>(
           "--shot",
           [&](const std::vector<std::string>& shots) {
               // The values of a repeated --shot arrive together in this vector. The first colon
               // splits each one: 12:out.png gives frame 12 and out.png, and 3:a:b.png gives frame
               // 3 and a:b.png.
               for (const std::string& shot : shots) {
                   size_t colon = shot.find(':');
                   int frame = 0;
                   try {
                       // std::stoi throws when the text has no leading number or the number does
                       // not fit an int. Frame 0 sends those cases, and a missing colon, to the
                       // one error below.
                       frame = colon == std::string::npos ? 0 : std::stoi(shot.substr(0, colon));
                   } catch (const std::exception&) {
                       frame = 0;
                   }
                   // A missing colon is caught by the frame test, since npos + 1 wraps to 0 and
                   // would pass the second one. The second refuses an empty file name: for "12:"
                   // it compares 3 >= 3. ValidationError is a ParseError, so ParseCommandLine
                   // prints it and returns 2.
                   if (frame < 1 || colon + 1 >= shot.size())
                       throw CLI::ValidationError("--shot", "'" + shot + "' is not FRAME:FILE.png with FRAME from 1");
                   options.shots.emplace_back(frame, shot.substr(colon + 1));
               }
           },
           "Write frame N as PNG (N:FILE, repeatable); quits after the last one")
        ->type_name("N:FILE");
    app.add_option("--skin", options.skin, "Balls wear this skin (0-26) for this run; the save is left alone")
        ->check(CLI::Range(0, 26));
    app.add_option("--effect", options.effect, "Balls wear this effect (0-3) for this run")->check(CLI::Range(0, 3));
    app.add_option("--scheme", options.scheme, "Every level shows this colour scheme (0-3; 4 bonus, 5 neon)")
        ->check(CLI::Range(0, 5));
    app.add_option("--ball-sheet", options.ballSheet, "Draw every ball skin into this PNG and quit");
    app.add_option("--record", options.record, "Record your touches to this file while you play");
    app.add_option("--replay", options.replay, "Play a recording back in the window");
    app.add_flag("--auto", options.autoDig, "Let the automatic digger play the level");
    app.add_option("--screen", options.screen,
                   "Open with this screen or popup shown: mainMenu, hud, tutorial, settings, winCommon, winBonus, cityTeaser, rateApp, "
                   "blocker, loading, sandCity");
    app.add_flag("--debug-panel", options.debugPanel, "Carry the testers' debug panel (F12) in a release build too");
    app.add_option("--width", options.width, "Window width in pixels")->check(CLI::Range(120, 8192));
    app.add_option("--height", options.height, "Window height in pixels")->check(CLI::Range(120, 8192));
    // The test is >= 0 because 0 also means stop, as after --help.
    if (int status = df::ParseCommandLine(app, argc, argv); status >= 0) return status;
    return df::RunDesktop(options);
}
