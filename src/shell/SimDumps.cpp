#include "shell/SimDumps.h"

#include <filesystem>
#include <iostream>

#include <nlohmann/json.hpp>

#include "city/CityTool.h"
#include "platform/prefs/PreferencesStore.h"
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

int DumpSave(const LaunchOptions& options) {
    SdkBootstrap::Init(options);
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
    SdkBootstrap::Shutdown();
    return 0;
}

int RunCityTool(const LaunchOptions& options) {
    SdkBootstrap::Init(options);
    CityTool::Request request{options.cityAction, options.cityArgs,
                              (std::filesystem::path(SdkBootstrap::ResolveDataDir(options)) / "sim-clock.txt").string()};
    int status = CityTool::Run(request, std::cout, std::cerr);
    SdkBootstrap::Shutdown();
    return status;
}

}  // namespace df
