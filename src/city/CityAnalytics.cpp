/*
 * Turns city purchases into item names and sends them to the tracking SDK. A name is joined from
 * the area number, a slot or decoration part and an item part, for example
 * "sand_city_area0_bungalo_house3". The Resolve methods supply the parts from fixed tables that
 * cover area 0 alone. They return strings and never stop the event, so a name with an empty part
 * is still sent.
 */
#include "city/CityAnalytics.h"

#include "city/CityAreaDecorationData.h"
#include "city/CitySlotItemData.h"
#include "platform/core/Log.h"
#include "sdk/Mavlo.h"

namespace df {
namespace {

std::string UnknownItem(const CitySlotItemData& item) {
    // The log identifies the item by area, slot and id: item 7 of slot 2 in area 0 reads "0_2_7".
    Log::Error("Unknown item " + std::to_string(item.areaId) + "_" + std::to_string(item.slotId) + "_" +
               std::to_string(item.id));
    return "";
}

}  // namespace

void CityAnalytics::LogCityIdleIncomeCollected() { Mavlo::trackEvent("CollectIdleIncomeCity"); }

void CityAnalytics::LogCitySlotItemUpgrade(const CitySlotItemData& itemData) {
    // For area 1 both lookups log an error and return empty text, so the name sent is
    // "sand_city_area1__".
    Mavlo::trackItem("sand_city_area" + std::to_string(itemData.areaId) + "_" +
                     ResolveSlotName(itemData.areaId, itemData.slotId) + "_" + ResolveItemName(itemData));
}

void CityAnalytics::LogCityDecorationUpgrade(const CityAreaDecorationData& data) {
    Mavlo::trackItem("sand_city_area" + std::to_string(data.areaId) + "_decoration_" + ResolveDecorationName(data));
}

std::string CityAnalytics::ResolveSlotName(int areaId, int slotId) {
    if (areaId == 0) {
        // These strings go out as part of the tracked name, so editing one, even its spelling,
        // makes the same slot report under a new name.
        switch (slotId) {
            case 0:
                return "bungalo";
            case 1:
                return "park";
            case 2:
                return "beach";
            case 3:
                return "docks";
            case 100:
                return "tower";
            case 200:
                return "vip-island";
            default:
                break;
        }
    }
    Log::Error("Unknown slot " + std::to_string(areaId) + "_" + std::to_string(slotId));
    return "";
}

std::string CityAnalytics::ResolveItemName(const CitySlotItemData& itemData) {
    if (itemData.areaId != 0) return UnknownItem(itemData);
    // Slots 0 and 1 are named by level and ignore the item id; slots 2 and 3 are named by id and
    // leave the level out.
    switch (itemData.slotId) {
        case 0:
            return "house" + std::to_string(itemData.GetLevel());
        case 1:
            return "attraction" + std::to_string(itemData.GetLevel());
        case 2:
            return ResolveBeachItemName(itemData);
        case 3:
            return ResolveDockItemName(itemData);
        case 100:
            return "tower";
        default:
            return UnknownItem(itemData);
    }
}

std::string CityAnalytics::ResolveBeachItemName(const CitySlotItemData& itemData) {
    static const char* const names[] = {"sunbeds", "lockers", "castle", "guards", "bar"};
    // The bound must match the length of the table, whose order follows the item ids.
    if (itemData.id >= 0 && itemData.id < 5) return names[itemData.id];
    return UnknownItem(itemData);
}

std::string CityAnalytics::ResolveDockItemName(const CitySlotItemData& itemData) {
    static const char* const names[] = {"swimmers", "pier", "scooter", "house", "yacht"};
    // Id 100 lies outside the table, so it is matched before the range test.
    if (itemData.id == 100) return "vip-island";
    if (itemData.id >= 0 && itemData.id < 5) return names[itemData.id];
    return UnknownItem(itemData);
}

std::string CityAnalytics::ResolveDecorationName(const CityAreaDecorationData& data) {
    if (data.areaId != 0) {
        Log::Error("Unknown decoration " + std::to_string(data.areaId) + "_" + std::to_string(data.id));
        return "";
    }
    // The level is the one held at the time of the call, so logging before or after AddLevel gives
    // different names.
    std::string level = std::to_string(data.GetCurrentLevel());
    if (data.id == 1) return "fences" + level;
    if (data.id == 0) return "flowers" + level;
    // An id other than 0 or 1 still gives a name, without a log entry: id 5 at level 2 becomes
    // "5unknown2".
    return std::to_string(data.id) + "unknown" + level;
}

}  // namespace df
