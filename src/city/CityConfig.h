#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "city/CitySlotItemLockInfo.h"

namespace df {

/// Construction-level thresholds past the manual list: CapBase + CapIncrement x (level - count).
struct LevelStrategyConfig {
    int32_t CapBase = 0;
    int32_t CapIncrement = 0;

    static LevelStrategyConfig Create(int32_t capBase, int32_t capIncrement) { return {capBase, capIncrement}; }
};

/// The progress needed to leave each level: the listed numbers first, then the strategy.
struct CommonLevelConfigRemote {
    std::string ManualLevels;  // comma-separated decimal integers
    std::optional<LevelStrategyConfig> FurtherStrategy;

    bool HasManualLevels() const { return !ManualLevels.empty(); }
    /// The numbers of ManualLevels in order; a piece that is not a number is left out (and logged).
    std::vector<int32_t> ParseManualLevels() const;
    /// The numbers, or nullopt when a piece is not a decimal integer (blanks around it allowed).
    std::optional<std::vector<int32_t>> TryParseManualLevels() const;
    bool HasFurtherStrategy() const { return FurtherStrategy.has_value(); }
};

struct CityItemLevelConfig {
    int32_t Price = 0;               // gems paid to reach this level
    int32_t ConstructionPoints = 0;  // added to the city's construction progress when bought
    int32_t IdleIncome = 0;          // gems per idle-income cycle while at this level
    std::optional<CitySlotItemLockInfo> LockInfo;
};

struct CityItemConfig {
    int32_t Id = 0;  // unique within its slot
    /// Entry n - 1 describes level n; the length is the item's maximum level.
    std::vector<CityItemLevelConfig> Levels;
};

struct CitySlotConfig {
    int32_t Id = 0;
    std::vector<CityItemConfig> Items;
    std::string NameKey;  // localisation key of the slot's title
};

struct CityDecorationLevelConfig {
    int32_t ConstructionPoints = 0;
    std::optional<CitySlotItemLockInfo> LockInfo;
};

struct CityDecorationConfig {
    int32_t Id = 0;  // unique within its area
    std::vector<CityDecorationLevelConfig> Levels;
};

struct CityAreaConfig {
    int32_t Id = 0;
    std::vector<CitySlotConfig> Slots;
    std::vector<CityDecorationConfig> Decorations;
};

/// Everything the city offers. Built in code, adjusted by the remote settings, then only read.
struct CityConfig {
    std::vector<CityAreaConfig> Areas;
    CommonLevelConfigRemote ConstructionLevelConfig;
};

}  // namespace df
