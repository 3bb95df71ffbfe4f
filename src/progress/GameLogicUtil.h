#pragma once

#include <functional>

namespace df {

/// The stateless economy and progression rules, and helpers that find the active scene's data.
class GameLogicUtil {
public:
    /// Switches the SDK's premium mode to match the VIP and no-ads state.
    static void RefreshSubscriptionRelatedStuffState();

    /// Replaces the premium refresh (the SDK layer installs the real one; tests count calls).
    static void SetPremiumRefreshHandler(std::function<void()> handler);
};

}  // namespace df
