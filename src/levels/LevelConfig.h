#pragma once

#include <string>
#include <vector>

namespace df {

template <typename T>
class FieldList;

/// The level catalogue: which level plays at which index. Its field names are the keys of its
/// JSON form in the remote configuration.
struct LevelConfig {
    std::vector<std::string> levels;
    std::vector<std::string> bonusLevels;
    std::vector<std::string> fallbackLevels;
    std::vector<std::string> chunks;

    /// The catalogue that ships with the game.
    static LevelConfig BuiltIn();
    static void Describe(FieldList<LevelConfig>& f);
};

}  // namespace df
