#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationBindings.h"
#include "platform/animation/AnimationCurve.h"

namespace df {

/// How a track's own time runs past its last key.
enum class TrackWrap { Clamp, Loop, PingPong };

struct AnimationKey {
    float time = 0.0f;  ///< seconds from the start of the state
    AnimValue value;
    /// Shape of the step from this key to the next; the track's curve when not set.
    bool hasCurve = false;
    AnimationCurve curve;
};

/// One animated property of one object: keys in time order and the shape between them.
struct AnimationTrack {
    std::string path;      ///< object below the animator ("Stars/Star1"); "" is the animator's own
    std::string property;  ///< binding name ("position", "scale", "color", ...)
    std::string argument;  ///< extra name for the binding (a material property), may be empty
    std::vector<AnimationKey> keys;
    AnimationCurve curve;
    TrackWrap wrap = TrackWrap::Clamp;

    float Length() const { return keys.empty() ? 0.0f : keys.back().time; }
    /// Widens single-number keys to the size of the others ("scale" keys 0 and [1, 1, 1]).
    void WidenScalarKeys();
    /// The value at seconds into the track (keys must not be empty).
    AnimValue Sample(float seconds) const;
};

struct AnimationEventDef {
    std::string name;
    float time = 0.0f;  ///< seconds, or a fraction of the state's length when normalized
    bool normalized = false;
};

struct AnimatorStateDef {
    std::string name;
    float length = -1.0f;  ///< seconds; below 0 means the longest track
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEventDef> events;

    /// Length in seconds (never negative).
    float Length() const;
    float EventTime(const AnimationEventDef& e) const { return e.normalized ? e.time * Length() : e.time; }
};

enum class AnimatorParameterType { Trigger, Bool, Int, Float };

struct AnimatorParameterDef {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultValue = 0.0f;  ///< bools: 0 or 1
};

/// If: trigger set or bool true. IfNot: bool false. The rest compare ints and floats.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransitionDef {
    std::string from;  ///< a state name, or "*" for any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  ///< fraction of the source state's length
    float duration = 0.0f;  ///< kept for content; states switch at once
    bool canTransitionToSelf = false;
};

/// States, parameters and transitions shared by every Animator that uses them. Content lives as
/// JSON under assets/animations/ (or inline in a template); code can make one with
/// AnimatorControllerBuilder. File format (unknown keys are errors):
///     { "parameters": [ {"name": "appear", "type": "trigger"}, {"name": "active", "type": "bool", "default": false} ],
///       "defaultState": "hidden",
///       "states": [ { "name": "appear", "length": 0.5, "loop": false, "speed": 1,
///                     "tracks": [ { "path": "Stars/Star1", "property": "scale", "curve": "back", "wrap": "clamp",
///                                   "keys": [ [0, 0], {"time": 0.5, "value": [1, 1, 1], "curve": "easeOut"} ] } ],
///                     "events": [ {"name": "shown", "normalizedTime": 1}, {"name": "ping", "time": 0.2} ] } ],
///       "transitions": [ { "from": "*", "to": "appear", "conditions": [ {"trigger": "appear"} ] },
///                        { "from": "appear", "to": "idle", "exitTime": 1 },
///                        { "from": "idle", "to": "select", "conditions": [ {"bool": "active", "equals": true},
///                                                                          {"int": "stars", "greater": 2} ] } ] }
/// Values are a number, 1-4 numbers or "#RRGGBB[AA]"; a single number widens to the size of the
/// other keys. Curves: linear, easeIn, easeOut, easeInOut, back, bounce, constant, or
/// {"keys": [[t, v, inTangent, outTangent], ...]} over 0..1. "name" on a track is the binding's
/// argument (a material property).
class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameterDef> parameters;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> transitions;
    int defaultState = 0;

    int StateIndex(std::string_view stateName) const;
    const AnimatorParameterDef* FindParameter(std::string_view paramName) const;
    /// Empty when consistent; otherwise the first fault, naming the state or transition.
    std::string Validate() const;

    /// Parses a controller document; nullptr and an error naming source, state and track.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& doc, const std::string& source,
                                                              std::string& error);
    /// Loads "animations/Truck" (assets/animations/Truck.json) once and caches it; nullptr and
    /// the reason in error when missing or broken.
    static std::shared_ptr<const AnimatorController> Load(std::string_view path, std::string& error);
    /// Makes a controller built in code loadable by path, so templates and copies can name it.
    static void Register(std::string path, std::shared_ptr<const AnimatorController> controller);
    /// The path a controller was loaded or registered under; "" when it has none.
    static std::string PathOf(const AnimatorController* controller);
    static void ClearCache();
};

/// Builds a controller in code:
///     AnimatorControllerBuilder b("Star");
///     b.Trigger("appear");
///     b.State("hidden");
///     b.State("appear").Track("", "scale", {{0.0f, 0.0f}, {0.3f, 1.0f}}, Ease::Back).Event("shown", 1.0f, true);
///     b.Transition("*", "appear").WhenTrigger("appear");
///     auto controller = b.Build(error);
/// The first state is the default unless DefaultState() says otherwise.
class AnimatorControllerBuilder {
public:
    explicit AnimatorControllerBuilder(std::string name = "controller");

    AnimatorControllerBuilder& Trigger(std::string name);
    AnimatorControllerBuilder& Bool(std::string name, bool value = false);
    AnimatorControllerBuilder& Int(std::string name, int value = 0);
    AnimatorControllerBuilder& Float(std::string name, float value = 0.0f);

    /// Starts a state; the calls below until the next State or Transition add to it.
    AnimatorControllerBuilder& State(std::string name, float lengthSeconds = -1.0f);
    AnimatorControllerBuilder& Loop(bool loop = true);
    AnimatorControllerBuilder& Speed(float speed);
    AnimatorControllerBuilder& Track(std::string path, std::string property, std::vector<AnimationKey> keys,
                                     AnimationCurve curve = Ease::Linear, TrackWrap wrap = TrackWrap::Clamp);
    AnimatorControllerBuilder& Track(AnimationTrack track);
    AnimatorControllerBuilder& Event(std::string name, float time, bool normalized = false);
    AnimatorControllerBuilder& DefaultState(std::string_view name);

    /// Starts a transition; the conditions below until the next State or Transition add to it.
    AnimatorControllerBuilder& Transition(std::string from, std::string to);
    AnimatorControllerBuilder& WhenTrigger(std::string trigger);
    AnimatorControllerBuilder& WhenBool(std::string param, bool value);
    AnimatorControllerBuilder& When(std::string param, ConditionMode mode, float threshold);
    AnimatorControllerBuilder& ExitTime(float normalizedTime = 1.0f);

    /// The controller, or nullptr with the reason.
    std::shared_ptr<const AnimatorController> Build(std::string& error) const;
    /// Build() for code that knows its controller is valid; logs and returns nullptr otherwise.
    std::shared_ptr<const AnimatorController> Build() const;

private:
    AnimatorController _c;
    std::string _defaultName;
    bool _inTransition = false;
};

}  // namespace df
