/*
 * Chooses the data folder and the settings file, then puts the preferences store and the SDK in
 * place, in that order. If the folder cannot be used, both are still set up, with a memory store
 * and an empty data folder. Shutdown undoes this in reverse.
 */
#include "shell/SdkBootstrap.h"

#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/prefs/MemoryPreferences.h"
#include "platform/prefs/SqlitePreferences.h"
#include "platform/scene/Resources.h"
#include "sdk/LocalMavlo.h"
#include "sdk/Mavlo.h"

namespace df {
namespace fs = std::filesystem;

// A variable that is set but empty counts as unset. The last resort is a folder relative to the
// working directory.
std::string SdkBootstrap::ResolveDataDir(const LaunchOptions& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "dunefall").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "dunefall").string();
    return "dunefall-data";
}

std::string SdkBootstrap::ResolveRemoteConfig(const LaunchOptions& options, bool* isExplicit) {
    if (isExplicit) *isExplicit = true;
    if (!options.remoteConfig.empty()) return options.remoteConfig;
    if (const char* env = std::getenv("DUNEFALL_REMOTE_CONFIG"); env && *env) return env;
    // Only the built-in default clears the flag; the option and the variable both count as
    // explicit.
    if (isExplicit) *isExplicit = false;
    return Resources::FilePath("config/remote_config");
}

std::string SdkBootstrap::SaveFilePath(const std::string& dataDir) { return (fs::path(dataDir) / "save.db").string(); }

// Install must come before init, which then reaches the local implementation.
void SdkBootstrap::InitSdk(const LaunchOptions& options, const std::string& dataDir) {
    LocalMavloSettings settings;
    settings.dataDir = dataDir;
    settings.remoteConfigPath = ResolveRemoteConfig(options, &settings.remoteConfigExplicit);
    settings.standInAdverts = options.standInAdverts;
    Mavlo::Install(std::make_shared<LocalMavlo>(settings));
    Mavlo::init(MavloConfig{AppKey});
}

void SdkBootstrap::Init(const LaunchOptions& options) {
    std::string dataDir = ResolveDataDir(options);
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // Checks the outcome as well as the error, so a path that is not a folder also falls back to
    // memory.
    if (ec || !fs::is_directory(dataDir, ec)) {
        Log::Error("Unable to create the data folder " + dataDir + "; progress is kept in memory only");
        Prefs::SetStore(std::make_shared<MemoryPreferences>());
        InitSdk(options, "");
        return;
    }
    Prefs::SetStore(std::shared_ptr<PreferencesStore>(SqlitePreferences::Open(SaveFilePath(dataDir))));
    InitSdk(options, dataDir);
}

void SdkBootstrap::Shutdown() {
    // Also called after InitSdk alone, when no store was set.
    Mavlo::Reset();
    Prefs::Reset();
}

}  // namespace df
