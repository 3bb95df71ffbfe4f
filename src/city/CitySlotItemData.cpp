/*
 * Keeps one slot item's saved state and level in step with its configured levels. The constructor
 * repairs what it loads, and BuyOrUpgrade moves the item on by one level. Both end in
 * RefreshLevelConfigs, which points the current and next level configs at the right entries; price
 * and lock queries read those pointers, so they must be refreshed after a level change.
 */
#include "city/CitySlotItemData.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "progress/GameLogicUtil.h"

namespace df {
namespace {
std::string ItemKey(int areaId, int slotId, int id, const char* field) {
    return "CitySlotItem" + std::to_string(areaId) + "_" + std::to_string(slotId) + "_" + std::to_string(id) + field;
}
}  // namespace

CitySlotItemData::CitySlotItemData(int area, int slot, const CityItemConfig& config)
    : areaId(area),
      slotId(slot),
      id(config.Id),
      maxLevel(static_cast<int>(config.Levels.size())),
      _config(config),
      _level(ItemKey(area, slot, config.Id, "Level"), 1),
      _stateSave(ItemKey(area, slot, config.Id, "State"), 0) {
    // The content may have fewer levels than the save: a stored level 7 with 5 configured becomes
    // 5.
    _level.SetValue(std::clamp(_level.GetValue(), 0, maxLevel));
    _state = StateFromInt(_stateSave.GetValue());
    // The stored level defaults to 1, so an item that was never bought has to be set to 0 here.
    if (_state != CitySlotItemState::Owned) _level.SetValue(0);
    // Owned at level 0 cannot come from a purchase of this game (both writes share one
    // transaction); a hand-edited save reads it as the first level, so income and view agree.
    else if (_level.GetValue() == 0 && maxLevel > 0)
        _level.SetValue(1);
    RefreshLevelConfigs();
}

const CitySlotItemLockInfo* CitySlotItemData::GetNextLevelLockInfo() const {
    return _nextLevelConfig && _nextLevelConfig->LockInfo ? &*_nextLevelConfig->LockInfo : nullptr;
}

bool CitySlotItemData::IsVip() const {
    const CitySlotItemLockInfo* lock = GetNextLevelLockInfo();
    return lock && lock->LockType == CitySlotItemLockType::HaveVipSubscription;
}

bool CitySlotItemData::IsVipLocked() const { return IsVip() && !GameLogicUtil::IsSubscriptionActive(); }

// Changes the state alone; the level and the level config pointers stay as they were.
void CitySlotItemData::SetState(CitySlotItemState newState) {
    if (newState == _state) return;
    _state = newState;
    _stateSave.SetValue(ConvertState(newState));
}

CitySlotItemData::CitySlotItemState CitySlotItemData::StateFromInt(int state) {
    return state == 1 ? CitySlotItemState::Owned : CitySlotItemState::NotOwned;
}

// A first purchase goes from level 0 to 1 and also sets the state; an upgrade only adds a level.
// The lock flag still reflects the step just taken, so it has to be judged again for the next one.
void CitySlotItemData::BuyOrUpgrade() {
    if (_locked) {
        Log::Error("Trying to buy locked item");
        return;
    }
    if (HasMaxLevelAndOwned()) {
        Log::Error("Invalid buy or upgrade operation. Already on max level");
        return;
    }
    if (!IsOwned()) SetState(CitySlotItemState::Owned);
    _level.AddValue(1);
    RefreshLevelConfigs();
}

// Level n is stored at index n - 1, so the next level sits at index n. With 3 levels, level 1
// gives Levels[0] and Levels[1], while level 3 gives Levels[2] and no next. An item without
// configured levels gets neither.
void CitySlotItemData::RefreshLevelConfigs() {
    int level = GetLevel();
    _currentLevelConfig = level > 0 && level <= maxLevel ? &_config.Levels[static_cast<size_t>(level - 1)] : nullptr;
    _nextLevelConfig =
        HasMaxLevelAndOwned() || level >= maxLevel ? nullptr : &_config.Levels[static_cast<size_t>(level)];
}

}  // namespace df
