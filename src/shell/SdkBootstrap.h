#pragma once

#include <string>

#include "shell/LaunchOptions.h"

namespace df {

/// Start-up of the save store and the SDK from the command line, called once by either
/// program before any scene is built:
///   1. the data folder: --data-dir, else $XDG_DATA_HOME/dunefall, else ~/.local/share/dunefall
///      (created when missing);
///   2. the save store: "<data folder>/save.db" (SqlitePreferences), made the current Prefs store;
///   3. the SDK: a LocalMavlo with the data folder and the game-settings file (--remote-config,
///      else DUNEFALL_REMOTE_CONFIG, else assets/config/remote_config.json), then Mavlo::init.
/// Nothing here fails: a folder or file that cannot be used is logged and memory stands in.
class SdkBootstrap {
public:
    /// The app key the game passes to the SDK.
    static constexpr const char* AppKey = "qevrotm";

    static void Init(const LaunchOptions& options);
    /// Only the SDK part (no save store): used by `config --dump`.
    static void InitSdk(const LaunchOptions& options, const std::string& dataDir);
    /// Drops the store and the SDK (tests, and before exit).
    static void Shutdown();

    /// The data folder the options select (not created).
    static std::string ResolveDataDir(const LaunchOptions& options);
    /// The game-settings file the options select, and whether it was asked for explicitly.
    static std::string ResolveRemoteConfig(const LaunchOptions& options, bool* isExplicit = nullptr);
    /// The save file inside a data folder.
    static std::string SaveFilePath(const std::string& dataDir);
};

}  // namespace df
