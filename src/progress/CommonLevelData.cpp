/*
 * Keeps a stored level and its progress in step with a target that is computed, not stored. Added
 * points go through CheckLevelReached, which turns them into levels until the rest is below the
 * target or the level cannot rise, while SetValuesHard leaves any surplus for the next
 * AddProgress.
 */
#include "progress/CommonLevelData.h"

#include <limits>

namespace df {

CommonLevelData::CommonLevelData(const std::string& prefsKeyPrefix, int defaultLevel,
                                 ITargetProgressEvaluator* targetProgressEvaluator, int maxLevel)
    : _level(prefsKeyPrefix + "Level", defaultLevel),
      _levelProgress(prefsKeyPrefix + "LevelProgress", 0),
      _maxLevel(maxLevel),
      _targetProgressEvaluator(targetProgressEvaluator) {
    if (_maxLevel > 0 && GetLevel() > _maxLevel) _level.SetValue(_maxLevel);
    RefreshTarget();
    CheckLevelReached();
}

int CommonLevelData::GetTargetProgressForLevel(int level) const {
    return _targetProgressEvaluator ? _targetProgressEvaluator->EvaluateTargetProgress(level) : 0;
}

void CommonLevelData::AddProgress(int progress) {
    _levelProgress.AddValue(progress);
    CheckLevelReached();
}

void CommonLevelData::SetValuesHard(int level, int progress) {
    _level.SetValue(level);
    _levelProgress.SetValue(progress);
    RefreshTarget();
}

void CommonLevelData::CheckLevelReached() {
    // A target of 0 or less cannot be left (it would loop for ever).
    while (_targetProgress > 0 && GetProgress() >= _targetProgress) {
        // At the maximum the progress is kept, so it can stand above the target.
        if (HasMaxLevel() && GetLevel() >= _maxLevel) {
            _level.SetValue(_maxLevel);
            return;
        }
        if (GetLevel() == std::numeric_limits<int>::max()) return;  // a stored counter at the limit stays there
        _level.SetValue(GetLevel() + 1);
        // RefreshTarget replaces the target just passed, so it is saved first: 130 points against
        // targets of 50, 60 and 70 leave 80, then 20, two levels up.
        int oldTarget = _targetProgress;
        RefreshTarget();
        _levelProgress.SetValue(GetProgress() - oldTarget);
    }
}

}  // namespace df
