#pragma once

#include <string>

#include "persistence/KeystoreValues.h"

namespace df {

enum class CarDataState { LOCKED = 0, UNLOCKED = 1, NOT_RECEIVED = 2, PLAYABLE = 3 };

/// One collectable car (truck): unlock progress, upgrade level and state, kept under
/// "Car" + id + "Level" / "LevelProgress" / "UnlockProgress" / "State".
class CarData {
public:
    static constexpr const char* KeyPrefix = "Car";
    static constexpr const char* KeyLevel = "Level";
    static constexpr const char* KeyLevelProgress = "LevelProgress";
    static constexpr const char* KeyUnlockProgress = "UnlockProgress";
    static constexpr const char* KeyState = "State";
    /// Progress points were stored ten times smaller before the first data version.
    static constexpr int CarProgressPointsRatio = 10;
    /// Highest level a car reaches; a stored level outside 0..MaxLevel reads as the nearest end
    /// (with an error line).
    static constexpr int MaxLevel = 10000;

    CarData(int id, std::string name, int savedDataVersion, int dataVersion);
    CarData(const CarData&) = delete;
    CarData& operator=(const CarData&) = delete;

    const int Id;
    const std::string Name;

    int GetLevel() const { return _level.GetValue(); }
    /// Recomputes the upgrade target for the new level, then stores the level.
    void SetLevel(int value);
    int GetLevelProgress() const { return _levelProgress.GetValue(); }
    void SetLevelProgress(int value) { _levelProgress.SetValue(value); }
    int GetUnlockProgress() const { return _unlockProgress.GetValue(); }
    /// Stores, then checks whether the car is now unlocked.
    void SetUnlockProgress(int value);
    int GetLevelProgressTarget() const { return _levelProgressTarget; }
    int GetUnlockProgressTarget() const { return _unlockProgressTarget; }
    float GetUnlockProgressRatio() const;
    float GetLevelProgressRatio() const;
    /// The unlock ratio while LOCKED, the level ratio in every other state.
    float GetCurrentProgressRatio() const;
    CarDataState GetState() const { return _state; }
    void SetState(CarDataState newState);

    /// LOCKED: towards unlocking. Otherwise towards the next upgrade; reaching the target
    /// raises the level by one and drops the excess.
    void AddProgress(int progressPoints);
    /// Unlock progress at the target makes the car UNLOCKED, whatever it was.
    void CheckUnlocked();
    void RefreshTargetProgress(int level);

private:
    static std::string FormKey(int id, const char* suffix) { return KeyPrefix + std::to_string(id) + suffix; }

    KeystoreNonNegativeIntValue _level;
    KeystoreNonNegativeIntValue _levelProgress;
    KeystoreNonNegativeIntValue _unlockProgress;
    KeystoreNonNegativeIntValue _stateSave;
    CarDataState _state = CarDataState::LOCKED;
    int _unlockProgressTarget = 0;
    int _levelProgressTarget = 0;
};

}  // namespace df
