/*
 * Runs a cycle of two timers: a delay that ends by showing the offer, and the offer's own time,
 * which ends by starting the next delay. Update advances one of them per call and neither while
 * the income is boosted. The moments of the last offer and last activation are kept in stored
 * values, so the delay is worked out from them. Init has to run first, as it builds both timers.
 */
#include "city/BoostViewController.h"

#include <algorithm>

#include "city/CityData.h"
#include "city/SandCityEventsManager.h"
#include "city/SandCityLogic.h"
#include "sdk/Mavlo.h"

namespace df {
namespace {

// A stored moment at or after now (the clock was set back) counts as now.
void PullBackToNow(KeystoreDatetimeValue& value) {
    // Without this, a stamp one hour ahead would make Remaining return the interval plus 3600
    // seconds.
    DateTime now = DateTime::UtcNow();
    if (value.GetValue().SecondsSince(now) >= 0) value.SetValue(now);
}

double Remaining(double interval, const KeystoreDatetimeValue& since) {
    // With an interval of 600 and a stamp 200 seconds old, 400 remain. The default stamp, the
    // minimum date, gives 0, so a first offer is not held back.
    return std::max(0.0, interval - DateTime::UtcNow().SecondsSince(since.GetValue()));
}

}  // namespace

BoostViewController::BoostViewController(SandCityEventsManager* events, RewardedAvailable available)
    : _boostActivationLastTime("CityBoostActivationLastTime", DateTime::MinValueUtc()),
      _boostOfferLastTime("CityBoostOfferLastTime", DateTime::MinValueUtc()),
      _activationMinInterval(Mavlo::gameConfig()->cityBoostMinIntervalMinutes * 60.0),
      _offerMinInterval(Mavlo::gameConfig()->cityBoostOfferMinIntervalSeconds),
      _offerDuration(static_cast<float>(Mavlo::gameConfig()->cityBoostOfferDurationSeconds)),
      _events(events),
      _available(available ? std::move(available) : RewardedAvailable(&Mavlo::isRewardedAvailable)) {}

BoostViewController::~BoostViewController() {
    // The handler captures this, so it must leave the hub before the object goes.
    if (_events) _events->SlotItemUpgraded.RemoveAll(this);
}

float BoostViewController::EvaluateOfferDelay() const {
    double delay = std::max(Remaining(_activationMinInterval, _boostActivationLastTime),
                            Remaining(_offerMinInterval, _boostOfferLastTime));
    // The longest wait wins: 300 seconds since activation, 20 since the offer and an appear delay
    // of 5 give 300. The appear delay is read afresh on each call, unlike the copied intervals.
    return static_cast<float>(std::max<double>(delay, Mavlo::gameConfig()->cityBoostAppearDelaySeconds));
}

void BoostViewController::Init() {
    PullBackToNow(_boostActivationLastTime);
    PullBackToNow(_boostOfferLastTime);
    _offerButtonShown = false;
    _boostWidgetShown = false;
    _offerEnabled = SandCityLogic::HaveReasonToShowBoostOffer();
    _offerDelayTimer = CityTimer(
        EvaluateOfferDelay(), [this] { OnOfferTime(); }, _offerEnabled);
    _offerTimer = CityTimer(
        _offerDuration, [this] { OnOfferEnds(); }, false);
    CityData* city = SandCityLogic::ResolveActiveCityData();
    if (city && city->IsIdleIncomeBoosted()) _boostWidgetShown = true;
    if (!_offerEnabled && _events) _events->SlotItemUpgraded.Add(this, 0, [this] { OnSlotItemUpgraded(); });
}

void BoostViewController::OnSlotItemUpgraded() {
    // The handler stays subscribed after the first success; this test keeps later upgrades from
    // restarting the delay.
    if (_offerEnabled || !SandCityLogic::HaveReasonToShowBoostOffer()) return;
    _offerEnabled = true;
    _offerDelayTimer.Start(EvaluateOfferDelay());
}

void BoostViewController::Update(float dt) {
    CityData* city = SandCityLogic::ResolveActiveCityData();
    // While boosted the schedule is frozen; only the widget's time-left text moves.
    if (city && city->IsIdleIncomeBoosted()) return;
    _boostWidgetShown = false;
    if (_offerDelayTimer.IsRunning()) {
        _offerDelayTimer.Update(dt);
    } else {
        _offerTimer.Update(dt);
        if (_offerButtonShown) _offerFill = std::clamp(_offerTimer.GetTimeLeftRate(), 0.0f, 1.0f);
    }
}

void BoostViewController::OnOfferTime() {
    if (!_available(Placement)) {
        // No stamp is written here, so a missing advert costs a short retry and not the full offer
        // interval.
        _offerDelayTimer.Start(_offerRepeatDelayOnAdNotLoaded);
        return;
    }
    _offerButtonShown = true;
    _offerFill = 1.0f;
    _offerTimer.Start();
    // The interval counts from showing, not from the end: with an interval of 120 and an offer of
    // 30 seconds, 90 remain when it ends.
    _boostOfferLastTime.SetValue(DateTime::UtcNow());
}

void BoostViewController::OnOfferEnds() {
    _offerButtonShown = false;
    _offerDelayTimer.Start(EvaluateOfferDelay());
}

void BoostViewController::OnRewardedResult(bool success) {
    if (!success) return;
    SandCityLogic::BoostIdleIncome();
    // This hides the button but leaves the offer timer alone. If it was still running, it resumes
    // after the boost, and OnOfferEnds then starts the next delay.
    _offerButtonShown = false;
    _boostWidgetShown = true;
    SandCityLogic::CompleteClosestIdleIncome();
    _boostActivationLastTime.SetValue(DateTime::UtcNow());
}

}  // namespace df
