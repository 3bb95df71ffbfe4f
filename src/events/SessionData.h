#pragma once

namespace df {

class CarData;

/// The transient record of the level being played; the screens read it.
struct SessionData {
    int Level = 0;
    bool IsBonusLevel = false;
    bool ReceivedBallReward = false;
    bool KeyProducedOnLevel = false;
    bool ChestProducedOnLevel = false;
    int LevelGemsReward = 0;
    int StarsForLevel = 0;
    CarData* TargetCar = nullptr;
    bool ShowNewCarAnimation = false;
    bool CarUnlocking = false;
    int CarLevel = 0;
    float CarPrevLevelProgress = 0.0f;
    float CarLevelProgress = 0.0f;
    float NextCarGemsIncreaseRate = 0.0f;
    bool LevelRestarted = false;
    bool LevelRestartedFromWinScreen = false;
    bool ForceShowMenu = false;
};

}  // namespace df
