#pragma once

#include <optional>

#include "city/CityConfig.h"
#include "city/DictionaryData.h"
#include "persistence/KeystoreValues.h"

namespace df {

/// One item a slot can build, with its stored state and level. Keys:
/// "CitySlotItem<area>_<slot>_<item>Level" (default 1) and "...State" (default 0).
class CitySlotItemData {
public:
    enum class CitySlotItemState : int { NotOwned = 0, Owned = 1 };

    CitySlotItemData(int areaId, int slotId, const CityItemConfig& config);
    CitySlotItemData(const CitySlotItemData&) = delete;
    CitySlotItemData& operator=(const CitySlotItemData&) = delete;

    const int areaId;
    const int slotId;
    const int id;
    const int maxLevel;  // the number of configured levels

    CitySlotItemState GetState() const { return _state; }
    bool IsOwned() const { return _state == CitySlotItemState::Owned; }
    /// 0 while not owned, else 1 to maxLevel.
    int GetLevel() const { return _level.GetValue(); }
    bool HasMaxLevel() const { return GetLevel() == maxLevel; }
    bool HasMaxLevelAndOwned() const { return IsOwned() && HasMaxLevel(); }

    /// The level the item has (none while not owned) and the level a purchase would bring
    /// (none once owned at the maximum).
    const CityItemLevelConfig* GetCurrentLevelConfig() const { return _currentLevelConfig; }
    const CityItemLevelConfig* GetNextLevelConfig() const { return _nextLevelConfig; }
    const CitySlotItemLockInfo* GetNextLevelLockInfo() const;
    /// The next level's price; 0 when there is none.
    int GetBuyOrUpgradePrice() const { return _nextLevelConfig ? _nextLevelConfig->Price : 0; }
    const CityItemConfig& GetConfig() const { return _config; }

    bool IsLocked() const { return _locked; }
    void SetLocked(bool locked) { _locked = locked; }
    /// The next level waits for the VIP subscription.
    bool IsVip() const;
    /// IsVip() while the subscription is not active.
    bool IsVipLocked() const;

    void SetState(CitySlotItemState newState);
    static int ConvertState(CitySlotItemState state) { return static_cast<int>(state); }
    /// A stored number that is not a defined state reads as NotOwned.
    static CitySlotItemState StateFromInt(int state);

    /// The state change of a purchase; the payment is made by the caller first.
    void BuyOrUpgrade();

private:
    void RefreshLevelConfigs();

    bool _locked = true;  // until the lock refresher has judged it
    const CityItemConfig& _config;
    KeystoreNonNegativeIntValue _level;
    KeystoreNonNegativeIntValue _stateSave;
    const CityItemLevelConfig* _currentLevelConfig = nullptr;
    const CityItemLevelConfig* _nextLevelConfig = nullptr;
    CitySlotItemState _state = CitySlotItemState::NotOwned;
};

class CitySlotItemsData : public DictionaryData<CitySlotItemData> {
protected:
    int32_t GetItemId(const CitySlotItemData& item) const override { return item.id; }
};

}  // namespace df
