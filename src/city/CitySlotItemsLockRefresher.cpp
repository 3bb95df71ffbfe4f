/*
 * Decides for each item and decoration whether its next level is still locked, and stores the
 * answer as a flag on it. The constructor subscribes to both level sources and runs a first pass;
 * each later level change runs a full pass again. RefreshLockState applies the global unlock
 * switch, ResolveLockedState picks the lock of the next level, and Holds compares its threshold
 * with the player's or the city's level.
 */
#include "city/CitySlotItemsLockRefresher.h"

#include <stdexcept>
#include <string>

#include "city/CityData.h"
#include "city/SandCityLogic.h"
#include "progress/GameData.h"

namespace df {
namespace {

// Thresholds count levels as the player sees them: stored value + 1.
bool Holds(const CitySlotItemLockInfo& lock, const CityData& city, const GameData& game) {
    int v = 0;
    switch (lock.LockType) {
        case CitySlotItemLockType::ReachConstructionLevel:
            v = city.GetConstructionLevel().GetLevel();
            break;
        case CitySlotItemLockType::ReachLevel:
            v = game.GetLevel();
            break;
        // The VIP type ends up here too, so both callers must deal with it before they call this.
        default:
            throw std::out_of_range("City lock type " + std::to_string(static_cast<int>(lock.LockType)) +
                                    " is not defined");
    }
    // With Value0 at 5, a stored level 3 is shown as 4 and stays locked, while a stored 4 is shown
    // as 5 and opens. The sum is made in 64 bits so that the largest int cannot overflow.
    return int64_t(v) + 1 < lock.Value0;
}

}  // namespace

CitySlotItemsLockRefresher::CitySlotItemsLockRefresher(CityData& data, GameData& gameData)
    : _data(data), _gameData(gameData) {
    _data.GetConstructionLevel().OnLevelChanged().Add(this, &CitySlotItemsLockRefresher::OnConstructionLevelChanged);
    _gameData.OnLevelChanged().Add(this, &CitySlotItemsLockRefresher::OnLevelChanged);
    // Items start out locked, so without this first pass they would stay so until a level changed.
    RefreshLockStates();
}

// The data may outlive the refresher (tests); a listener on a gone refresher must not stay behind.
CitySlotItemsLockRefresher::~CitySlotItemsLockRefresher() {
    _data.GetConstructionLevel().OnLevelChanged().RemoveAll(this);
    _gameData.OnLevelChanged().RemoveAll(this);
}

void CitySlotItemsLockRefresher::RefreshLockState(CitySlotItemData& itemData, const CityData& city,
                                                  const GameData& game) {
    // When UnlockCityData is set, the lock is not looked at, so an undefined lock type does not
    // throw either.
    itemData.SetLocked(!SandCityLogic::UnlockCityData && ResolveLockedState(itemData, city, game));
}

void CitySlotItemsLockRefresher::RefreshLockState(CityAreaDecorationData& decorationData, const CityData& city,
                                                  const GameData& game) {
    decorationData.SetLocked(!SandCityLogic::UnlockCityData && ResolveLockedState(decorationData, city, game));
}

// Visits what exists at this moment. A slot added afterwards, as CityData::Init does, keeps its
// items locked until they are refreshed. If a lock type throws, the entries not yet visited keep
// their old flags.
void CitySlotItemsLockRefresher::RefreshLockStates(CityData& city, const GameData& game) {
    for (const auto& area : city.GetAreas().GetItems()) {
        for (const auto& slot : area->slots.GetItems())
            for (const auto& item : slot->items.GetItems()) RefreshLockState(*item, city, game);
        for (const auto& decoration : area->decorations.GetItems()) RefreshLockState(*decoration, city, game);
    }
}

// An item with no further level, or whose next level has no lock, counts as open.
bool CitySlotItemsLockRefresher::ResolveLockedState(const CitySlotItemData& itemData, const CityData& city,
                                                    const GameData& game) {
    if (itemData.HasMaxLevelAndOwned()) return false;
    const CitySlotItemLockInfo* lock = itemData.GetNextLevelLockInfo();
    // The VIP building is judged by the subscription at the moment of purchase instead.
    if (!lock || lock->LockType == CitySlotItemLockType::HaveVipSubscription) return false;
    return Holds(*lock, city, game);
}

// Follows the same steps as for items, except that a VIP lock is an error here instead of counting
// as open.
bool CitySlotItemsLockRefresher::ResolveLockedState(const CityAreaDecorationData& decorationData, const CityData& city,
                                                    const GameData& game) {
    if (decorationData.IsMaxLevel()) return false;
    const CityDecorationLevelConfig* next = decorationData.GetNextLevelConfig();
    if (!next || !next->LockInfo) return false;
    // Tested before Holds, which would also throw but report the type as not defined.
    if (next->LockInfo->LockType == CitySlotItemLockType::HaveVipSubscription)
        throw std::out_of_range("A VIP lock on a city decoration is not supported");
    return Holds(*next->LockInfo, city, game);
}

}  // namespace df
