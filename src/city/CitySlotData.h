#pragma once

#include <string>

#include "city/CitySlotItemData.h"
#include "persistence/KeystoreValues.h"

namespace df {

/// One building slot: its items and the running idle-income cycle, under
/// "CitySlot<area>_<slot>IdleLastRefresh" (a moment) and "...IdleLastProgress" (cycles, 1 = ready).
class CitySlotData {
public:
    CitySlotData(int areaId, const CitySlotConfig& config);
    CitySlotData(const CitySlotData&) = delete;
    CitySlotData& operator=(const CitySlotData&) = delete;

    const int areaId;
    const int id;
    const std::string nameKey;
    CitySlotItemsData items;

    /// Gems per cycle: the current level's income of every owned item.
    int CalculateIdleIncome() const;
    DateTime GetIdleIncomeLastRefreshTime() const { return idleIncomeLastRefreshTime.GetValue(); }
    float GetIdleIncomeLastProgressValue() const { return idleIncomeLastProgress.GetValue(); }
    /// Stores the current moment as the last refresh, then the progress.
    void RefreshIdleIncomeProgress(float progress);
    void ResetIdleIncomeProgress() { RefreshIdleIncomeProgress(0.0f); }
    bool IsIdleIncomeReadyToCollect() const { return GetIdleIncomeLastProgressValue() >= 1.0f; }

private:
    KeystoreDatetimeValue idleIncomeLastRefreshTime;
    KeystoreNonNegativeFloatValue idleIncomeLastProgress;
};

class CitySlotsData : public DictionaryData<CitySlotData> {
public:
    explicit CitySlotsData(int area) : areaId(area) {}
    const int areaId;
    CitySlotData& AddSlot(const CitySlotConfig& slotConfig) {
        return Add(std::make_unique<CitySlotData>(areaId, slotConfig));
    }

protected:
    int32_t GetItemId(const CitySlotData& item) const override { return item.id; }
};

}  // namespace df
