/*
 * Lets the event's listeners run first, then calls the one installed refresh function, which all
 * hubs share.
 */
#include "events/BaseEventsManager.h"

namespace df {

namespace {
void (*g_subscriptionRefresh)() = nullptr;
}

void BaseEventsManager::SetSubscriptionRefresh(void (*refresh)()) { g_subscriptionRefresh = refresh; }

void BaseEventsManager::OnSubscriptionStatusChanged() {
    SubscriptionStatusChanged.Invoke();
    if (g_subscriptionRefresh) g_subscriptionRefresh();
}

}  // namespace df
