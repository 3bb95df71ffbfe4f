/*
 * Runs one scene's life: it creates objects, wakes and starts their components, advances time,
 * steps routines and destroys what was asked to go. Frame drives the order, and most other methods
 * feed lists that it drains: activation queues Start hooks, destroy requests queue targets,
 * AddRoutine queues coroutine frames. Hooks may change those lists while they are being walked, so
 * removal happens in two stages, first flags and MarkDead, then freeing. _iterating and
 * _runningRoutine tell when a pass or a routine is still on the call stack, and freeing waits
 * until neither is.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>

#include "platform/core/Log.h"

namespace df {

// Only links the child into the parent's promise and resumes nothing itself; StepRoutine finds the
// link once the parent's resume returns. The handle is borrowed, since the awaited Routine still
// owns the frame.
void Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    // The nested routine runs at once, like the outer one did, up to its first wait.
    parent.promise().child = _h;
    // WaitSatisfied answers false for Child, so a parent is never resumed by its own wait, only by
    // StepRoutine when the child ends.
    parent.promise().wait = RoutineWait{RoutineWait::Kind::Child, 0.0, {}};
}

Scene::Scene(std::string name, uint64_t seed) : _name(std::move(name)), _random(seed) {}

// Replacing in place keeps at most one entry per type, which FindEntry relies on.
void Scene::PutService(ServiceEntry entry) {
    for (auto& e : _services)
        if (e.type == entry.type) {
            e = std::move(entry);
            return;
        }
    _services.push_back(std::move(entry));
}

std::string Scene::MissingServiceMessage(const char* mangledType) const {
    int status = 0;
    // The demangler returns a malloc'd buffer, hence the free below, or null on failure, when the
    // mangled name is used instead and free(nullptr) does nothing.
    char* readable = abi::__cxa_demangle(mangledType, nullptr, nullptr, &status);
    std::string type = (status == 0 && readable) ? readable : mangledType;
    std::free(readable);
    return "Scene \"" + _name + "\" has no " + type + " service (the scene was wired without it)";
}

Scene::~Scene() {
    // Set first so that StopRoutinesOf, called for each component below, only flags entries and
    // does not purge the list.
    _tearingDown = true;
    for (auto& r : _routines)
        if (r.handle) r.handle.destroy();
    _routines.clear();
    // Destroy every object so that OnDestroy runs, then the systems.
    for (GameObject* root : RootObjects()) DestroyObjectTree(*root);
    // Objects are freed while the systems still exist; the systems then go in reverse order of
    // creation.
    _deadComponents.clear();
    _deadObjects.clear();
    _objects.clear();
    while (!_systems.empty()) _systems.pop_back();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) { return NewObject(std::move(name), parent, true); }

// With live false the object gets neither its live flag nor its active state here; GoLive sets
// them once the whole tree is built.
GameObject* Scene::NewObject(std::string name, Transform* parent, bool live) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    _objects.push_back(std::move(obj));
    if (parent) {
        raw->_transform._parent = parent;
        parent->_children.push_back(&raw->_transform);
        raw->_transform.MarkDirty();
    }
    if (live) {
        raw->_live = true;
        GameObject* p = raw->ParentObject();
        raw->_activeInHierarchy = raw->_activeSelf && (!p || p->_activeInHierarchy);
        // A child added to a parent already due for destruction shares its fate, so it is flagged
        // like the rest of that tree.
        if (p && p->DestroyRequested()) raw->_destroyRequested = true;
    }
    return raw;
}

void Scene::GoLive(GameObject& root) {
    // Marks a freshly built tree live and runs creation hooks, parents before children.
    std::vector<GameObject*> order;
    // Depth first with an explicit stack. Children are pushed in reverse so they pop in their own
    // order: a root with children A (child A1) and B gives root, A, A1, B.
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        order.push_back(g);
        const auto& ch = g->_transform.Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
    }
    // Flags are set over the whole tree before any hook runs, so an Awake sees its children
    // already live. Parents come first because each active state is worked out from the parent's.
    for (GameObject* g : order) {
        g->_live = true;
        GameObject* p = g->ParentObject();
        g->_activeInHierarchy = g->_activeSelf && (!p || p->_activeInHierarchy);
    }
    for (GameObject* g : order) {
        // An earlier hook in this loop may have destroyed or deactivated this object, so its state
        // is checked again here and before each component.
        if (!g->Alive() || !g->_activeInHierarchy || g->DestroyRequested()) continue;
        // Walked by index because a hook may add components and move the vector's storage.
        for (size_t i = 0; i < g->_components.size(); ++i) {
            Component* c = g->_components[i].get();
            if (c->DestroyRequested() || !g->_activeInHierarchy) continue;
            ActivateComponent(*c);
        }
    }
}

void Scene::RegisterComponent(Component& c) {
    _components.push_back(&c);
    // Frame walks these shorter lists, so a type that does not override a hook costs nothing in
    // that pass.
    if (c._frameHooks & FrameHook::FixedUpdate) _fixedUpdaters.push_back(&c);
    if (c._frameHooks & FrameHook::Update) _updaters.push_back(&c);
    if (c._frameHooks & FrameHook::LateUpdate) _lateUpdaters.push_back(&c);
}

void Scene::ComponentAttached(Component& c) {
    // On an inactive object no hook runs yet; RefreshActive wakes the component when the object
    // becomes active.
    if (c._gameObject->_activeInHierarchy) ActivateComponent(c);
}

// Can be called repeatedly: Awake runs once, even for a disabled component, OnEnable once per
// enabling, and Start is queued as long as it has not run.
void Scene::ActivateComponent(Component& c) {
    if (c.DestroyRequested()) return;
    if (!c._awoken) {
        // Set before the call, so that an Awake which leads back here does not run a second time.
        c._awoken = true;
        c.Awake();
        // Awake may have destroyed the component or deactivated its object, and then OnEnable must
        // not follow.
        if (c.DestroyRequested() || !c._gameObject->_activeInHierarchy) return;
    }
    if (c._enabled && !c._enabledCalled) {
        c._enabledCalled = true;
        c.OnEnable();
        if (!c._started) _pendingStart.emplace_back(&c);
    }
}

void Scene::DeactivateComponent(Component& c) {
    // Pairs each OnDisable with an earlier OnEnable; a component that was never enabled gets
    // neither.
    if (c._enabledCalled) {
        c._enabledCalled = false;
        c.OnDisable();
    }
}

void Scene::SetComponentEnabled(Component& c, bool enabled) {
    // Stored even while the object is inactive, as ActivateComponent reads it later. Disabling a
    // component leaves its routines running, whereas deactivating its object stops them.
    c._enabled = enabled;
    GameObject& g = *c._gameObject;
    if (!g._live || !g._activeInHierarchy) return;
    if (enabled) ActivateComponent(c);
    else DeactivateComponent(c);
}

void Scene::RefreshActive(GameObject& obj, bool parentActive) {
    bool now = obj._activeSelf && parentActive;
    // The state of the children depends on this result, so an unchanged one ends the walk.
    // Switching on an object under an inactive parent gives true && false, still inactive, and no
    // hook runs.
    if (now == obj._activeInHierarchy) return;
    obj._activeInHierarchy = now;
    if (now) {
        for (size_t i = 0; i < obj._components.size(); ++i) {
            // A hook may have switched the object off again; the nested call has already done the
            // disabling.
            if (!obj._activeInHierarchy) break;
            ActivateComponent(*obj._components[i]);
        }
    } else {
        for (size_t i = 0; i < obj._components.size(); ++i) {
            DeactivateComponent(*obj._components[i]);
            StopRoutinesOf(obj._components[i].get());
        }
    }
    // A copy, since hooks may add or remove children. The current state is passed down, not `now`,
    // because a hook may have changed it.
    auto children = obj._transform.Children();
    for (Transform* ch : children) RefreshActive(ch->GetGameObject(), obj._activeInHierarchy);
}

void Scene::RunPendingStarts() {
    ++_iterating;
    // The size is read again each turn, so components activated by a Start get their own Start in
    // this same run.
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i].Get();
        // Skips destroyed components and duplicates, such as one enabled, disabled and enabled
        // again before its Start. One that is inactive now is dropped from the queue, and
        // ActivateComponent queues it again later.
        if (!c || c->_started || !c->IsActiveAndEnabled()) continue;
        c->_started = true;
        c->Start();
    }
    _pendingStart.clear();
    --_iterating;
}

void Scene::Frame(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    // Only game time is clamped and scaled. With a maximum of 0.1 and a scale of 0.5, a dt of 0.4
    // adds 0.4 to unscaled time and 0.05 to game time.
    float clamped = std::min(dt, _time._maximumDeltaTime);
    _time._unscaledDeltaTime = dt;
    _time._unscaledTime += dt;
    _time._deltaTime = clamped * _time._timeScale;
    _time._time += _time._deltaTime;
    ++_time._frameCount;

    // Must come before the passes below, which skip components that have not started.
    RunPendingStarts();

    _time._accumulator += _time._deltaTime;
    const double step = _time._fixedDeltaTime;
    // Whole steps are taken and the rest is carried over: a delta of 0.05 with a step of 0.02 runs
    // two steps and leaves 0.01. The 1e-9 lets a sum that rounding left just short of a step still
    // count.
    while (_time._accumulator + 1e-9 >= step) {
        _time._accumulator -= step;
        _time._inFixedStep = true;
        _time._fixedTime += step;
        ++_time._fixedStepCount;
        for (size_t i = 0; i < _systems.size(); ++i) _systems[i].system->BeforeFixedUpdate();
        ForEachLiveComponent(_fixedUpdaters, [](Component& c) { c.FixedUpdate(); });
        for (size_t i = 0; i < _systems.size(); ++i) _systems[i].system->FixedStep(static_cast<float>(step));
        StepRoutines(true);
        _time._inFixedStep = false;
        // Components created during this step are started before the next step or the update pass.
        RunPendingStarts();
    }

    for (size_t i = 0; i < _systems.size(); ++i) _systems[i].system->BeforeUpdate();
    ForEachLiveComponent(_updaters, [](Component& c) { c.Update(); });
    StepRoutines(false);
    ForEachLiveComponent(_lateUpdaters, [](Component& c) { c.LateUpdate(); });
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i].system->AfterLateUpdate();
    EndFrameCleanup();
}

void Scene::SendApplicationPause(bool paused) {
    // Components whose Start has not run yet are skipped, as in the frame passes.
    ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Scene::MarkDestroyRequested(GameObject& obj) {
    // Flags the whole subtree at once, so searches and passes ignore it although the hooks and the
    // freeing come later.
    obj._destroyRequested = true;
    for (auto& c : obj._components) c->_destroyRequested = true;
    for (Transform* ch : obj._transform.Children()) MarkDestroyRequested(ch->GetGameObject());
}

void Scene::RequestDestroy(Object* target, double delay) {
    if (delay <= 0.0) {
        if (auto* g = dynamic_cast<GameObject*>(target)) MarkDestroyRequested(*g);
        else target->_destroyRequested = true;
    }
    // The due time is in game time, so a delayed destroy stands still while the time scale is
    // zero. The handle yields nothing if the target dies earlier, and the entry is then ignored.
    _destroyQueue.push_back({Handle<Object>(target), _time._time + std::max(0.0, delay)});
}

void Scene::DestroyNow(Object* target) {
    if (auto* g = dynamic_cast<GameObject*>(target)) {
        MarkDestroyRequested(*g);
        DestroyObjectTree(*g);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        c->_destroyRequested = true;
        DestroyComponentNow(*c);
    }
}

void Scene::DestroyComponentNow(Component& c) {
    if (!c.Alive()) return;
    GameObject& g = *c._gameObject;
    DeactivateComponent(c);
    StopRoutinesOf(&c);
    // A component that never woke gets no OnDestroy.
    if (c._awoken) c.OnDestroy();
    c.MarkDead();
    _somethingDied = true;
    for (auto it = g._components.begin(); it != g._components.end(); ++it)
        if (it->get() == &c) {
            // Ownership moves to the dead list instead of ending here, because the component's own
            // code may be on the call stack and the update lists still point to it until
            // EndFrameCleanup.
            _deadComponents.push_back(std::move(*it));
            g._components.erase(it);
            g.RecomputeContactHooks();
            break;
        }
}

void Scene::DestroyObjectTree(GameObject& obj) {
    if (!obj.Alive()) return;
    // A copy, because each destroyed child removes itself from this object's list.
    auto children = obj._transform.Children();
    for (Transform* ch : children) DestroyObjectTree(ch->GetGameObject());
    // All components are disabled before the first OnDestroy, so none is still enabled while a
    // sibling is torn down.
    for (size_t i = 0; i < obj._components.size(); ++i) {
        Component& c = *obj._components[i];
        DeactivateComponent(c);
        StopRoutinesOf(&c);
    }
    for (size_t i = 0; i < obj._components.size(); ++i) {
        Component& c = *obj._components[i];
        if (c._awoken) c.OnDestroy();
        c.MarkDead();
    }
    if (Transform* p = obj._transform._parent) {
        p->RemoveChild(&obj._transform);
        obj._transform._parent = nullptr;
    }
    obj.MarkDead();
    _somethingDied = true;
}

void Scene::EndFrameCleanup() {
    if (!_destroyQueue.empty()) {
        // Due entries leave the queue before any is destroyed, so OnDestroy may queue more.
        const double now = _time._time + 1e-9;
        _dueDestroys.clear();
        std::erase_if(_destroyQueue, [&](const PendingDestroy& d) {
            if (d.dueTime > now) return false;
            _dueDestroys.push_back(d);
            return true;
        });
        // What an OnDestroy queues here stays in _destroyQueue until the next cleanup.
        for (auto& d : _dueDestroys)
            if (Object* o = d.target.Get()) DestroyNow(o);
    }
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i].system->EndFrame();
    // Called from inside a pass or a routine, this must not shrink lists being walked or free
    // running code. _somethingDied stays set, so a later cleanup does the freeing.
    if (_iterating > 0 || _runningRoutine != 0) return;

    // Free what died, in one pass over each list, only on frames where something did.
    if (!_somethingDied) return;
    _somethingDied = false;
    // The raw pointers must leave these lists before the components behind them are freed below.
    for (auto* list : {&_components, &_fixedUpdaters, &_updaters, &_lateUpdaters})
        std::erase_if(*list, [](Component* c) { return !c || !c->Alive(); });
    std::vector<std::unique_ptr<GameObject>> keep;
    keep.reserve(_objects.size());
    for (auto& o : _objects) (o->Alive() ? keep : _deadObjects).push_back(std::move(o));
    _objects = std::move(keep);
    _deadComponents.clear();
    _deadObjects.clear();
}

// ---------------------------------------------------------------------------------------------
// Finding

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : _objects)
        if (o->Alive() && !o->_transform._parent && o->_live) out.push_back(o.get());
    return out;
}

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& o : _objects) {
        // Inactive roots match too, unlike in the tag searches. If several roots share the name, a
        // path goes on to the next when its remainder is not found: "Level/Truck" tries each
        // "Level".
        if (!o->Alive() || o->DestroyRequested() || o->_transform._parent || o->_name != head) continue;
        if (slash == std::string_view::npos) return o.get();
        if (Transform* t = o->_transform.Find(path.substr(slash + 1))) return &t->GetGameObject();
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    // The first match in creation order wins.
    for (const auto& o : _objects)
        if (o->Alive() && !o->DestroyRequested() && o->_activeInHierarchy && o->_tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : _objects)
        if (o->Alive() && !o->DestroyRequested() && o->_activeInHierarchy && o->_tag == tag) out.push_back(o.get());
    return out;
}

size_t Scene::ObjectCount() const {
    size_t n = 0;
    // Objects flagged for destruction still count until they are actually destroyed.
    for (const auto& o : _objects)
        if (o->Alive()) ++n;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineId Scene::AddRoutine(Component& owner, Routine routine) {
    // A refused routine never runs; its frame is destroyed with the `routine` parameter, and the
    // caller gets an empty id.
    if (!routine.Valid() || owner.DestroyRequested() || !owner._gameObject->ActiveInHierarchy()) return {};
    uint64_t id = _nextRoutineId++;
    _routines.push_back({id, &owner, routine.Release()});
    // The routine runs at once up to its first wait.
    size_t index = _routines.size() - 1;
    // Stepped as a copy, since the routine may start others and make the vector reallocate. The
    // entry is then found again by id.
    RunningRoutine copy = _routines[index];
    bool finished = StepRoutine(copy, false);
    for (size_t i = 0; i < _routines.size(); ++i)
        if (_routines[i].id == id) {
            if (finished || _routines[i].stopRequested) {
                // Erasing now would shift the entries that StepRoutines walks by index, so the
                // entry is flagged and purged later.
                if (_iterating > 0 || _runningRoutine != 0) {
                    _routines[i].stopRequested = true;
                } else {
                    _routines[i].handle.destroy();
                    _routines.erase(_routines.begin() + static_cast<long>(i));
                }
                return finished ? RoutineId{} : RoutineId{id};
            }
            _routines[i].deadline = copy.deadline;
            _routines[i].armed = copy.armed;
            _routines[i].started = true;
            break;
        }
    return {id};
}

void Scene::StopRoutine(uint64_t id) {
    for (size_t i = 0; i < _routines.size(); ++i)
        if (_routines[i].id == id) {
            // A coroutine cannot be destroyed while it executes, and a pass needs its indices
            // stable. An unknown id is ignored.
            if (_runningRoutine == id || _iterating > 0) {
                _routines[i].stopRequested = true;
            } else {
                _routines[i].handle.destroy();
                _routines.erase(_routines.begin() + static_cast<long>(i));
            }
            return;
        }
}

// One at a time by index: destroying a frame runs its locals' destructors, which may touch the list.
void Scene::PurgeStoppedRoutines() {
    for (size_t i = 0; i < _routines.size();) {
        if (_routines[i].stopRequested) {
            _routines[i].handle.destroy();
            _routines.erase(_routines.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

void Scene::StopRoutinesOf(const Component* owner) {
    for (auto& r : _routines)
        if (r.owner == owner) r.stopRequested = true;
    // Otherwise the flagged entries wait for the purge at the end of StepRoutines.
    if (_runningRoutine == 0 && _iterating == 0 && !_tearingDown) PurgeStoppedRoutines();
}

bool Scene::StopRequested(uint64_t id) const {
    for (const auto& r : _routines)
        if (r.id == id) return r.stopRequested;
    // An id no longer in the list counts as stopped, so StepRoutine does not resume a frame that
    // is gone.
    return true;
}

bool Scene::IsRoutineRunning(uint64_t id) const {
    for (const auto& r : _routines)
        if (r.id == id && !r.stopRequested) return true;
    return false;
}

void Scene::ArmWait(RunningRoutine& r, Routine::HandleType leaf) {
    const RoutineWait& w = leaf.promise().wait;
    // Turns the duration into a deadline on the matching clock: 0.2 seconds armed at game time 10
    // ends at 10.2.
    if (w.kind == RoutineWait::Kind::GameSeconds) r.deadline = _time._time + w.value;
    else if (w.kind == RoutineWait::Kind::RealSeconds) r.deadline = _time._unscaledTime + w.value;
    r.armed = true;
}

bool Scene::WaitSatisfied(RunningRoutine& r, Routine::HandleType leaf, bool fixedPhase) {
    // FixedStep waits end in the physics phase and the other kinds in the frame phase. An Until
    // without a predicate ends at once.
    const RoutineWait& w = leaf.promise().wait;
    switch (w.kind) {
        case RoutineWait::Kind::Frame: return !fixedPhase;
        case RoutineWait::Kind::FixedStep: return fixedPhase;
        case RoutineWait::Kind::GameSeconds: return !fixedPhase && _time._time + 1e-9 >= r.deadline;
        case RoutineWait::Kind::RealSeconds: return !fixedPhase && _time._unscaledTime + 1e-9 >= r.deadline;
        case RoutineWait::Kind::Until: return !fixedPhase && (!w.predicate || w.predicate());
        case RoutineWait::Kind::Child: return false;
    }
    return false;
}

// Steps one routine: resumes its innermost waiting sequence if that wait is over. Returns true
// when the whole routine has finished.
bool Scene::StepRoutine(RunningRoutine& r, bool fixedPhase) {
    // Saved because a running routine may start another, which comes back here through AddRoutine.
    uint64_t previous = _runningRoutine;
    _runningRoutine = r.id;
    bool first = !r.started;
    r.started = true;
    // Runs from the outermost routine to the innermost, the one whose wait counts. If outer awaits
    // A and A waits one second, the chain is outer, A; when A ends, outer continues in the same
    // step.
    std::vector<Routine::HandleType> chain{r.handle};
    while (chain.back().promise().child && !chain.back().promise().child.done())
        chain.push_back(chain.back().promise().child);
    Routine::HandleType leaf = chain.back();
    bool resume = first || WaitSatisfied(r, leaf, fixedPhase);
    while (resume && !StopRequested(r.id)) {
        leaf.resume();
        // Asked again after each resume, from the list and not from r, because the resumed code
        // may have stopped this routine.
        if (StopRequested(r.id)) break;
        if (!leaf.done()) {
            // It may have started a nested routine, which runs at once.
            while (leaf.promise().child && !leaf.promise().child.done()) {
                chain.push_back(leaf.promise().child);
                leaf = chain.back();
                leaf.resume();
                if (StopRequested(r.id)) break;
                if (leaf.done()) break;
            }
            if (StopRequested(r.id)) break;
            if (!leaf.done()) {
                ArmWait(r, leaf);
                break;
            }
        }
        // The leaf finished: continue its parent in the same step.
        chain.pop_back();
        if (chain.empty()) break;
        // Cleared before the parent resumes: resuming ends its co_await, after which the awaited
        // Routine may destroy the child's frame and leave this handle dangling.
        chain.back().promise().child = {};
        leaf = chain.back();
        resume = true;
    }
    _runningRoutine = previous;
    return r.handle.done();
}

void Scene::StepRoutines(bool fixedPhase) {
    if (_routines.empty()) return;
    ++_iterating;
    // Routines added during the pass wait for the next one; AddRoutine has already run them to
    // their first wait.
    size_t n = _routines.size();
    for (size_t i = 0; i < n && i < _routines.size(); ++i) {
        if (_routines[i].stopRequested) continue;
        Component* owner = _routines[i].owner;
        if (!owner->Alive() || owner->DestroyRequested()) {
            _routines[i].stopRequested = true;
            continue;
        }
        RunningRoutine copy = _routines[i];
        bool finished = StepRoutine(copy, fixedPhase);
        // The vector may have grown while the routine ran; find the entry again by index.
        RunningRoutine& entry = _routines[i];
        // Copied back field by field, leaving out stopRequested, so a stop asked for while the
        // routine ran is not overwritten.
        entry.deadline = copy.deadline;
        entry.armed = copy.armed;
        entry.started = true;
        if (finished) entry.stopRequested = true;
    }
    --_iterating;
    if (_iterating == 0 && _runningRoutine == 0) PurgeStoppedRoutines();
}

}  // namespace df
