// One executable for every benchmark, so one run gives every figure side by side. The game
// runs as the simulator runs it: silent audio, the save in memory, the default game settings.

#include <benchmark/benchmark.h>

#include <memory>

#include "shell/LaunchOptions.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPreferences.h"
#include "platform/prefs/PreferencesStore.h"
#include "shell/SdkBootstrap.h"

int main(int argc, char** argv) {
    // Each session lists the catalogue entries not built yet; that noise would bury the table.
    df::Log::SetQuiet(true);
    df::AudioDevice::ForceSilent(true);
    df::Prefs::SetStore(std::make_shared<df::MemoryPreferences>());
    df::SdkBootstrap::InitSdk(df::LaunchOptions{}, "");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    df::SdkBootstrap::Shutdown();
    return 0;
}
