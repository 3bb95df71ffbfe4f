#include "CommandLine.h"
#include "shell/GameApp.h"

int main(int argc, char** argv) {
    df::LaunchOptions options;
    options.headless = true;
    CLI::App app{"Dunefall headless: plays levels at full speed, checks content, prints JSON.", "dunefall-sim"};
    df::AddCommonFlags(app, options);
    app.require_subcommand(0, 1);

    df::SimCommand command;
    auto* play = app.add_subcommand("play", "Play one level headless and print the result as JSON");
    play->add_option("--level", options.level, "Level name or 1-based number")->required();
    play->add_option("--replay", options.replay, "Recording to play back");
    play->add_option("--seed", options.seed, "Seed of the random generator");
    play->add_option("--seconds", options.seconds, "Simulated seconds to play at most")->check(CLI::PositiveNumber);
    auto* check = app.add_subcommand("check", "Load and check every level of the catalogue");
    auto* config = app.add_subcommand("config", "Game-settings record");
    bool dumpConfig = false;
    config->add_flag("--dump", dumpConfig, "Print the effective record as JSON")->required();
    auto* save = app.add_subcommand("save", "The save store");
    bool dumpSave = false;
    save->add_flag("--dump", dumpSave, "Print every key and value")->required();

    // The global flags may also follow the command: "play --level 3 --data-dir D".
    for (CLI::App* sub : {play, check, config, save}) sub->fallthrough();

    if (int status = df::ParseCommandLine(app, argc, argv); status >= 0) return status;
    if (play->parsed()) command = df::SimCommand::Play;
    else if (check->parsed()) command = df::SimCommand::Check;
    else if (config->parsed()) command = df::SimCommand::DumpConfig;
    else if (save->parsed()) command = df::SimCommand::DumpSave;
    else command = df::SimCommand::None;
    if (command == df::SimCommand::None) {
        std::cout << app.help();
        return 0;
    }
    return df::RunSim(command, options);
}
