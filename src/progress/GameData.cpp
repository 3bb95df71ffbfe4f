#include "progress/GameData.h"

#include <algorithm>

#include "platform/prefs/PreferencesStore.h"
#include "sdk/Mavlo.h"

namespace df {

GameData::GameData(bool loadBallsAndCarsData, const std::vector<Data::BallLook>& ballLooks)
    : _gemCount("Gems", 0),
      _level("Level", 0),
      _hasRated("HasRated", false),
      _keysAmount("KeysAmount", 0),
      _luckyRewardsOpened("Lucky_RewardsOpened", 0),
      _soundOn("SoundOn", true),
      _vibrationOn("VibrationOn", true),
      _hasLuckyBox("HasLuckyBox", false),
      _sandCityTeaserShown("SandCityTeaserShown", false),
      _levelStars("LevelStars"),
      _subscriptionLocalData(std::make_unique<SubscriptionLocalData>()) {
    if (loadBallsAndCarsData) {
        _ballsData = std::make_unique<Data::BallsData>(ballLooks);
        _carsData = std::make_unique<CarsData>();
        _ballEffectsData = std::make_unique<Data::BallEffectsData>(*_subscriptionLocalData);
        _ballEffectsData->CheckEffectsForUnlock(_subscriptionLocalData->GetSubscriptionDays(), true);
    }

    PreferencesStore& store = Prefs::Store();
    // A device whose SDK already knows the player as premium keeps it as a no-ads purchase.
    if (!store.HasKey(KeyNoAdsPurchased)) {
        store.SetInt(KeyNoAdsPurchased, Mavlo::isPremium() ? 1 : 0);
        store.Flush();
    }
    _noAdsPurchased = std::make_unique<KeystoreBoolValue>(KeyNoAdsPurchased, false);

    if (GetLevel() == 0 && !store.HasKey(KeyInitialGemsReceived)) {
        ChangeGemCount(Mavlo::gameConfig()->initialGemsAmount);
        store.SetInt(KeyInitialGemsReceived, 1);
        store.Flush();
    }
}

int GameData::GetLevelStatic() { return std::max(0, Prefs::Store().GetInt("Level", 0)); }

void GameData::SetKeysAmount(int keys) { _keysAmount.SetValue(std::clamp(keys, 0, KeysLimit)); }

}  // namespace df
