/*
 * Decides when a level counts as stuck and which way out to show. Level events switch the
 * detection on and off, drags arm it, and Update feeds frame time to the timers. A timer that runs
 * out, or the back key, ends in OnTimeUp, which shows the offer and then resets, so the timers
 * stay still until the next drag.
 */
#include "core/ForceRestartController.h"

#include "core/GameScreens.h"
#include "events/EventsManager.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "services/AnalyticsManager.h"

namespace df {

ForceRestartController::ForceRestartController(Scene& scene, EventsManager& events, AnalyticsManager& analytics,
                                               Durations durations)
    : _scene(scene),
      _events(events),
      _analytics(analytics),
      _impossibilityTimer(durations.impossible, [this] { OnTimeUp(); }, true),
      _userInputTimer(durations.input, [this] { OnTimeUp(); }, true),
      _ballsIdleTimer(durations.ballsIdle, [this] { OnTimeUp(); }, true) {
    _events.LevelStarted.Add(this, &ForceRestartController::OnLevelStarted);
    _events.AwaitingResultScreen.Add(this, &ForceRestartController::OnAwaitingResultScreen);
    _events.FirstBallCollected.Add(this, &ForceRestartController::OnFirstBallCollected);
}

// The events hold pointers to this controller, so every subscription made in the constructor is
// undone here; the hub must outlive the controller.
ForceRestartController::~ForceRestartController() {
    _events.LevelStarted.Remove(this, &ForceRestartController::OnLevelStarted);
    _events.AwaitingResultScreen.Remove(this, &ForceRestartController::OnAwaitingResultScreen);
    _events.FirstBallCollected.Remove(this, &ForceRestartController::OnFirstBallCollected);
}

GameScreens* ForceRestartController::Screens() const { return _scene.FindService<GameScreens>(); }

void ForceRestartController::OnLevelStarted() {
    _firstBallCollected = false;
    _active = true;
    Reset();
}

void ForceRestartController::OnAwaitingResultScreen() {
    _active = false;
    Reset();
}

void ForceRestartController::Reset() {
    _inputReceived = false;
    RestartTimers();
    _impossibilityTimer.Start();
}

void ForceRestartController::RestartTimers() {
    _userInputTimer.Start();
    _ballsIdleTimer.Start();
}

void ForceRestartController::Update() {
    // The back key during play opens the way out at once; over the main menu it belongs to it.
    GameScreens* screens = Screens();
    if (_scene.GetSystem<InputSystem>().BackPressed() && !(screens && screens->IsMainMenuShowing())) {
        OnTimeUp();
        return;
    }
    // With the default 5 seconds, a player who drags once and then leaves everything at rest gets
    // the offer 5 seconds later; one who never drags is left alone.
    if (!_active || !_inputReceived) return;
    float dt = _scene.GetTime().DeltaTime();
    _userInputTimer.Update(dt);
    _ballsIdleTimer.Update(dt);
    // Counts only while no ball is in. After the first ball, LevelCompletionPossibilityUpdate
    // shows the complete button directly.
    if (!_disableImpossibilityTimerRepeated && _levelImpossible && !_firstBallCollected) _impossibilityTimer.Update(dt);
}

void ForceRestartController::LevelCompletionPossibilityUpdate(bool isImpossibleToCompleteLevel) {
    _levelImpossible = isImpossibleToCompleteLevel;
    if (!isImpossibleToCompleteLevel) {
        // A level that can be won again rewinds the timer and lifts the block set by OnTimeUp, so
        // a later impossible spell counts from zero.
        _impossibilityTimer.Start();
        _disableImpossibilityTimerRepeated = false;
    } else if (_firstBallCollected) {
        if (GameScreens* screens = Screens()) screens->ShowForceCompleteLevelButton();
    }
}

void ForceRestartController::OnTimeUp() {
    _analytics.LogShowRestartWindow(AnalyticsManager::RestartWindowReason::IDLE_TIMEOUT);
    if (GameScreens* screens = Screens()) {
        if (_firstBallCollected) screens->ShowForceCompleteLevelButton();
        else if (!screens->IsForceRestartPanelShowing()) screens->ShowForceRestartPanel();
    }
    // Without this a level that stays impossible would bring the offer back after each short
    // impossibility delay. The other two timers keep working.
    _disableImpossibilityTimerRepeated = true;
    Reset();
}

}  // namespace df
