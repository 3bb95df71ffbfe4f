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
    bool _inputReceived = false;

private:
    void OnLevelStarted() { _inputReceived = false; }
    EventsManager& _events;
};

}  // namespace df
