#include "shell/SimDumps.h"

#include <iostream>

#include <nlohmann/json.hpp>

#include "platform/prefs/PreferencesStore.h"
#include "progress/EconomyReport.h"
#include "progress/SaveKeys.h"
#include "sdk/Mavlo.h"
#include "shell/SdkBootstrap.h"

namespace df {

int DumpConfig(const LaunchOptions& options) {
    // The record only: no save store is opened, so dumping never touches the player's data.
    SdkBootstrap::InitSdk(options, "");
    std::cout << Mavlo::gameConfig()->ToJson().dump(2) << '\n';
    SdkBootstrap::Shutdown();
    return 0;
}

namespace {
void PrintStore() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const PrefEntry& e : Prefs::Store().Entries()) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, float>) out[e.key] = FloatForJson(v);
                else out[e.key] = v;
            },
            e.value);
    }
    std::cout << out.dump(2) << '\n';
}
}  // namespace

int DumpSave(const LaunchOptions& options) {
    SdkBootstrap::Init(options);
    PrintStore();
    SdkBootstrap::Shutdown();
    return 0;
}

int SetSave(const LaunchOptions& options) {
    SdkBootstrap::Init(options);
    int status = 0;
    for (const std::string& assignment : options.saveSets) {
        size_t eq = assignment.find('=');
        std::string error = eq == std::string::npos ? "\"" + assignment + "\" is not KEY=VALUE"
                                                    : SaveKeys::Set(assignment.substr(0, eq), assignment.substr(eq + 1));
        if (error.empty()) continue;
        std::cerr << "dunefall-sim: save --set: " << error << '\n';
        status = error.find("refuses") != std::string::npos ? 1 : 2;
        break;
    }
    if (status == 0 && options.saveDump) PrintStore();
    SdkBootstrap::Shutdown();
    return status;
}

int PrintEconomy(const LaunchOptions& options) {
    // The settings only: the report plays on a scratch store, never on the player's save.
    SdkBootstrap::InitSdk(options, "");
    EconomyReport::Options report;
    report.through = options.economyThrough;
    report.stars = options.economyStars;
    for (const auto& line : EconomyReport::Build(report)) std::cout << line.dump() << '\n';
    SdkBootstrap::Shutdown();
    return 0;
}

}  // namespace df
