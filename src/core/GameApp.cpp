#include "core/GameApp.h"

#include <iostream>

#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "sdk/SimDumps.h"

namespace df {

namespace {
void ApplyCommon(const LaunchOptions& options) {
    Log::SetPrintLevel(options.verbose ? LogLevel::Info : LogLevel::Warning);
    if (!options.assetsDir.empty()) Resources::SetRoot(options.assetsDir);
}
}  // namespace

int RunDesktop(const LaunchOptions& options) {
    ApplyCommon(options);
    std::cerr << "dunefall: the window is not built yet\n";
    return 1;
}

int RunSim(SimCommand command, const LaunchOptions& options) {
    ApplyCommon(options);
    switch (command) {
    case SimCommand::DumpConfig: return DumpConfig(options);
    case SimCommand::DumpSave: return DumpSave(options);
    default: break;
    }
    std::cerr << "dunefall-sim: this command is not built yet\n";
    return 1;
}

}  // namespace df
