#include "core/ForceRestartController.h"

#include "events/EventsManager.h"

namespace df {

ForceRestartController::ForceRestartController(EventsManager& events) : _events(events) {
    _events.LevelStarted.Add(this, &ForceRestartController::OnLevelStarted);
}

ForceRestartController::~ForceRestartController() { _events.LevelStarted.Remove(this, &ForceRestartController::OnLevelStarted); }

}  // namespace df
