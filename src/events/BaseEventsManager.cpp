#include "events/BaseEventsManager.h"

#include "progress/GameLogicUtil.h"

namespace df {

void BaseEventsManager::OnSubscriptionStatusChanged() {
    SubscriptionStatusChanged.Invoke();
    GameLogicUtil::RefreshSubscriptionRelatedStuffState();
}

}  // namespace df
