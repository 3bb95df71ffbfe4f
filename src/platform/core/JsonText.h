#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace df {

/// Deepest nesting of arrays and objects a file of ours may hold. Shipped files stay near 10;
/// the limit keeps recursive readers and printers of a hostile document off the stack's end.
constexpr int kMaxJsonDepth = 64;

/// Largest text file the game reads (16 MiB): a file past it is refused rather than read whole.
constexpr std::size_t kMaxTextFileBytes = std::size_t{16} << 20;

/// Parses JSON text, never throwing: arrays and objects nested deeper than maxDepth, a number
/// out of the double range and any syntax error give nothing and set error to one line
/// ("line L, column C: reason").
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error, int maxDepth = kMaxJsonDepth);

/// Reads a whole file of at most maxBytes bytes (a device or a pipe is read up to that many).
/// Nothing when it cannot be read or is larger, with error saying which.
std::optional<std::string> ReadTextFile(const std::string& path, std::string& error,
                                        std::size_t maxBytes = kMaxTextFileBytes);

/// A value printed for a message: at most maxChars characters, deep values never recursed into.
std::string JsonForMessage(const nlohmann::json& value, std::size_t maxChars = 60);

}  // namespace df
