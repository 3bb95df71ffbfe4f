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
    void OnSubscriptionActiveDaysChanged() { SubscriptionActiveDaysChanged.Invoke(); }
    void OnPurchaserInitialized() { PurchaserInitialized.Invoke(); }
};

}  // namespace df
