#pragma once

#include "progress/SimpleTimer.h"

namespace df {

class AnalyticsManager;
class EventsManager;
class GameScreens;
class Scene;

/// Stuck detection: once the player has dragged in a level, a spell with no drag and every
/// ball at rest (or a level that can no longer be won) offers a way out: the restart panel
/// while no ball is in the truck, the HUD's complete button once one is.
class ForceRestartController {
public:
    /// Durations in seconds; the game reads them from the remote configuration once.
    struct Durations {
        float input = 5.0f;
        float ballsIdle = 5.0f;
        float impossible = 0.1f;
    };

    ForceRestartController(Scene& scene, EventsManager& events, AnalyticsManager& analytics, Durations durations);
    ~ForceRestartController();
    ForceRestartController(const ForceRestartController&) = delete;
    ForceRestartController& operator=(const ForceRestartController&) = delete;

    /// Every playing frame, before the manager's other checks.
    void Update();
    /// Restarts the input and balls-idle timers: on every drag and every frame a ball moves.
    void RestartTimers();
    void LevelCompletionPossibilityUpdate(bool isImpossibleToCompleteLevel);
    void OnTimeUp();
    void Reset();

    /// The player dragged: stuck detection counts from now.
    void OnInputReceived() {
        _inputReceived = true;
        RestartTimers();
    }
    /// A level starts: nothing counts until the player drags in it.
    void ClearInputReceived() { _inputReceived = false; }
    bool InputReceived() const { return _inputReceived; }
    bool Active() const { return _active; }
    bool FirstBallCollected() const { return _firstBallCollected; }
    bool LevelImpossible() const { return _levelImpossible; }

private:
    GameScreens* Screens() const;
    void OnLevelStarted();
    void OnAwaitingResultScreen();
    void OnFirstBallCollected() { _firstBallCollected = true; }

    Scene& _scene;
    EventsManager& _events;
    AnalyticsManager& _analytics;
    bool _active = false;
    bool _inputReceived = false;
    bool _disableImpossibilityTimerRepeated = false;
    bool _levelImpossible = false;
    bool _firstBallCollected = false;
    SimpleTimer _impossibilityTimer;
    SimpleTimer _userInputTimer;
    SimpleTimer _ballsIdleTimer;
};

}  // namespace df
