#pragma once

namespace df {

/// Testers' switches shared by both scenes, reached through GameLogicUtil::ResolveDebugData().
struct GlobalDebugData {
    /// Lay panels out as if the display had a notch.
    bool debugIphoneNotch = false;
    /// Rewarded adverts count as available when running inside the authoring tool.
    bool editorRewardedAvailable = true;
    /// From the stored integer "DebugDataSubscriptionActive" (1: on); nothing depends on it yet.
    bool subscriptionActive = false;
    static constexpr const char* KeySubscriptionActive = "DebugDataSubscriptionActive";
};

}  // namespace df
