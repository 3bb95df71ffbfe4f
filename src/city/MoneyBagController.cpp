/*
 * Counts down to the next money bag and pays its gems once the advert has been watched. The wait
 * comes from a stored moment, so it carries on across runs, and Update shortens it only while an
 * advert is available and the city is far enough along. A successful advert opens the bag, the get
 * button starts a short delay, and Update then pays and restarts the wait.
 */
#include "city/MoneyBagController.h"

#include <algorithm>

#include "city/CityData.h"
#include "city/SandCityLogic.h"
#include "platform/prefs/PreferencesStore.h"
#include "progress/GameData.h"
#include "sdk/Mavlo.h"

namespace df {

// An empty function falls back to the SDK's own availability check.
MoneyBagController::MoneyBagController(RewardedAvailable available)
    : lastTimeOpened(KeyLastTimeOpened, DateTime::MinValueUtc()),
      spawnMinInterval(Mavlo::gameConfig()->cityMoneyBagIntervalSeconds),
      _available(available ? std::move(available) : RewardedAvailable(&Mavlo::isRewardedAvailable)) {}

void MoneyBagController::RecomputeTimeToShow() {
    lastTimeOpened.RefreshValue();
    double elapsed = DateTime::UtcNow().SecondsSince(lastTimeOpened.GetValue());
    // A moment in the future (the clock was set back) waits one interval, not until it comes.
    if (elapsed < 0) elapsed = 0;
    // With an interval of 300 seconds and 120 elapsed, 180 remain; an overdue bag gives 0, never a
    // negative wait.
    timeToShow = static_cast<float>(std::max(0.0, spawnMinInterval - elapsed));
}

void MoneyBagController::Init() {
    RecomputeTimeToShow();
    _buttonShown = _worldObjectShown = _opened = _getInteractable = false;
}

void MoneyBagController::Update(float dt) {
    if (_hideWorldObjectIn >= 0 && (_hideWorldObjectIn -= dt) < 0) _worldObjectShown = false;
    // A negative delay means nothing is pending, so the payment happens once, on the frame that
    // crosses below zero.
    if (_giveGemsIn >= 0 && (_giveGemsIn -= dt) < 0) {
        int reward = Mavlo::gameConfig()->cityMoneyBagGemReward;
        PrefsBatch batch(Prefs::Store());
        lastTimeOpened.SetValue(DateTime::UtcNow());
        timeToShow = static_cast<float>(spawnMinInterval);
        if (GameData* game = SandCityLogic::ResolveActiveGameData()) game->ChangeGemCount(reward);
    }
    CityData* city = SandCityLogic::ResolveActiveCityData();
    // Once the wait is negative the bag counts as shown and counting stops. A missing advert
    // pauses the countdown without resetting it.
    bool counting = timeToShow >= 0 && _available(Placement) && city && city->GetConstructionLevel().GetLevel() >= 2;
    if (!counting) return;
    timeToShow -= dt;
    if (timeToShow < 0) {
        _buttonShown = true;
        _worldObjectShown = true;
    }
}

void MoneyBagController::OnRewardedResult(bool success) {
    _buttonShown = false;
    _hideWorldObjectIn = WorldObjectHideDelay;
    if (!success) return;
    _opened = true;
    _getInteractable = true;
}

void MoneyBagController::OnGetButton() {
    // Clearing this flag below makes a repeated press do nothing, so one advert pays once.
    if (!_getInteractable) return;
    _opened = false;
    _getInteractable = false;
    _giveGemsIn = GemsDelay;
}

void MoneyBagController::OnApplicationPause(bool) { RecomputeTimeToShow(); }

}  // namespace df
