/*
 * Keeps the subscription's status, day count and income moment in the save and announces changes
 * to the game. Activation and deactivation both go through SetState(), which ignores an unchanged
 * status.
 */
#include "progress/SubscriptionLocalData.h"

#include "events/BaseEventsManager.h"
#include "progress/EconomyMath.h"
#include "progress/GameLogicUtil.h"

namespace df {

SubscriptionLocalData::SubscriptionLocalData()
    : _active(KeySubscriptionStatus, false),
      _gemsIncomeDate(KeyIncomeDate, DateTime::UtcNow().AddDays(100)),
      _subscriptionDays(KeySubscriptionDays, -1) {}

void SubscriptionLocalData::OnActivated() {
    // Written directly, so going from -1 to 0 raises no day event. A returning subscriber keeps
    // the earlier count.
    if (GetSubscriptionDays() < 0) _subscriptionDays.SetValue(0);
    SetState(true);
    GameLogicUtil::CheckBallEffectsForUnlock();
}

void SubscriptionLocalData::SetState(bool active) {
    if (active == IsActive()) return;
    _active.SetValue(active);
    if (BaseEventsManager* events = GameLogicUtil::ResolveBaseEvents()) events->OnSubscriptionStatusChanged();
    else GameLogicUtil::RefreshSubscriptionRelatedStuffState();
    // Renewed after the announcement, so code called by the hub still reads the previous income
    // moment.
    if (active) RefreshGemsIncomeDate();
}

void SubscriptionLocalData::SetSubscriptionDays(int value) {
    if (value == GetSubscriptionDays()) return;
    _subscriptionDays.SetValue(value);
    // Effects are rechecked after the new count is stored and before the hub hears of it.
    GameLogicUtil::CheckBallEffectsForUnlock();
    if (BaseEventsManager* events = GameLogicUtil::ResolveBaseEvents()) events->OnSubscriptionActiveDaysChanged();
}

void SubscriptionLocalData::ChangeSubscriptionDays(int amount) {
    SetSubscriptionDays(EconomyMath::SaturateToInt(EconomyMath::Add(GetSubscriptionDays(), amount)));
}

void SubscriptionLocalData::RefreshGemsIncomeDate() { _gemsIncomeDate.SetValue(DateTime::UtcNow()); }

double SubscriptionLocalData::GetTimeFromPrevIncome() const {
    return DateTime::UtcNow().SecondsSince(_gemsIncomeDate.GetValue());
}

}  // namespace df
