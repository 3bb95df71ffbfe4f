/*
 * Passes a component's requests on to its game object and scene, which handle routines and
 * enabled-state changes. The back pointer is null until the component is attached, so the
 * transform, scene and time accessors, and the calls built on them, must not be used in a
 * constructor.
 */
#include "platform/scene/Component.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace df {

Component::~Component() = default;

void Component::ListenForContactHooks(uint8_t hooks) {
    _contactHooks = hooks & ContactHook::All;
    // The object's mask is rebuilt from its whole component list, since another component may
    // still need a bit dropped here.
    if (_gameObject) _gameObject->RecomputeContactHooks();
}

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }
Scene& Component::GetScene() const { return _gameObject->GetScene(); }
const Time& Component::GetTime() const { return _gameObject->GetScene().GetTime(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    GetScene().SetComponentEnabled(*this, enabled);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !DestroyRequested() && _gameObject->ActiveInHierarchy();
}

namespace {
Routine InvokeAfter(double seconds, std::function<void()> fn) {
    co_await Wait::Seconds(seconds);
    fn();
}
}  // namespace

RoutineId Component::Invoke(double seconds, std::function<void()> fn) {
    // The callback is passed by value so the coroutine frame owns it across the wait.
    return StartRoutine(InvokeAfter(seconds, std::move(fn)));
}

RoutineId Component::StartRoutine(Routine routine) { return GetScene().AddRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { GetScene().StopRoutine(id.value); }
void Component::StopAllRoutines() { GetScene().StopRoutinesOf(this); }
bool Component::IsRoutineRunning(RoutineId id) const { return GetScene().IsRoutineRunning(id.value); }

const std::string& Component::TypeName() const {
    static const std::string empty;
    const ComponentType* t = ComponentRegistry::FindByType(typeid(*this));
    return t ? t->name : empty;
}

}  // namespace df
