#pragma once

#include "platform/core/Event.h"
#include "progress/CommonLevelData.h"

namespace df {

class GameData;

/// The balances as shown: a copy of the gem count and of the city construction level that
/// reward animations step towards the real values, and Sync() snaps back to them. The display
/// construction level persists under "VisualDataConstructionLevel" + "Level"/"LevelProgress",
/// with the targets of the city's real record.
class GameVisualData : public CommonLevelData::ITargetProgressEvaluator {
public:
    /// sourceConstructionLevel: the city's real construction record (may be null until the
    /// city state exists; the display record then only follows the gems). Both must outlive this.
    GameVisualData(GameData& sourceData, CommonLevelData* sourceConstructionLevel);

    /// Raised with the displayed gem count when it changes.
    Event<int> OnGemCountChanged;

    void Sync();
    int GetGemCount() const { return _gemCount; }
    void ChangeGemCount(int changeAmount);
    void SetGemCount(int value);
    void AddConstructionPoints(int amount) { _constructionLevel.AddProgress(amount); }
    CommonLevelData& GetConstructionLevel() { return _constructionLevel; }

    int EvaluateTargetProgress(int level) override;

private:
    GameData& _sourceData;
    CommonLevelData* _sourceConstructionLevel;
    int _gemCount = 0;
    CommonLevelData _constructionLevel;
};

}  // namespace df
