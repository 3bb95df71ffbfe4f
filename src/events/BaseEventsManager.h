#pragma once

#include "platform/core/Event.h"

namespace df {

/// The part of a scene's events hub that both scenes carry: purchase and subscription news.
class BaseEventsManager {
public:
    virtual ~BaseEventsManager() = default;

    Event<> SubscriptionStatusChanged;
    Event<> SubscriptionActiveDaysChanged;
    Event<> PurchaserInitialized;

    /// Raises SubscriptionStatusChanged, then refreshes the premium state even with no listener.
    void OnSubscriptionStatusChanged();

    /// The premium refresh that follows every subscription change. The player-data rules sit
    /// above the hub, so they install it (once, at start-up).
    static void SetSubscriptionRefresh(void (*refresh)());
    void OnSubscriptionActiveDaysChanged() { SubscriptionActiveDaysChanged.Invoke(); }
    void OnPurchaserInitialized() { PurchaserInitialized.Invoke(); }
};

}  // namespace df
