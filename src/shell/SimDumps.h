#pragma once

#include <string>
#include <string_view>

#include "shell/LaunchOptions.h"

namespace df {

/// `dunefall-sim config --dump`: the effective game-settings record as JSON on stdout.
int DumpConfig(const LaunchOptions& options);
/// `dunefall-sim save --dump`: every key of the save store and its value as a JSON object.
int DumpSave(const LaunchOptions& options);
/// `dunefall-sim city`: one action on the save's city, then its content and state as JSON.
int RunCityTool(const LaunchOptions& options);
/// The text with every byte that is not part of valid UTF-8 written as "\xNN".
std::string EscapeInvalidUtf8(std::string_view text);

}  // namespace df
