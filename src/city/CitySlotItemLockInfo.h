#pragma once

#include <cstdint>

namespace df {

/// What a locked item or decoration level waits for.
enum class CitySlotItemLockType : int32_t {
    ReachLevel = 0,              // the player's game level must reach Value0 (as shown: stored + 1)
    ReachConstructionLevel = 1,  // the city's construction level must reach Value0 (as shown)
    HaveVipSubscription = 2,     // the VIP subscription must be active; Value0 carries no meaning
};

/// The lock on one level of an item or decoration: it guards the step from the level before.
struct CitySlotItemLockInfo {
    CitySlotItemLockType LockType = CitySlotItemLockType::ReachLevel;
    int32_t Value0 = 0;  // the threshold, as the player sees levels

    static CitySlotItemLockInfo Create(CitySlotItemLockType lockType, int32_t value0) { return {lockType, value0}; }
    static CitySlotItemLockInfo ReachLevel(int32_t level) { return Create(CitySlotItemLockType::ReachLevel, level); }
    static CitySlotItemLockInfo ReachConstructionLevel(int32_t level) {
        return Create(CitySlotItemLockType::ReachConstructionLevel, level);
    }
    static CitySlotItemLockInfo HaveVipSubscription() { return Create(CitySlotItemLockType::HaveVipSubscription, 0); }
};

}  // namespace df
