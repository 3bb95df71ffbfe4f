#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace df {

// The shape of `cityDataConfigJson`. A property left out reads as 0 (numbers) or as absent
// (objects and lists); an absent object or list leaves the built-in values it would adjust alone.

struct CityItemLockInfoConfigRemote {
    int32_t Value0 = 0;
};

struct CityItemLevelConfigRemote {
    int32_t Price = 0;
    int32_t ConstructionPoints = 0;
    int32_t IdleIncome = 0;
    std::optional<CityItemLockInfoConfigRemote> LockInfo;
};

struct CityItemConfigRemote {
    int32_t Id = 0;
    std::optional<std::vector<CityItemLevelConfigRemote>> Levels;
};

struct CitySlotConfigRemote {
    int32_t Id = 0;
    std::optional<std::vector<CityItemConfigRemote>> Items;
};

struct CityDecorationLevelConfigRemote {
    int32_t ConstructionPoints = 0;
    std::optional<CityItemLockInfoConfigRemote> LockInfo;
};

struct CityDecorationConfigRemote {
    int32_t Id = 0;
    std::optional<std::vector<CityDecorationLevelConfigRemote>> Levels;
};

struct CityAreaConfigRemote {
    int32_t Id = 0;
    std::optional<std::vector<CitySlotConfigRemote>> Slots;
    std::optional<std::vector<CityDecorationConfigRemote>> Decorations;
};

struct LevelStrategyConfigRemote {
    int32_t CapBase = 0;
    int32_t CapIncrement = 0;
};

struct CommonLevelConfigRemoteText {
    std::string ManualLevels;
    std::optional<LevelStrategyConfigRemote> FurtherStrategy;
};

/// The root of the remote adjustment text.
struct CityConfigRemote {
    std::optional<std::vector<CityAreaConfigRemote>> Areas;
    std::optional<CommonLevelConfigRemoteText> ConstructionLevelConfig;

    /// Reads the text. A text that is not JSON, holds a property of the wrong kind, a negative
    /// number, or two entries with one "Id" in one list is refused as a whole: nullopt, and
    /// `error` says where.
    static std::optional<CityConfigRemote> Parse(std::string_view text, std::string& error);
};

}  // namespace df
