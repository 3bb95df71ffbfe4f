#pragma once

#include "persistence/KeystoreValues.h"

namespace df {

/// The game's own record of the VIP subscription, kept in the save.
class SubscriptionLocalData {
public:
    static constexpr const char* KeySubscriptionStatus = "SubscriptionStatus";
    static constexpr const char* KeyIncomeDate = "SubscriptionIncomeDate";
    static constexpr const char* KeySubscriptionDays = "SubscriptionDays";

    SubscriptionLocalData();

    bool IsActive() const { return _active.GetValue(); }
    /// -1 when never subscribed.
    int GetSubscriptionDays() const { return _subscriptionDays.GetValue(); }

    /// Day counter to at least 0, state on, VIP ball effects unlocked by the day count.
    void OnActivated();
    void OnDeactivated() { SetState(false); }
    /// Stores a changed state, announces it on the active events hub (which refreshes the
    /// premium switch) and, when it turned on, restarts the daily income clock.
    void SetState(bool active);
    void SetSubscriptionDays(int value);
    /// Adds amount, held at the int's ends.
    void ChangeSubscriptionDays(int amount);

    /// The income moment becomes now.
    void RefreshGemsIncomeDate();
    /// Seconds since the income moment (negative while it is in the future).
    double GetTimeFromPrevIncome() const;
    DateTime GetGemsIncomeDate() const { return _gemsIncomeDate.GetValue(); }

private:
    KeystoreBoolValue _active;
    KeystoreDatetimeValue _gemsIncomeDate;
    KeystoreNonNegativeIntValue _subscriptionDays;
};

}  // namespace df
