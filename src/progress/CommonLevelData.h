#pragma once

#include <string>

#include "persistence/KeystoreValues.h"

namespace df {

/// A persisted level with progress towards the next one (city construction and decorations,
/// and the display copy of the construction level). Surplus progress carries into the next
/// level, and one large addition can raise several levels.
class CommonLevelData {
public:
    /// Gives the progress needed to leave a level.
    class ITargetProgressEvaluator {
    public:
        virtual ~ITargetProgressEvaluator() = default;
        virtual int EvaluateTargetProgress(int level) = 0;
    };

    /// Keys: prefsKeyPrefix + "Level" and prefsKeyPrefix + "LevelProgress". maxLevel 0 or less:
    /// no maximum. The evaluator must outlive this object.
    CommonLevelData(const std::string& prefsKeyPrefix, int defaultLevel, ITargetProgressEvaluator* targetProgressEvaluator,
                    int maxLevel);

    void AddProgress(int progress);
    /// Stores level and progress as given (no level-up processing).
    void SetValuesHard(int level, int progress);
    int GetLevel() const { return _level.GetValue(); }
    int GetProgress() const { return _levelProgress.GetValue(); }
    int GetTargetProgress() const { return _targetProgress; }
    int GetTargetProgressForLevel(int level) const;
    int GetMaxLevel() const { return _maxLevel; }
    bool HasMaxLevel() const { return _maxLevel > 0; }
    bool IsMaxLevel() const { return HasMaxLevel() && GetLevel() == _maxLevel; }

    Event<int>& OnLevelChanged() { return _level.OnChange; }
    Event<int>& OnProgressChanged() { return _levelProgress.OnChange; }

private:
    void RefreshTarget() { _targetProgress = GetTargetProgressForLevel(GetLevel()); }
    void CheckLevelReached();

    KeystoreNonNegativeIntValue _level;
    KeystoreNonNegativeIntValue _levelProgress;
    int _maxLevel;
    int _targetProgress = 0;
    ITargetProgressEvaluator* _targetProgressEvaluator;
};

}  // namespace df
