#pragma once

#include "events/BaseEventsManager.h"

namespace df {

namespace Data {
class BallEffectData;
}

/// The game scene's events hub: level flow, input and collection news.
class EventsManager : public BaseEventsManager {
public:
    /// A drag was reported; the flag tells whether it touched diggable ground.
    Event<bool> GameInput;
    Event<> LevelStarted;
    Event<> LevelCompleted;
    Event<> AwaitingResultScreen;
    Event<> MinimumBallsCollected;
    Event<> FirstBallCollected;
    Event<Data::BallEffectData&> BallEffectUnlocked;

    void OnGameInput(bool inputHitGround) { GameInput.Invoke(inputHitGround); }
    void OnLevelStarted() { LevelStarted.Invoke(); }
    void OnLevelCompleted() { LevelCompleted.Invoke(); }
    void OnAwaitingResultScreen() { AwaitingResultScreen.Invoke(); }
    void OnMinimumBallsCollected() { MinimumBallsCollected.Invoke(); }
    void OnFirstBallCollected() { FirstBallCollected.Invoke(); }
    void OnBallEffectUnlocked(Data::BallEffectData& unlockedEffect) { BallEffectUnlocked.Invoke(unlockedEffect); }
};

}  // namespace df
