/*
 * Holds a displayed gem count and construction level that can run apart from the real ones. Sync()
 * copies the source values over, while the other gem methods move only the display and raise
 * OnGemCountChanged when the number differs.
 */
#include "progress/GameVisualData.h"

#include "progress/GameData.h"

namespace df {

GameVisualData::GameVisualData(GameData& sourceData, CommonLevelData* sourceConstructionLevel)
    : _sourceData(sourceData),
      _sourceConstructionLevel(sourceConstructionLevel),
      _constructionLevel("VisualDataConstructionLevel", 0, this, -1) {
    // _gemCount starts at 0, so a source with no gems raises no event here.
    Sync();
}

void GameVisualData::Sync() {
    if (_sourceData.GetGemCount() != _gemCount) {
        _gemCount = _sourceData.GetGemCount();
        OnGemCountChanged.Invoke(_gemCount);
    }
    if (_sourceConstructionLevel)
        _constructionLevel.SetValuesHard(_sourceConstructionLevel->GetLevel(), _sourceConstructionLevel->GetProgress());
}

void GameVisualData::ChangeGemCount(int changeAmount) {
    if (changeAmount == 0) return;
    _gemCount += changeAmount;
    OnGemCountChanged.Invoke(_gemCount);
}

void GameVisualData::SetGemCount(int value) {
    if (value == _gemCount) return;
    _gemCount = value;
    OnGemCountChanged.Invoke(_gemCount);
}

// Targets are read from the source record, or 0 without one.
int GameVisualData::EvaluateTargetProgress(int level) {
    return _sourceConstructionLevel ? _sourceConstructionLevel->GetTargetProgressForLevel(level) : 0;
}

}  // namespace df
