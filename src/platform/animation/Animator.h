#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace df {

/// Runs an AnimatorController on its object: parameters (triggers, bools, ints, floats), the
/// current state, its tracks and events. Steps in Update with game time (scaled), or real time
/// when UnscaledTime() is set, so UI can animate while the game is paused. Disabling pauses it
/// where it is. Template fields: "controller" (resource path, "animations/Truck"), "definition"
/// (an inline controller document), "unscaledTime", "speed".
class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    /// Sets the controller and enters its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }
    /// Loads and sets a controller by resource path; false (and an error line) when it fails.
    bool SetControllerPath(std::string path);
    const std::string& ControllerPath() const { return _controllerPath; }

    bool UnscaledTime() const { return _unscaledTime; }
    void SetUnscaledTime(bool v) { _unscaledTime = v; }
    /// Playback rate of every state.
    float Speed() const { return _speed; }
    void SetSpeed(float s) { _speed = s >= 0.0f ? s : 0.0f; }

    // Parameters. Unknown names give one warning per name and are ignored.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    /// Switches to a state now, at a fraction of its length, and applies its tracks there.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    /// "" before a controller is set.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view stateName) const { return CurrentStateName() == stateName; }
    /// Seconds into the current state.
    float StateTime() const { return _time; }
    /// Fraction of the current state played: 1 at its end, past 1 as a loop goes round again.
    float NormalizedTime() const;

    /// Every named event of a state as it passes: the event's name.
    Event<std::string> AnimationEvent;
    /// A non-looping state reached its end: the state's name (once per entry into the state).
    Event<std::string> StateEnded;
    /// Calls fn each time the named event passes; the key removes it from AnimationEvent.
    Event<std::string>::Key OnEvent(std::string name, std::function<void()> fn);
    /// Calls fn each time the named state ends; the key removes it from StateEnded.
    Event<std::string>::Key OnStateEnd(std::string stateName, std::function<void()> fn);

    /// Advances by seconds (before Speed); Update does this each frame.
    void Step(float seconds);

    void Awake() override;
    void Update() override;

    /// Template field readers (the "definition" keeps its document so copies can rebuild it).
    std::string ReadControllerField(const nlohmann::json& v);
    std::string ReadDefinitionField(const nlohmann::json& v);
    void WriteFields(nlohmann::json& controller, nlohmann::json& definition) const;

private:
    struct Param {
        AnimatorParameterType type;
        float value;
    };
    const AnimatorStateDef* CurrentState() const;
    void Enter(int state, float time);
    void Apply();
    /// Runs events in (from, to]; false when the animator went away or changed state meanwhile.
    bool FireEvents(float from, float to);
    const AnimatorTransitionDef* FindTransition() const;
    bool ConditionsHold(const AnimatorTransitionDef& t) const;
    Param* FindParam(std::string_view name, AnimatorParameterType type, bool warn);
    const Param* FindParamConst(std::string_view name) const;
    GameObject* ResolveTarget(size_t track);
    bool Gone() const;

    std::shared_ptr<const AnimatorController> _controller;
    std::string _controllerPath;
    std::shared_ptr<const nlohmann::json> _definition;
    bool _unscaledTime = false;
    float _speed = 1.0f;

    std::vector<std::pair<std::string, Param>> _params;
    int _state = -1;
    float _time = 0.0f;
    bool _endFired = false;
    float _eventsDoneUpTo = -1.0f;  // state seconds up to which events have fired
    uint64_t _entrySerial = 0;      // bumped at every state entry, so callbacks that switch are noticed
    std::vector<Handle<GameObject>> _targets;
    std::vector<bool> _targetResolved;
    mutable std::set<std::string, std::less<>> _warned;
};

}  // namespace df
