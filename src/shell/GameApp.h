#pragma once

#include "shell/LaunchOptions.h"

namespace df {

enum class SimCommand { None, Play, Check, DumpConfig, DumpSave, SetSave, Economy, City, Campaign };

/// The windowed game; returns the process exit status.
int RunDesktop(const LaunchOptions& options);
/// The headless game; returns the process exit status.
int RunSim(SimCommand command, const LaunchOptions& options);

}  // namespace df
