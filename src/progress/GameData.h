#pragma once

#include <memory>

#include "persistence/KeystoreValues.h"
#include "progress/BallEffectsData.h"
#include "progress/BallsData.h"
#include "progress/CarsData.h"
#include "progress/SubscriptionLocalData.h"

namespace df {

/// The player's persistent progress. Every field is a persistent wrapper, so every change is
/// in the save the moment it is made. Each scene builds its own copy from the same store: the
/// level scene with balls, effects and cars, the city scene without.
class GameData {
public:
    static constexpr int KeysLimit = 3;
    /// Highest level counter: far beyond any catalogue, and far enough below the 32-bit limit
    /// that the next level, a bonus position or a reward counted from it cannot overflow.
    static constexpr int MaxLevel = 10'000'000;
    static constexpr const char* KeyInitialGemsReceived = "InitialGemsReceieved";
    static constexpr const char* KeyNoAdsPurchased = "NoAdsPurchased";

    /// ballLooks: the skins' pictures and meshes (the scene's ball styles), for the ball data.
    explicit GameData(bool loadBallsAndCarsData, const std::vector<Data::BallLook>& ballLooks = {});
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    int GetGemCount() const { return _gemCount.GetValue(); }
    bool SetGemCount(int value) { return _gemCount.SetValue(value); }
    /// Refused as a whole (false, balance unchanged) when the balance would go below 0.
    bool ChangeGemCount(int changeAmount) { return _gemCount.AddValue(changeAmount); }

    /// The 0-based number of the level to play.
    int GetLevel() const { return _level.GetValue(); }
    /// Above MaxLevel is refused with an error line.
    bool SetLevel(int value);
    bool ChangeLevel(int changeAmount) { return _level.AddValue(changeAmount); }
    /// The stored level counter without building a GameData (negative reads as 0).
    static int GetLevelStatic();

    int GetKeysAmount() const { return _keysAmount.GetValue(); }
    /// Clamped to 0..KeysLimit.
    void SetKeysAmount(int keys);
    void ChangeKeysAmount(int amount) { SetKeysAmount(GetKeysAmount() + amount); }
    bool HasAllKeys() const { return GetKeysAmount() == KeysLimit; }

    bool GetHasRated() const { return _hasRated.GetValue(); }
    void SetHasRated(bool value) { _hasRated.SetValue(value); }

    int GetLuckyRewardsOpened() const { return _luckyRewardsOpened.GetValue(); }
    void IncrementLuckyRewardsOpened() { _luckyRewardsOpened.AddValue(1); }

    bool SoundOn() const { return _soundOn.GetValue(); }
    bool VibrationOn() const { return _vibrationOn.GetValue(); }
    void ToggleSoundOn() { _soundOn.SetValue(!_soundOn.GetValue()); }
    void ToggleVibrationOn() { _vibrationOn.SetValue(!_vibrationOn.GetValue()); }

    bool HasLuckyBox() const { return _hasLuckyBox.GetValue(); }
    void SetHasLuckyBox(bool hasLuckyBox) { _hasLuckyBox.SetValue(hasLuckyBox); }

    bool HasLevelStars(int level) const { return _levelStars.HasValue(level); }
    /// 0 when the level has no stars stored.
    int GetLevelStars(int level) const { return _levelStars.GetValue(level); }
    void SetLevelStars(int level, int stars) { _levelStars.SetValue(level, stars); }

    bool HasSandCityTeaserShown() const { return _sandCityTeaserShown.GetValue(); }
    void SetSandCityTeaserShown() { _sandCityTeaserShown.SetValue(true); }

    bool IsNoAdsPurchased() const { return _noAdsPurchased->GetValue(); }
    void SetNoAdsPurchased() { _noAdsPurchased->SetValue(true); }

    /// Null in the city scene's copy (built without balls and cars).
    CarsData* GetCarsData() { return _carsData.get(); }
    Data::BallsData* GetBallsData() { return _ballsData.get(); }
    Data::BallEffectsData* GetBallEffectsData() { return _ballEffectsData.get(); }
    SubscriptionLocalData& GetSubscriptionData() { return *_subscriptionLocalData; }

    // The change events of the underlying wrappers.
    Event<int>& OnGemCountChanged() { return _gemCount.OnChange; }
    Event<int>& OnLevelChanged() { return _level.OnChange; }
    Event<int>& OnKeysAmountChanged() { return _keysAmount.OnChange; }
    Event<bool>& OnLuckyBoxChanged() { return _hasLuckyBox.OnChange; }

private:
    KeystoreNonNegativeIntValue _gemCount;
    KeystoreNonNegativeIntValue _level;
    KeystoreBoolValue _hasRated;
    KeystoreNonNegativeIntValue _keysAmount;
    KeystoreNonNegativeIntValue _luckyRewardsOpened;
    KeystoreBoolValue _soundOn;
    KeystoreBoolValue _vibrationOn;
    KeystoreBoolValue _hasLuckyBox;
    KeystoreBoolValue _sandCityTeaserShown;
    KeystoreIntIntDictionary _levelStars;
    std::unique_ptr<KeystoreBoolValue> _noAdsPurchased;
    std::unique_ptr<SubscriptionLocalData> _subscriptionLocalData;
    std::unique_ptr<Data::BallsData> _ballsData;
    std::unique_ptr<Data::BallEffectsData> _ballEffectsData;
    std::unique_ptr<CarsData> _carsData;
};

}  // namespace df
