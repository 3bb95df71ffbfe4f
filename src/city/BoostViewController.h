#pragma once

#include <functional>
#include <string_view>

#include "city/CityTimer.h"
#include "persistence/KeystoreValues.h"

namespace df {

class SandCityEventsManager;

/// When the city's top bar offers the idle-income boost, and what accepting it does. The
/// visuals (the offer button, the boost widget) read this state; the rewarded advert's result
/// comes back through OnRewardedResult.
class BoostViewController {
public:
    static constexpr const char* Placement = "ad_rewarded_boost_idle_income";
    static constexpr float _offerRepeatDelayOnAdNotLoaded = 5.0f;  // seconds
    using RewardedAvailable = std::function<bool(std::string_view placement)>;

    /// events: the city's hub (may be null); available: whether the placement's advert is ready.
    BoostViewController(SandCityEventsManager* events, RewardedAvailable available);
    ~BoostViewController();
    BoostViewController(const BoostViewController&) = delete;
    BoostViewController& operator=(const BoostViewController&) = delete;

    /// Once, when the top bar sets up.
    void Init();
    void Update(float dt);
    /// The advert's outcome; success starts the boost.
    void OnRewardedResult(bool success);

    bool IsOfferButtonShown() const { return _offerButtonShown; }
    bool IsBoostWidgetShown() const { return _boostWidgetShown; }
    bool IsOfferEnabled() const { return _offerEnabled; }
    /// The offer's remaining-time fill, 1 when shown and falling to 0.
    float GetOfferFill() const { return _offerFill; }
    /// Seconds before the next offer may show, as the schedule rules give it now.
    float EvaluateOfferDelay() const;
    bool IsWaitingForOffer() const { return _offerDelayTimer.IsRunning(); }

private:
    void OnOfferTime();
    void OnOfferEnds();
    void OnSlotItemUpgraded();

    KeystoreDatetimeValue _boostActivationLastTime;
    KeystoreDatetimeValue _boostOfferLastTime;
    double _activationMinInterval;  // seconds, copied at set-up
    double _offerMinInterval;       // seconds, copied at set-up
    float _offerDuration;           // seconds, copied at set-up
    CityTimer _offerDelayTimer;
    CityTimer _offerTimer;
    bool _offerEnabled = false;
    bool _boostWidgetShown = false;
    bool _offerButtonShown = false;
    float _offerFill = 0.0f;
    SandCityEventsManager* _events;
    RewardedAvailable _available;
};

}  // namespace df
