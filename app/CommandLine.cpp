/*
 * Ties the flags shared by the programs to the fields of one LaunchOptions and turns CLI11's parse
 * exceptions into printed text and an exit status. Registering a flag stores only a reference to
 * its field; the parse writes the value later, so the LaunchOptions must outlive the parse.
 */
#include "CommandLine.h"

#include <iostream>

#include "shell/Version.h"

namespace df {

void AddCommonFlags(CLI::App& app, LaunchOptions& o) {
    // The version text is put together here, so the app needs its name before this call.
    app.set_version_flag("--version", app.get_name() + " " + GameVersion());
    // An empty path would quietly mean "the default", which for --data-dir is the player's own save.
    const CLI::Validator notEmpty(
        [](const std::string& value) { return value.empty() ? std::string("an empty path is not allowed") : std::string(); },
        "PATH");
    app.add_option("--data-dir", o.dataDir, "Folder of the save and the analytics log (default $XDG_DATA_HOME/dunefall)")
        ->check(notEmpty);
    app.add_option("--remote-config", o.remoteConfig,
                   "Game-settings JSON file to use instead of the default (also DUNEFALL_REMOTE_CONFIG)")
        ->check(notEmpty);
    app.add_option("--assets", o.assetsDir, "Content folder (default: the one built in)")->check(notEmpty);
    app.add_flag("-v,--verbose", o.verbose, "Print info lines of the log too");
}

int ParseCommandLine(CLI::App& app, int argc, char** argv) {
    // The help and version exceptions derive from CLI::ParseError, so their handlers must stand
    // before the general one, or --help would print an error and return 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        std::cout << app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << app.get_name() << ": " << e.what() << "\n";
        std::cerr << "Run with --help for the flags.\n";
        return 2;
    }
    return -1;
}

}  // namespace df
