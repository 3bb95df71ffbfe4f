#pragma once

#include <optional>
#include <vector>

#include "city/CityConfig.h"
#include "city/CityConfigRemote.h"

namespace df {

/// Builds the city's content in code and lets `cityDataConfigJson` adjust its numbers. The
/// remote text changes numbers of existing entries only: it never adds or removes areas, slots,
/// items, decorations or levels, never renames a slot, changes a lock's type, or adds a lock.
class SandCityDataConfigProducer {
public:
    /// The full content with the remote adjustments applied. A remote text that cannot be read,
    /// or that would leave a construction threshold below 1, is logged and the built-in content
    /// (or its built-in thresholds) stands.
    static CityConfig Produce();
    /// The extra slot of a player who held many gems when the city was first opened.
    static CitySlotConfig ProduceRichPlayerBuildingSlot(int price);

    static CityAreaConfig ProduceFirstAreaConfig();
    static CitySlotConfig CreateHutsConfig();
    static CitySlotConfig CreateParkConfig();
    static CitySlotConfig CreateBeachConfig();
    static CitySlotConfig CreateDocksConfig();
    static CityItemLevelConfig CreateItemLevelConfig(int price, int idleIncome, int constructionPoints,
                                                     std::optional<CitySlotItemLockInfo> lockInfo);
    static CityDecorationLevelConfig CreateDecorationLevelConfig(int constructionPoints,
                                                                 std::optional<CitySlotItemLockInfo> lockInfo);
    static CityDecorationConfig CreateDecoration(int id, std::vector<CityDecorationLevelConfig> levels);
    static void AddItems(CitySlotConfig& config, std::vector<CityItemConfig> items);

    static void Merge(CityConfig& baseConfig, const CityConfigRemote& remoteConfig);
    static void Merge(CityAreaConfig& baseConfig, const CityAreaConfigRemote& remoteConfig);
    static void Merge(CitySlotConfig& baseConfig, const CitySlotConfigRemote& remoteConfig);
    static void Merge(CityDecorationConfig& baseConfig, const CityDecorationConfigRemote& remoteConfig);
    static void Merge(CityItemConfig& baseConfig, const CityItemConfigRemote& remoteConfig);

    /// Produce with a given remote text instead of the settings record's.
    static CityConfig ProduceWithRemoteText(const std::string& cityDataConfigJson);
    /// Why these thresholds cannot be used (a level whose threshold is below 1), empty when they can.
    static std::string ValidateConstructionLevels(const CommonLevelConfigRemote& config);
};

}  // namespace df
