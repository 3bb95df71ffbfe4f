#pragma once

#include <functional>
#include <string_view>

#include "persistence/KeystoreValues.h"

namespace df {

/// When the city's money bag shows, and what opening it gives. The button, the window and the
/// bag in the world read this state; the rewarded advert's result comes back through
/// OnRewardedResult and the get button through OnGetButton.
class MoneyBagController {
public:
    static constexpr const char* Placement = "ad_rewarded_money_pig";
    /// The same stored moment as the boost's last activation.
    static constexpr const char* KeyLastTimeOpened = "CityBoostActivationLastTime";
    static constexpr float WorldObjectHideDelay = 0.5f;  // seconds after the advert closes
    static constexpr float GemsDelay = 0.4f;             // seconds after the get button
    using RewardedAvailable = std::function<bool(std::string_view placement)>;

    explicit MoneyBagController(RewardedAvailable available);

    /// Once, when the top bar sets up.
    void Init();
    void Update(float dt);
    void OnRewardedResult(bool success);
    void OnGetButton();
    /// Pausing or resuming the app recomputes the wait from the stored moment.
    void OnApplicationPause(bool paused);

    bool IsButtonShown() const { return _buttonShown; }
    bool IsWorldObjectShown() const { return _worldObjectShown; }
    bool IsOpened() const { return _opened; }
    bool IsGetButtonInteractable() const { return _getInteractable; }
    float GetTimeToShow() const { return timeToShow; }

private:
    void RecomputeTimeToShow();

    KeystoreDatetimeValue lastTimeOpened;
    double spawnMinInterval;  // seconds, copied at set-up
    float timeToShow = 0.0f;  // negative once shown
    bool _buttonShown = false;
    bool _worldObjectShown = false;
    bool _opened = false;
    bool _getInteractable = false;
    float _hideWorldObjectIn = -1.0f;  // seconds; negative: nothing pending
    float _giveGemsIn = -1.0f;
    RewardedAvailable _available;
};

}  // namespace df
