/*
 * Turns the four stored numbers of a car into live state: points fill an unlock bar while the car
 * is LOCKED and an upgrade bar afterwards. Both targets are computed through GameLogicUtil and
 * held in memory only, so a level change has to refresh the upgrade target. The state is held
 * twice, in _state and in _stateSave, and SetState writes both.
 */
#include "progress/CarData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "progress/EconomyMath.h"
#include "progress/GameLogicUtil.h"

namespace df {
namespace {
// Old progress times the migration ratio, at most the 32-bit limit (logged when it saturates).
int TimesSaturated(const KeystoreNonNegativeIntValue& value, int factor) {
    // A negative stored value counts as 0, and the product is formed in 64 bits so that the
    // comparison below sees the true result: 300,000,000 times 10 is 3,000,000,000, which becomes
    // 2,147,483,647.
    int64_t product = int64_t{std::max(value.GetValue(), 0)} * factor;
    if (product <= std::numeric_limits<int>::max()) return static_cast<int>(product);
    Log::Error("Stored car progress " + std::to_string(value.GetValue()) + " | Key: " + value.Key() +
               " is too large to migrate; it reads as " + std::to_string(std::numeric_limits<int>::max()));
    return std::numeric_limits<int>::max();
}

CarDataState StateFromInt(int value) {
    // A state number this build does not know reads as locked.
    return value >= 0 && value <= 3 ? static_cast<CarDataState>(value) : CarDataState::LOCKED;
}
}  // namespace

CarData::CarData(int id, std::string name, int savedDataVersion, int dataVersion)
    : Id(id),
      Name(std::move(name)),
      _level(FormKey(id, KeyLevel), 0),
      _levelProgress(FormKey(id, KeyLevelProgress), 0),
      _unlockProgress(FormKey(id, KeyUnlockProgress), 0),
      _stateSave(FormKey(id, KeyState), 0) {
    _state = StateFromInt(_stateSave.GetValue());
    // Only progress from version 0 is scaled, so 12 stored points become 120. This has to come
    // before CheckUnlocked below, which compares the points with the target.
    if (savedDataVersion == 0 && dataVersion != 0) {
        for (KeystoreNonNegativeIntValue* progress : {&_levelProgress, &_unlockProgress})
            progress->SetValue(TimesSaturated(*progress, CarProgressPointsRatio));
    }
    if (_level.GetValue() < 0 || _level.GetValue() > MaxLevel) {
        int level = std::clamp(_level.GetValue(), 0, MaxLevel);
        Log::Error("Stored car level " + std::to_string(_level.GetValue()) + " | Key: " + _level.Key() +
                   " is outside 0.." + std::to_string(MaxLevel) + "; it reads as " + std::to_string(level));
        _level.SetValue(level);
    }
    RefreshTargetProgress(GetLevel());
    _unlockProgressTarget = GameLogicUtil::EvalCarUnlockProgressTarget(Id);
    // Only a LOCKED car is checked, because a PLAYABLE one can still have full unlock progress and
    // would be put back to UNLOCKED.
    if (_state == CarDataState::LOCKED) CheckUnlocked();
}

void CarData::SetLevel(int value) {
    if (value > MaxLevel) {
        Log::Error("Car " + std::to_string(Id) + " is at its highest level " + std::to_string(MaxLevel) +
                   "; level " + std::to_string(value) + " refused");
        value = MaxLevel;
    }
    RefreshTargetProgress(value);
    _level.SetValue(value);
}

void CarData::SetUnlockProgress(int value) {
    _unlockProgress.SetValue(value);
    CheckUnlocked();
}

float CarData::GetUnlockProgressRatio() const {
    return static_cast<float>(GetUnlockProgress()) / static_cast<float>(_unlockProgressTarget);
}

float CarData::GetLevelProgressRatio() const {
    return static_cast<float>(GetLevelProgress()) / static_cast<float>(_levelProgressTarget);
}

float CarData::GetCurrentProgressRatio() const {
    return _state == CarDataState::LOCKED ? GetUnlockProgressRatio() : GetLevelProgressRatio();
}

void CarData::SetState(CarDataState newState) {
    _state = newState;
    _stateSave.SetValue(static_cast<int>(newState));
}

void CarData::AddProgress(int progressPoints) {
    // Sums saturate at the int's end; a target is at most that, so a full bar still completes.
    if (_state == CarDataState::LOCKED) {
        // Unlock progress is neither reset nor capped at the target, and the return keeps these
        // points out of the upgrade bar.
        _unlockProgress.SetValue(EconomyMath::SaturateToInt(EconomyMath::Add(GetUnlockProgress(), progressPoints)));
        CheckUnlocked();
        return;
    }
    _levelProgress.SetValue(EconomyMath::SaturateToInt(EconomyMath::Add(GetLevelProgress(), progressPoints)));
    if (GetLevelProgress() >= _levelProgressTarget) {
        // With 90 of 100 points, adding 30 gives 120, so progress goes to 0, the level rises once
        // and 20 points are dropped. At MaxLevel the bar still empties but the level stays, which
        // also avoids SetLevel's error line.
        _levelProgress.SetValue(0);
        if (GetLevel() < MaxLevel) SetLevel(GetLevel() + 1);
    }
}

void CarData::CheckUnlocked() {
    if (GetUnlockProgress() >= _unlockProgressTarget) SetState(CarDataState::UNLOCKED);
}

void CarData::RefreshTargetProgress(int level) { _levelProgressTarget = GameLogicUtil::EvalCarLevelProgressTarget(Id, level); }

}  // namespace df
