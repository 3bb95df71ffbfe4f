#pragma once

#include <string>
#include <string_view>

#include "shell/LaunchOptions.h"

namespace df {

/// `dunefall-sim config --dump`: the effective game-settings record as JSON on stdout.
int DumpConfig(const LaunchOptions& options);
/// `dunefall-sim save --dump`: every key of the save store and its value as a JSON object.
int DumpSave(const LaunchOptions& options);
/// `dunefall-sim save --set KEY=VALUE ...`: each value written through its key's save wrapper,
/// in order (exit status 2 for an unknown key or a value of the wrong type, 1 for a refused
/// write; the writes before it stay); then the dump when --dump was given.
int SetSave(const LaunchOptions& options);
/// `dunefall-sim economy [--through N] [--stars S]`: the economy of the active settings as JSON
/// lines (see EconomyReport).
int PrintEconomy(const LaunchOptions& options);
/// `dunefall-sim city`: one action on the save's city, then its content and state as JSON.
int RunCityTool(const LaunchOptions& options);
/// The text with every byte that is not part of valid UTF-8 written as "\xNN".
std::string EscapeInvalidUtf8(std::string_view text);

}  // namespace df
