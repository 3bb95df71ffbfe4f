#pragma once

#include "city/CityConfig.h"
#include "city/DictionaryData.h"
#include "city/LevelProgressEvaluator.h"
#include "progress/CommonLevelData.h"

namespace df {

/// One decoration of an area and its stored level, under the key prefix
/// "CityAreaDecoration<area>_<decoration>" ("Level", "LevelProgress").
class CityAreaDecorationData {
public:
    CityAreaDecorationData(int areaId, const CityDecorationConfig& config);
    CityAreaDecorationData(const CityAreaDecorationData&) = delete;
    CityAreaDecorationData& operator=(const CityAreaDecorationData&) = delete;

    const int areaId;
    const int id;
    const int maxLevel;  // the number of configured levels

    int GetLevel() const { return _level.GetLevel(); }
    int GetCurrentLevel() const { return _level.GetLevel(); }
    bool HasLevels() const { return GetLevel() > 0; }
    bool IsMaxLevel() const { return _level.IsMaxLevel(); }
    const CityDecorationConfig& GetConfig() const { return _config; }
    const CityDecorationLevelConfig* GetNextLevelConfig() const { return _nextLevelConfig; }

    /// The lock of the next level (none without one); at the maximum level an error, and none.
    const CitySlotItemLockInfo* GetLockInfoForNextUpgrade() const;
    bool IsLocked() const { return _locked; }
    void SetLocked(bool locked) { _locked = locked; }

    /// One level up (at the maximum the level stays).
    void AddLevel();
    /// The next level's points; at the maximum an error, and 1.
    int GetConstructionPointsForNextUpgrade() const;
    /// The points of the level the decoration has; 0 (and an error) at level 0.
    int GetConstructionPointsForPrevUpgrade() const;

private:
    void RefreshNextLevelConfig();

    ConstantLevelProgressEvaluator _evaluator{1};
    CommonLevelData _level;
    bool _locked = true;  // until the lock refresher has judged it
    const CityDecorationConfig& _config;
    const CityDecorationLevelConfig* _nextLevelConfig = nullptr;
};

class CityAreaDecorationsData : public DictionaryData<CityAreaDecorationData> {
protected:
    int32_t GetItemId(const CityAreaDecorationData& item) const override { return item.id; }
};

}  // namespace df
