#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace df {

/// The list texts of the game-settings record: comma-separated pieces, split at every comma
/// with nothing trimmed and empty pieces kept; integer pieces may have white space around the
/// digits and a leading sign ("550, 625, 750" is 550, 625, 750).
class ConfigList {
public:
    /// The integers in text order; a text with any piece that is not a 32-bit integer (or an
    /// empty text) is treated as an empty list.
    static std::vector<int> SplitIntString(std::string_view value);
    /// The same parse, but none when some piece does not parse, so a loader can report it.
    static std::optional<std::vector<int>> TryParseIntList(std::string_view value);
    /// The pieces as texts (carTitles).
    static std::vector<std::string> SplitTextList(std::string_view value);
    /// One piece as a 32-bit integer: white space either side and a sign are accepted.
    static std::optional<int> ParseInt(std::string_view piece);
};

}  // namespace df
