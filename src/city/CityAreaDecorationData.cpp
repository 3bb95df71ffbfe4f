/*
 * Keeps a decoration's stored level in step with a pointer to the configuration of the level after
 * it. The constructor repairs negative saved values before first setting the pointer, and AddLevel
 * sets it again after each change. The queries about the next upgrade read that pointer, while the
 * one about the previous upgrade indexes the levels directly.
 */
#include "city/CityAreaDecorationData.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace df {

CityAreaDecorationData::CityAreaDecorationData(int area, const CityDecorationConfig& config)
    : areaId(area),
      id(config.Id),
      maxLevel(static_cast<int>(config.Levels.size())),
      _level("CityAreaDecoration" + std::to_string(area) + "_" + std::to_string(config.Id), 0, &_evaluator, maxLevel),
      _config(config) {
    if (_level.GetLevel() < 0 || _level.GetProgress() < 0) {
        Log::Error("City decoration " + std::to_string(id) + " level " + std::to_string(_level.GetLevel()) +
                   " in the save is not valid; it reads as 0");
        // A saved level of -2 becomes 0, while a level of 3 with negative progress stays 3 and
        // loses only the progress.
        _level.SetValuesHard(std::max(0, _level.GetLevel()), 0);
    }
    RefreshNextLevelConfig();
}

const CitySlotItemLockInfo* CityAreaDecorationData::GetLockInfoForNextUpgrade() const {
    if (IsMaxLevel()) {
        Log::Error("Invalid call. Already on max level");
        return nullptr;
    }
    return _nextLevelConfig && _nextLevelConfig->LockInfo ? &*_nextLevelConfig->LockInfo : nullptr;
}

void CityAreaDecorationData::AddLevel() {
    // The evaluator is built with a constant 1, so one point of progress is one level.
    _level.AddProgress(1);
    RefreshNextLevelConfig();
}

int CityAreaDecorationData::GetConstructionPointsForNextUpgrade() const {
    if (IsMaxLevel() || !_nextLevelConfig) {
        Log::Error("Invalid call. Already on max level");
        return 1;
    }
    return _nextLevelConfig->ConstructionPoints;
}

int CityAreaDecorationData::GetConstructionPointsForPrevUpgrade() const {
    int level = GetLevel();
    // The upper test keeps the index in range when the save holds more levels than are configured.
    if (level <= 0 || level > maxLevel) {
        Log::Error("Level is out of bounds: " + std::to_string(level));
        return 0;
    }
    return _config.Levels[static_cast<size_t>(level - 1)].ConstructionPoints;
}

void CityAreaDecorationData::RefreshNextLevelConfig() {
    int level = GetLevel();
    // Entry n - 1 describes level n, so the current level is the index of the next one: at level
    // 2, Levels[2] describes level 3.
    _nextLevelConfig =
        IsMaxLevel() || level < 0 || level >= maxLevel ? nullptr : &_config.Levels[static_cast<size_t>(level)];
}

}  // namespace df
