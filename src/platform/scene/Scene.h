#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneSystem.h"
#include "platform/scene/Time.h"

namespace df {

class Template;

/// Owns every object of one scene and runs its frame: starts, physics steps, updates,
/// routines, late updates, then the end-of-frame destroy queue.
class Scene {
public:
    explicit Scene(std::string name = "Scene", uint64_t seed = 1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    /// The scene's seeded generator; every random draw of the game comes from here.
    Random& GetRandom() { return _random; }

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    /// Copies a template; references inside the copy point inside the copy.
    GameObject* Instantiate(const Template& source, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& source, Vec3 position, const Quat& rotation, Transform* parent = nullptr);
    /// Copies a template and lets `configure` set the copy up before any of its components
    /// wakes, so a component is complete at its first lifecycle call.
    GameObject* Instantiate(const Template& source, Transform* parent, const std::function<void(GameObject&)>& configure);
    /// Copies a live object and its children the same way.
    GameObject* Instantiate(const GameObject& source, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& source, Vec3 position, const Quat& rotation, Transform* parent = nullptr);

    /// Advances one frame of dt seconds of real time.
    void Frame(float dt);
    /// Runs pending Start hooks now (the frame does it itself; tests call it to set up).
    void RunPendingStarts();
    /// Processes the destroy queue and frees destroyed objects (the frame does it at its end).
    void EndFrameCleanup();

    // Finding.
    std::vector<GameObject*> RootObjects() const;
    /// A live root object by name, or a path from a root ("Level/Truck").
    GameObject* Find(std::string_view path) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : _components)
            if (c && !c->DestroyRequested() && (includeInactive || c->GetGameObject().ActiveInHierarchy()))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : _components)
            if (c && !c->DestroyRequested() && (includeInactive || c->GetGameObject().ActiveInHierarchy()))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    size_t ObjectCount() const;

    // Systems.
    template <typename T>
    T& GetSystem() {
        if (T* s = FindSystem<T>()) return *s;
        auto s = std::make_unique<T>(*this);
        T* raw = s.get();
        _systems.push_back({std::type_index(typeid(T)), std::move(s)});
        return *raw;
    }
    template <typename T>
    T* FindSystem() const {
        const auto* e = FindEntry(_systems, std::type_index(typeid(T)));
        return e ? static_cast<T*>(e->system.get()) : nullptr;
    }

    // Services: scene-wide objects (the balls manager, the events hub, the level camera, ...)
    // that any component of the scene finds by type. The scene does not own them; a service
    // that is an Object (a component) is forgotten by itself when it is destroyed.

    /// Makes `service` the scene's T; a later registration of another T replaces it.
    template <typename T>
    void RegisterService(T& service) {
        ServiceEntry entry{std::type_index(typeid(T)), &service, {}, false};
        if constexpr (std::is_base_of_v<Object, T>) {
            entry.token = static_cast<const Object&>(service).AliveToken();
            entry.watched = true;
        }
        PutService(std::move(entry));
    }
    /// Makes `service`, a part of `owner` (a manager's events hub or record), the scene's T
    /// for as long as `owner` lives.
    template <typename T>
    void RegisterService(T& service, const Object& owner) {
        PutService({std::type_index(typeid(T)), &service, owner.AliveToken(), true});
    }
    /// Forgets the scene's T if it is `service` (a newer registration stays).
    template <typename T>
    void UnregisterService(const T& service) {
        for (size_t i = 0; i < _services.size(); ++i)
            if (_services[i].type == std::type_index(typeid(T)) && _services[i].ptr == &service) {
                _services.erase(_services.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    /// The scene's T, or nullptr when none is registered (or it was destroyed).
    template <typename T>
    T* FindService() const {
        const ServiceEntry* e = FindEntry(_services, std::type_index(typeid(T)));
        if (!e) return nullptr;
        return (e->watched && e->token.expired()) ? nullptr : static_cast<T*>(e->ptr);
    }
    /// The scene's T; a scene wired without it is a programming error, reported by name.
    template <typename T>
    T& GetService() const {
        if (T* s = FindService<T>()) return *s;
        throw std::logic_error(MissingServiceMessage(typeid(T).name()));
    }

    /// Delivers an application pause or resume to every active component.
    void SendApplicationPause(bool paused);

private:
    friend class GameObject;
    friend class Component;
    friend class TemplateInstantiator;

    /// The entry of `type` in a list that holds at most one per type. Components look services
    /// up many times a frame: a type's name is one string in the whole program, so comparing
    /// its address finds the entry without comparing the names of all the others first.
    template <typename List>
    static const typename List::value_type* FindEntry(const List& list, const std::type_index& type) {
        for (const auto& e : list)
            if (e.type.name() == type.name()) return &e;
        for (const auto& e : list)
            if (e.type == type) return &e;
        return nullptr;
    }
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<SceneSystem> system;
    };
    struct ServiceEntry {
        std::type_index type;
        void* ptr;
        std::weak_ptr<void> token;
        bool watched;
    };
    struct PendingDestroy {
        Handle<Object> target;
        double dueTime;
    };
    struct RunningRoutine {
        uint64_t id;
        Component* owner;
        Routine::HandleType handle;
        double deadline = 0.0;
        bool armed = false;
        bool started = false;
        bool stopRequested = false;
    };

    std::string MissingServiceMessage(const char* mangledType) const;
    void PutService(ServiceEntry entry);
    GameObject* NewObject(std::string name, Transform* parent, bool live);
    void GoLive(GameObject& root);
    void RegisterComponent(Component& c);
    void ComponentAttached(Component& c);
    void RefreshActive(GameObject& obj, bool parentActive);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void SetComponentEnabled(Component& c, bool enabled);
    void RequestDestroy(Object* target, double delay);
    void DestroyNow(Object* target);
    void DestroyObjectTree(GameObject& obj);
    void DestroyComponentNow(Component& c);
    void MarkDestroyRequested(GameObject& obj);

    RoutineId AddRoutine(Component& owner, Routine routine);
    void StopRoutine(uint64_t id);
    void StopRoutinesOf(const Component* owner);
    void PurgeStoppedRoutines();
    bool IsRoutineRunning(uint64_t id) const;
    void StepRoutines(bool fixedPhase);
    bool StepRoutine(RunningRoutine& r, bool fixedPhase);
    bool StopRequested(uint64_t id) const;
    bool WaitSatisfied(RunningRoutine& r, Routine::HandleType leaf, bool fixedPhase);
    void ArmWait(RunningRoutine& r, Routine::HandleType leaf);

    template <typename F>
    void ForEachLiveComponent(F&& f) { ForEachLiveComponent(_components, std::forward<F>(f)); }
    /// Over one of the lists in creation order; what is added meanwhile waits for the next pass.
    template <typename F>
    void ForEachLiveComponent(const std::vector<Component*>& list, F&& f) {
        ++_iterating;
        size_t n = list.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = list[i];
            if (c && c->_started && !c->DestroyRequested() && c->_enabled && c->GetGameObject().ActiveInHierarchy())
                f(*c);
        }
        --_iterating;
    }

    std::string _name;
    Time _time;
    Random _random;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Component*> _components;  // creation order; nullptr where destroyed
    // The components whose type overrides each per-frame hook, in creation order.
    std::vector<Component*> _fixedUpdaters;
    std::vector<Component*> _updaters;
    std::vector<Component*> _lateUpdaters;
    std::vector<Handle<Component>> _pendingStart;
    std::vector<PendingDestroy> _destroyQueue;
    std::vector<PendingDestroy> _dueDestroys;  // this frame's due part of the queue, kept to reuse
    std::vector<std::unique_ptr<GameObject>> _deadObjects;
    std::vector<std::unique_ptr<Component>> _deadComponents;
    std::vector<RunningRoutine> _routines;
    std::vector<SystemEntry> _systems;
    std::vector<ServiceEntry> _services;
    uint64_t _nextRoutineId = 1;
    uint64_t _runningRoutine = 0;
    int _iterating = 0;
    bool _tearingDown = false;
    bool _somethingDied = false;  // something was destroyed since the last cleanup
};

}  // namespace df
