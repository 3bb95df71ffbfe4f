/*
 * Applies the city's spending, upgrade and income rules to whichever city is installed as active.
 * Rules that need the city or the player's gems look them up at call time and back out with a
 * neutral result (false, 0, null or no change) when they are absent. A purchase runs its checks
 * first, changes gems, item level and construction progress inside one batch, and tells the
 * display copy, the events hub and analytics once that batch has closed. Income runs in cycles per
 * slot: progress fills up, then CollectIdleIncome restarts the cycle and pays.
 */
#include "city/SandCityLogic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "city/CityAnalytics.h"
#include "city/CityData.h"
#include "city/CitySlotItemsLockRefresher.h"
#include "city/SandCityEventsManager.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferencesStore.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "progress/GameVisualData.h"
#include "sdk/Mavlo.h"

namespace df {
namespace {

// Built on first use with all four pointers null. The pointers are borrowed, so whoever installs a
// city must clear it before its objects are destroyed.
SandCityLogic::ActiveCity& Active() {
    static SandCityLogic::ActiveCity active;
    return active;
}

// Walks areas in order, then the slots of each. The callback cannot end the walk, so a caller that
// wants the first match has to remember that it has one.
template <typename Fn>
void ForEachSlot(CityData& city, Fn fn) {
    for (const auto& area : city.GetAreas().GetItems())
        for (const auto& slot : area->slots.GetItems()) fn(*slot);
}

}  // namespace

bool SandCityLogic::CityVideoModeEnabled = false;
bool SandCityLogic::UnlockCityData = false;

void SandCityLogic::SetActiveCity(const ActiveCity& active) { Active() = active; }

void SandCityLogic::ClearActiveCity(const CityData* cityData) {
    if (Active().cityData == cityData) Active() = ActiveCity{};
}

CityData* SandCityLogic::ResolveActiveCityData() { return Active().cityData; }

GameData* SandCityLogic::ResolveActiveGameData() {
    return Active().gameData ? Active().gameData : GameLogicUtil::ResolveActiveGameData();
}

bool SandCityLogic::BuyOrUpgradeItem(CitySlotItemData& itemData) {
    // The VIP building is free: without the subscription it would be a gift to anyone who asks.
    if (itemData.IsLocked() || itemData.IsVipLocked()) {
        Log::Error("Invalid buy request. Locked");
        return false;
    }
    if (itemData.HasMaxLevelAndOwned()) {
        Log::Error("Invalid buy request. Already on max level");
        return false;
    }
    CityData* city = ResolveActiveCityData();
    GameData* game = ResolveActiveGameData();
    if (!city || !game) {
        Log::Error("Invalid buy request. No city is running");
        return false;
    }
    // Read before the purchase, since afterwards the item would quote the price of the level after
    // this one.
    int price = itemData.GetBuyOrUpgradePrice();
    // Having exactly the price is enough: 500 gems buy a 500-gem level. Too few gems is an
    // ordinary answer, so unlike the refusals above it is not logged.
    if (game->GetGemCount() < price) return false;

    {
        // Gems, item and construction level reach the save together or not at all.
        PrefsBatch batch(Prefs::Store());
        CitySlotData& slot = city->FindSlot(itemData.areaId, itemData.slotId);
        // The slot's first cycle starts at its first purchase.
        if (slot.CalculateIdleIncome() == 0) slot.ResetIdleIncomeProgress();
        game->ChangeGemCount(-price);
        // Must be fetched before BuyOrUpgrade moves the item on, or the points of a later level
        // would be credited. A missing config counts as 0 points.
        const CityItemLevelConfig* bought = itemData.GetNextLevelConfig();
        int points = bought ? bought->ConstructionPoints : 0;
        itemData.BuyOrUpgrade();
        // The next level may have a lock of its own; a construction level rise refreshes the rest.
        CitySlotItemsLockRefresher::RefreshLockState(itemData, *city, *game);
        // Comes after the item has taken its new level, so anything a construction level rise sets
        // off sees the item as it now is.
        city->GetConstructionLevel().AddProgress(points);
    }
    if (Active().visualData) Active().visualData->Sync();
    if (Active().events) Active().events->OnSlotItemUpgrade();
    CityAnalytics::LogCitySlotItemUpgrade(itemData);
    return true;
}

void SandCityLogic::UpgradeDecoration(CityAreaDecorationData& data) {
    CityData* city = ResolveActiveCityData();
    if (!city) {
        Log::Error("Invalid decoration upgrade. No city is running");
        return;
    }
    // Refused here as well as in the panel, so no tool can build past a lock or the top level.
    if (data.IsLocked()) {
        Log::Error("Invalid upgrade request. Locked");
        return;
    }
    if (data.IsMaxLevel()) {
        Log::Error("Invalid call. Already on max level");
        return;
    }
    {
        PrefsBatch batch(Prefs::Store());
        // The points belong to the upgrade being made, so they are asked for before AddLevel
        // changes which upgrade is next.
        city->GetConstructionLevel().AddProgress(data.GetConstructionPointsForNextUpgrade());
        data.AddLevel();
    }
    // Runs after AddLevel so that the lock is judged for the decoration's new level. Missing game
    // data skips only this refresh; the upgrade itself stands.
    if (GameData* game = ResolveActiveGameData()) CitySlotItemsLockRefresher::RefreshLockState(data, *city, *game);
    if (Active().events) Active().events->OnDecorationUpgrade(data);
    CityAnalytics::LogCityDecorationUpgrade(data);
}

void SandCityLogic::BoostIdleIncome() {
    CityData* city = ResolveActiveCityData();
    if (!city) return;
    // Stored before the event goes out, so listeners find the boost already set.
    city->SetIdleIncomeBoostTime();
    if (Active().events) Active().events->OnIdleIncomeBoost();
}

int SandCityLogic::GetSecondsElapsedSinceLastIncomeRefresh(const CitySlotData& slotData) {
    double seconds = DateTime::UtcNow().SecondsSince(slotData.GetIdleIncomeLastRefreshTime());
    // Written as a negation so that a NaN difference gives 0 too, along with a clock that was set
    // back.
    if (!(seconds > 0)) return 0;
    // Fractions are dropped, so 59.9 seconds count as 59. The cap comes before the cast because
    // converting a double beyond the int range is undefined.
    return static_cast<int>(std::min<double>(std::floor(seconds), std::numeric_limits<int>::max()));
}

float SandCityLogic::GetCurrentIdleIncomeSpeedMultiplier() {
    CityData* city = ResolveActiveCityData();
    if (city && city->IsIdleIncomeBoosted()) return static_cast<float>(Mavlo::gameConfig()->cityBoostSpeedMultiplier);
    return 1.0f;
}

int SandCityLogic::TryEvaluateRichPlayerBuildingPrice() {
    GameData* game = ResolveActiveGameData();
    if (!game) return 0;
    auto config = Mavlo::gameConfig();
    int64_t gems = game->GetGemCount();
    // Added in 64 bits so that two large settings cannot overflow. With a minimum price of 1000
    // and 500 gems to remain, the offer starts at 1500 gems.
    if (gems < int64_t(config->cityRichPlayerBuildingMinPrice) + config->cityRichPlayerBuildingGemsRemain) return 0;
    // Integer division rounds down to a multiple of 250. With 3380 gems and 500 to remain, 2880 /
    // 250 gives 11, so the price is 2750 and the player keeps 630.
    int64_t price = (gems - config->cityRichPlayerBuildingGemsRemain) / 250 * 250;
    return static_cast<int>(std::clamp<int64_t>(price, 0, std::numeric_limits<int>::max()));
}

bool SandCityLogic::HaveReasonToShowBoostOffer() {
    CityData* city = ResolveActiveCityData();
    if (!city) return false;
    int64_t sum = 0;
    // Adds each slot's full income whatever its progress, in 64 bits so that many large slots
    // cannot overflow the sum.
    ForEachSlot(*city, [&](CitySlotData& slot) { sum += slot.CalculateIdleIncome(); });
    return sum >= Mavlo::gameConfig()->cityBoostOfferMinIdleIncome;
}

void SandCityLogic::CompleteClosestIdleIncome() {
    CityData* city = ResolveActiveCityData();
    if (!city) return;
    CitySlotData* best = nullptr;
    float bestProgress = 0.0f;
    ForEachSlot(*city, [&](CitySlotData& slot) {
        // A slot without income has nothing to finish, and a ready one is already complete.
        if (slot.CalculateIdleIncome() <= 0 || slot.IsIdleIncomeReadyToCollect()) return;
        // The strict comparison keeps the first of equals: with progress 0.4, 0.7 and 0.7 the
        // second slot wins.
        if (slot.GetIdleIncomeLastProgressValue() > bestProgress) {
            best = &slot;
            bestProgress = slot.GetIdleIncomeLastProgressValue();
        }
    });
    if (best) best->RefreshIdleIncomeProgress(1.0f);
}

int SandCityLogic::CollectIdleIncome(CitySlotData& slotData) {
    if (!slotData.IsIdleIncomeReadyToCollect()) return 0;
    GameData* game = ResolveActiveGameData();
    // Checked before the cycle is reset, so without player data the slot stays ready and can be
    // collected later.
    if (!game) {
        Log::Error("Invalid collect request. No player data");
        return 0;
    }
    int income = slotData.CalculateIdleIncome();
    {
        // The cycle restarts and the gems arrive as one unit of the save: never twice, never lost.
        PrefsBatch batch(Prefs::Store());
        slotData.ResetIdleIncomeProgress();
        if (!game->ChangeGemCount(income)) income = 0;
    }
    CityAnalytics::LogCityIdleIncomeCollected();
    return income;
}

float SandCityLogic::GetIdleIncomeSecondsLeft(const CitySlotData& slotData) {
    if (slotData.IsIdleIncomeReadyToCollect()) return 0.0f;
    float duration = static_cast<float>(Mavlo::gameConfig()->cityIdleIncomeDurationSeconds);
    // The remaining share of the cycle, shortened by the speed. At progress 0.25, a duration of
    // 3600 seconds and double speed, 0.75 * 3600 / 2 leaves 1350 seconds.
    return (1.0f - slotData.GetIdleIncomeLastProgressValue()) * duration / GetCurrentIdleIncomeSpeedMultiplier();
}

bool SandCityLogic::CityHasIdleIncomeToCollect() {
    CityData* city = ResolveActiveCityData();
    if (!city) return false;
    bool any = false;
    ForEachSlot(*city, [&](CitySlotData& slot) { any = any || slot.IsIdleIncomeReadyToCollect(); });
    return any;
}

CitySlotItemData* SandCityLogic::FindFirstAvailableToBuyCityItem() {
    CityData* city = ResolveActiveCityData();
    GameData* game = ResolveActiveGameData();
    if (!city || !game) return nullptr;
    CitySlotItemData* found = nullptr;
    ForEachSlot(*city, [&](CitySlotData& slot) {
        for (const auto& item : slot.items.GetItems()) {
            // Testing found first keeps the earliest match while the walk runs on, so the result
            // follows area, slot and item order and is not the cheapest item.
            if (found || item->IsLocked() || item->HasMaxLevelAndOwned() || item->IsVip()) continue;
            if (item->GetBuyOrUpgradePrice() <= game->GetGemCount()) found = item.get();
        }
    });
    return found;
}

bool SandCityLogic::HaveReasonToVisitSandCity() {
    return CityHasIdleIncomeToCollect() || FindFirstAvailableToBuyCityItem() != nullptr;
}

}  // namespace df
