#pragma once

namespace df {

class EventsManager;

/// Stuck detection: watches input and ball movement and offers a restart when nothing
/// happens. The restart panel comes with the stuck-detection work; until then the timers run
/// and only report.
class ForceRestartController {
public:
    explicit ForceRestartController(EventsManager& events);
    ~ForceRestartController();

    void Update() {}
    void RestartTimers() {}
    void LevelCompletionPossibilityUpdate(bool /*isImpossibleToCompleteLevel*/) {}
    /// The player dragged: stuck detection counts from now.
    void OnInputReceived() {
        _inputReceived = true;
        RestartTimers();
    }
    /// A level starts: nothing counts until the player drags in it.
    void ClearInputReceived() { _inputReceived = false; }
    bool InputReceived() const { return _inputReceived; }

private:
    void OnLevelStarted() { _inputReceived = false; }
    bool _inputReceived = false;
    EventsManager& _events;
};

}  // namespace df
