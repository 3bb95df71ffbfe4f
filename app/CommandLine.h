#pragma once

#include <CLI/CLI.hpp>

#include "shell/LaunchOptions.h"

namespace df {

/// Flags that both programs take.
void AddCommonFlags(CLI::App& app, LaunchOptions& options);
/// Parses argv; returns -1 to go on, or the exit status (0 for --help, 2 for a bad command line).
int ParseCommandLine(CLI::App& app, int argc, char** argv);

}  // namespace df
