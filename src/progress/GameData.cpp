/*
 * Loads the player's progress from the active store, lowers a level above the limit and does two
 * one-time writes: the no-ads flag and the starting gems. Each is guarded by whether its key
 * exists, so building another GameData on the same store does not repeat it.
 */
#include "progress/GameData.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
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
    if (_level.GetValue() > MaxLevel) {
        Log::Error("Stored level " + std::to_string(_level.GetValue()) + " | Key: " + _level.Key() + " is above " +
                   std::to_string(MaxLevel) + "; it reads as " + std::to_string(MaxLevel));
        _level.SetValue(MaxLevel);
    }
    if (loadBallsAndCarsData) {
        _ballsData = std::make_unique<Data::BallsData>(ballLooks);
        _carsData = std::make_unique<CarsData>();
        _ballEffectsData = std::make_unique<Data::BallEffectsData>(*_subscriptionLocalData);
        _ballEffectsData->CheckEffectsForUnlock(_subscriptionLocalData->GetSubscriptionDays(), true);
    }

    PreferencesStore& store = Prefs::Store();
    // A device whose SDK already knows the player as premium keeps it as a no-ads purchase.
    if (!store.HasKey(KeyNoAdsPurchased)) {
        // Written even when the player is not premium, because the key's presence ends this check;
        // a premium status that comes later does not change the stored 0 here.
        store.SetInt(KeyNoAdsPurchased, Mavlo::isPremium() ? 1 : 0);
        store.Flush();
    }
    _noAdsPurchased = std::make_unique<KeystoreBoolValue>(KeyNoAdsPurchased, false);

    // The key, not the balance, marks the gems as given, since a player may spend them and still
    // be at level 0.
    if (GetLevel() == 0 && !store.HasKey(KeyInitialGemsReceived)) {
        ChangeGemCount(Mavlo::gameConfig()->initialGemsAmount);
        store.SetInt(KeyInitialGemsReceived, 1);
        store.Flush();
    }
}

// Clamps without writing back: a stored 12,000,000 reads as 10,000,000 and stays in the store.
int GameData::GetLevelStatic() { return std::clamp(Prefs::Store().GetInt("Level", 0), 0, MaxLevel); }

bool GameData::SetLevel(int value) {
    if (value > MaxLevel) {
        Log::Error("Level counter " + std::to_string(value) + " refused: the highest is " + std::to_string(MaxLevel));
        return false;
    }
    return _level.SetValue(value);
}

void GameData::SetKeysAmount(int keys) { _keysAmount.SetValue(std::clamp(keys, 0, KeysLimit)); }

}  // namespace df
