/*
 * Reads a command line of the form "flags, then one subcommand" and runs that command through
 * RunSim without a window. The subcommands write most of their values straight into one
 * LaunchOptions; the city ones go through locals first. After the parse, the subcommand that was
 * seen picks the SimCommand, and the city locals are folded into an action name and its arguments.
 * A new subcommand needs a place in the fallthrough list and in that chain, or it ends as None and
 * only prints the help.
 */
#include "CommandLine.h"
#include "shell/GameApp.h"

int main(int argc, char** argv) {
    df::LaunchOptions options;
    options.headless = true;
    CLI::App app{"Dunefall headless: plays levels at full speed, checks content, prints JSON.", "dunefall-sim"};
    df::AddCommonFlags(app, options);
    // The minimum is 0 so that a bare call, or one with only global flags, passes the parse and
    // reaches the help text at the end with status 0, instead of failing with 2.
    app.require_subcommand(0, 1);

    df::SimCommand command;
    auto* play = app.add_subcommand("play", "Play one level headless and print the result as JSON");
    // Required only when play is the command given. The check command keeps its own optional level
    // in checkLevel, so the two never share a field.
    play->add_option("--level", options.level, "Level name or 1-based number")->required();
    play->add_option("--replay", options.replay, "Recording to play back");
    play->add_option("--seed", options.seed, "Seed of the random generator");
    play->add_option("--seconds", options.seconds, "Simulated seconds to play at most")->check(CLI::Range(0.001, 86400.0));
    play->add_flag("--auto", options.autoDig, "Dig with the automatic digger");
    auto* check = app.add_subcommand("check", "Load and check every level of the catalogue");
    check->add_flag("--slack", options.checkSlack,
                    "Replay variants of each solution (shifted, slower, faster, jittered) and count the wins");
    check->add_option("level", options.checkLevel, "Only this level (catalogue name or 1-based number)");
    auto* campaign = app.add_subcommand("campaign", "Play the catalogue in order from a fresh save, as a player would");
    // Counted from 1, unlike economy's --through: 5 means the fifth level here but index 5, the
    // sixth, there.
    campaign->add_option("--through", options.campaignThrough, "Last main level played (1-based)")
        ->check(CLI::Range(1, 100000));
    // Kept apart from play's --auto, which sets autoDig.
    campaign->add_flag("--auto", options.campaignAuto, "Let the automatic digger play levels without a solution");
    check->add_option("--generated", options.generated,
                      "Assemble, check and dig the generated level of every index FROM-TO (0-based, seed = index)")
        ->type_name("FROM-TO");
    check->add_option("--jobs", options.jobs, "With --generated: check the levels in this many processes at once")
        ->check(CLI::Range(1, 256));
    auto* config = app.add_subcommand("config", "Game-settings record");
    bool dumpConfig = false;
    // Being required, the flag makes a plain "config" a parse error, so config->parsed() alone is
    // enough to choose DumpConfig below.
    config->add_flag("--dump", dumpConfig, "Print the effective record as JSON")->required();
    auto* save = app.add_subcommand("save", "The save store");
    save->add_flag("--dump", options.saveDump, "Print every key and value");
    save->add_option("--set", options.saveSets, "KEY=VALUE written through the key's save wrapper (repeatable)");
    // At least one option, and 0 as the maximum means no upper limit, so --dump and --set may come
    // together; SetSave is then chosen, with saveDump still set.
    save->require_option(1, 0);
    auto* economy = app.add_subcommand("economy", "What the economy rules give level by level under the active settings");
    economy->add_option("--through", options.economyThrough, "Last level index (0-based)")->check(CLI::Range(0, 100000));
    economy->add_option("--stars", options.economyStars, "Stars of every simulated win")->check(CLI::Range(0, 3));

    auto* city = app.add_subcommand("city", "Act on the save's city through the city's rules, then print it as JSON");
    bool cityDump = false, cityCollect = false;
    std::vector<std::string> cityBuy, cityUpgrade;
    std::string cityHours;
    // One number means exactly that many: city with no action, or with two, is refused by the
    // parse. The order of the tests on the city locals below therefore decides nothing.
    auto* cityActions = city->add_option_group("action")->require_option(1);
    cityActions->add_flag("--dump", cityDump, "Print the content and the city state");
    cityActions->add_option("--buy", cityBuy, "Buy item ITEM of slot SLOT")->expected(2)->type_name("SLOT ITEM");
    cityActions->add_option("--upgrade", cityUpgrade, "Next level of an owned item, or of a decoration")
        ->expected(2)->type_name("SLOT ITEM|decoration ID");
    cityActions->add_option("--advance-time", cityHours, "Move the tool's clock on and accrue income")->type_name("HOURS");
    cityActions->add_flag("--collect", cityCollect, "Collect every slot that is ready");

    // The global flags may also follow the command: "play --level 3 --data-dir D".
    for (CLI::App* sub : {play, check, campaign, config, save, economy, city}) sub->fallthrough();

    // The parsed() calls and the city locals below mean something only after this parse has gone
    // through.
    if (int status = df::ParseCommandLine(app, argc, argv); status >= 0) return status;
    if (play->parsed()) command = df::SimCommand::Play;
    else if (check->parsed()) command = df::SimCommand::Check;
    else if (campaign->parsed()) command = df::SimCommand::Campaign;
    else if (config->parsed()) command = df::SimCommand::DumpConfig;
    else if (save->parsed()) command = options.saveSets.empty() ? df::SimCommand::DumpSave : df::SimCommand::SetSave;
    else if (economy->parsed()) command = df::SimCommand::Economy;
    else if (city->parsed()) {
        command = df::SimCommand::City;
        // The comma joins two assignments into one statement, so both belong to the if. "--buy 2
        // 1" gives the action buy with the arguments 2 and 1, still as text. For --dump no branch
        // matches, and cityAction keeps its initial value.
        if (!cityBuy.empty()) options.cityAction = "buy", options.cityArgs = cityBuy;
        else if (!cityUpgrade.empty()) options.cityAction = "upgrade", options.cityArgs = cityUpgrade;
        else if (!cityHours.empty()) options.cityAction = "advance-time", options.cityArgs = {cityHours};
        else if (cityCollect) options.cityAction = "collect";
    }
    else command = df::SimCommand::None;
    if (command == df::SimCommand::None) {
        std::cout << app.help();
        return 0;
    }
    return df::RunSim(command, options);
}
