#pragma once

#include <memory>

#include "city/CityAreaData.h"
#include "city/CityConfig.h"
#include "city/LevelProgressEvaluator.h"
#include "persistence/KeystoreValues.h"
#include "progress/CommonLevelData.h"

namespace df {

/// The player's city: one state object per area, slot, item and decoration of the content it
/// was built from, the construction level, the idle-income boost and the one-time rich-player
/// building. Every value lives in the save store; two instances built on one store agree.
class CityData {
public:
    static constexpr int RichPlayerBuildingAreaId = 0;
    static constexpr int RichPlayerBuildingSlotId = 100;
    static constexpr int RichPlayerBuildingItemId = 0;

    /// Keeps the content: the state objects point into it.
    explicit CityData(CityConfig config);
    CityData(const CityData&) = delete;
    CityData& operator=(const CityData&) = delete;

    /// Prices the rich-player building once per installation and adds its slot when it has one.
    void Init();

    const CityConfig& GetConfig() const { return _config; }
    CommonLevelData& GetConstructionLevel() { return constructionLevel; }
    const CommonLevelData& GetConstructionLevel() const { return constructionLevel; }
    CityAreasData& GetAreas() { return areas; }
    const CityAreasData& GetAreas() const { return areas; }
    /// Area, slot and item by id (programming error when absent).
    CitySlotData& FindSlot(int areaId, int slotId) const { return areas.Find(areaId).slots.Find(slotId); }
    CitySlotItemData& FindItem(int areaId, int slotId, int itemId) const {
        return FindSlot(areaId, slotId).items.Find(itemId);
    }

    CitySlotItemData* GetRichPlayerBuildingData() const;
    static bool IsRichPlayerSlot(int areaId, int slotId) {
        return areaId == RichPlayerBuildingAreaId && slotId == RichPlayerBuildingSlotId;
    }
    bool RichPlayerBuildingExists() const { return richPlayerBuildingPrice.GetValue() > 0; }
    int GetRichPlayerBuildingPrice() const { return richPlayerBuildingPrice.GetValue(); }

    void SetIdleIncomeBoostTime();
    DateTime GetIdleIncomeBoostStartTime() const { return idleIncomeBoostStartTime.GetValue(); }
    /// Less than the boost duration since the boost started (a start in the future counts).
    bool IsIdleIncomeBoosted() const;
    /// 1 right after a boost started, falling to 0 at its end; 0 when not boosted.
    float GetTimeLeftRateForBoost() const;
    float GetBoostTimeLeftSeconds() const;
    /// Seconds since the boost started (negative when the start lies in the future).
    double GetTimeElapsedFromIdleIncomeBoost() const;
    double GetBoostDurationSeconds() const { return _idleIncomeBoostDurationSeconds; }

private:
    CityConfig _config;
    LevelProgressEvaluator _constructionEvaluator;
    CommonLevelData constructionLevel;
    CityAreasData areas;
    KeystoreDatetimeValue idleIncomeBoostStartTime;
    double _idleIncomeBoostDurationSeconds;  // copied from the settings when built
    KeystoreBoolValue richPlayerBuildingChecked;
    KeystoreNonNegativeIntValue richPlayerBuildingPrice;
    std::unique_ptr<CitySlotConfig> _richPlayerSlotConfig;
};

}  // namespace df
