#pragma once

#include <string>

namespace df {

class CityAreaDecorationData;
class CitySlotItemData;

/// The city's analytics events, usable in either scene (no game manager needed). Names that
/// the tables do not know are logged and sent empty.
class CityAnalytics {
public:
    static void LogCityIdleIncomeCollected();
    static void LogCitySlotItemUpgrade(const CitySlotItemData& itemData);
    static void LogCityDecorationUpgrade(const CityAreaDecorationData& data);

    static std::string ResolveSlotName(int areaId, int slotId);
    static std::string ResolveItemName(const CitySlotItemData& itemData);
    static std::string ResolveBeachItemName(const CitySlotItemData& itemData);
    static std::string ResolveDockItemName(const CitySlotItemData& itemData);
    static std::string ResolveDecorationName(const CityAreaDecorationData& data);
};

}  // namespace df
