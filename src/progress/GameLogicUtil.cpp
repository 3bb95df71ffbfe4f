#include "progress/GameLogicUtil.h"

namespace df {
namespace {
std::function<void()>& PremiumRefresh() {
    static std::function<void()> handler;
    return handler;
}
}  // namespace

void GameLogicUtil::RefreshSubscriptionRelatedStuffState() {
    if (PremiumRefresh()) PremiumRefresh()();
}

void GameLogicUtil::SetPremiumRefreshHandler(std::function<void()> handler) { PremiumRefresh() = std::move(handler); }

}  // namespace df
