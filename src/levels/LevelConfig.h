#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace df::Data {

/// The level catalogue: which level plays at which index. Its field names are the keys of its
/// JSON form. A main-list entry names a template under "Levels/" or describes a generated level
/// as "Auto:<seed>:<length>m".
struct LevelConfig {
    static constexpr const char* TypeName = "Data.LevelConfig";

    std::vector<std::string> levels;
    std::vector<std::string> bonusLevels;
    std::vector<std::string> fallbackLevels;
    std::vector<std::string> chunks;

    /// The built-in catalogue (57 levels, 5 bonus, 6 fallback, 61 chunks).
    static LevelConfig DefaultValue();

    bool operator==(const LevelConfig&) const = default;
};

/// JSON form. Reading requires an object; a list that is present must be an array of strings
/// (anything else fails the parse); a list that is absent keeps the built-in one, so a
/// catalogue that only replaces "levels" still has bonus and fallback levels.
void to_json(nlohmann::json& j, const LevelConfig& config);
void from_json(const nlohmann::json& j, LevelConfig& config);

}  // namespace df::Data
