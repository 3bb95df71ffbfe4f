/*
 * Holds the data side of an animation state machine: it samples keyframe tracks, checks a
 * controller for consistency, keeps loaded controllers in a cache by path, and builds controllers
 * through chained calls. A controller comes either from a JSON document through the cached load or
 * from the builder, which fills a private copy and releases a shared, read-only one only after
 * validation passes. States and transitions refer to each other by name, so the name lookups tie
 * the pieces together and validation makes sure that every such name resolves. Sampling relies on
 * what validation checks: at least one key per track, in time order, with values of one size.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/scene/Resources.h"

namespace df {

// Folds the time into the track by its wrap mode, finds the two keys around it and blends them.
// Times before the first key or after the last hold that key's value, which is also all that Clamp
// needs.
AnimValue AnimationTrack::Sample(float seconds) const {
    float len = Length();
    float t = seconds;
    // A time exactly at the length is not wrapped, so a looping track still shows its last key
    // there. A zero length is kept out because fmod by zero gives NaN.
    if (len > 0.0f && t > len) {
        if (wrap == TrackWrap::Loop) {
            // With a length of 2, second 5 maps to 1.
            t = std::fmod(t, len);
        } else if (wrap == TrackWrap::PingPong) {
            // One round trip is twice the length. With a length of 2, second 3 is on the way back
            // and maps to 4 - 3 = 1, while second 5 maps to 1 on the way out.
            t = std::fmod(t, 2.0f * len);
            if (t > len) t = 2.0f * len - t;
        }
    }
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    size_t i = 1;
    while (i < keys.size() && keys[i].time < t) ++i;
    const AnimationKey& a = keys[i - 1];
    const AnimationKey& b = keys[i];
    float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const AnimationCurve& c = a.hasCurve ? a.curve : curve;
    // The curve gets the fraction of the step, not seconds: between keys at 0.2 and 0.6, t = 0.3
    // gives 0.25.
    return AnimValue::Lerp(a.value, b.value, c.Evaluate((t - a.time) / span));
}

// Copies a lone number into every component, so 0 beside [1, 1, 1] becomes [0, 0, 0]. A two-number
// key beside a three-number one stays as it is, and Validate then rejects the track.
void AnimationTrack::WidenScalarKeys() {
    int widest = 1;
    for (const auto& k : keys) widest = std::max(widest, k.value.count);
    for (auto& k : keys)
        if (k.value.count == 1 && widest > 1) {
            for (int i = 1; i < widest; ++i) k.value.v[i] = k.value.v[0];
            k.value.count = widest;
        }
}

// An explicit 0 counts as a set length. Without one, a state that has no tracks, or only tracks
// without keys, is 0 seconds long.
float AnimatorStateDef::Length() const {
    if (length >= 0.0f) return length;
    float l = 0.0f;
    for (const auto& t : tracks) l = std::max(l, t.Length());
    return l;
}

// Gives the first match or -1; Validate depends on both results.
int AnimatorController::StateIndex(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

const AnimatorParameterDef* AnimatorController::FindParameter(std::string_view paramName) const {
    for (const auto& p : parameters)
        if (p.name == paramName) return &p;
    return nullptr;
}

// Stops at the first fault, so the order of checks matters: later ones index keys and look up
// names that earlier ones have vetted.
std::string AnimatorController::Validate() const {
    if (states.empty()) return "no states";
    if (defaultState < 0 || defaultState >= static_cast<int>(states.size())) return "default state out of range";
    for (size_t i = 0; i < states.size(); ++i) {
        const auto& s = states[i];
        std::string where = "state '" + s.name + "'";
        if (s.name.empty()) return "state " + std::to_string(i) + " has no name";
        // The lookup finds the earliest state of that name, so a different index means this one is
        // a repeat.
        if (StateIndex(s.name) != static_cast<int>(i)) return where + " is defined twice";
        // The negated comparison also catches NaN, for which any comparison is false.
        if (!(s.speed >= 0.0f) || !std::isfinite(s.speed)) return where + ": speed must be 0 or more";
        for (size_t t = 0; t < s.tracks.size(); ++t) {
            const auto& tr = s.tracks[t];
            std::string tw = where + ", track " + std::to_string(t) + " (" + tr.property + ")";
            if (tr.property.empty()) return tw + ": no property";
            // Must come before the size check below, which reads the first key.
            if (tr.keys.empty()) return tw + ": no keys";
            for (size_t k = 1; k < tr.keys.size(); ++k)
                if (tr.keys[k].time < tr.keys[k - 1].time)
                    return tw + ": key " + std::to_string(k) + " is before the key ahead of it";
            for (const auto& k : tr.keys)
                if (k.value.count != tr.keys.front().value.count) return tw + ": keys have different value sizes";
        }
        for (const auto& e : s.events)
            if (e.name.empty()) return where + ": an event has no name";
    }
    for (size_t i = 0; i < transitions.size(); ++i) {
        const auto& t = transitions[i];
        std::string where = "transition " + std::to_string(i) + " ('" + t.from + "' -> '" + t.to + "')";
        if (t.from != "*" && StateIndex(t.from) < 0) return where + ": no state '" + t.from + "'";
        if (StateIndex(t.to) < 0) return where + ": no state '" + t.to + "'";
        if (t.conditions.empty() && !t.hasExitTime) return where + ": needs conditions or an exit time";
        // Reached only when an exit time is set, since the line above has already rejected a
        // transition with neither.
        if (t.conditions.empty() && t.from == "*") return where + ": an any-state transition needs conditions";
        for (const auto& c : t.conditions) {
            const AnimatorParameterDef* p = FindParameter(c.parameter);
            if (!p) return where + ": no parameter '" + c.parameter + "'";
            bool flag = p->type == AnimatorParameterType::Trigger || p->type == AnimatorParameterType::Bool;
            bool flagMode = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot;
            // Flags go only with If and IfNot, numbers only with the comparisons. A trigger
            // accepts just If, so waiting for an unset trigger is refused.
            if (flag != flagMode || (p->type == AnimatorParameterType::Trigger && c.mode != ConditionMode::If))
                return where + ": condition does not suit parameter '" + c.parameter + "'";
        }
    }
    return {};
}

namespace {
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
    return cache;
}
}  // namespace

// A cached path returns at once and leaves error untouched, so callers should test the pointer and
// not the text.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view path, std::string& error) {
    auto it = Cache().find(path);
    if (it != Cache().end()) return it->second;
    std::string source = std::string(path);
    if (!Resources::Exists(path)) {
        error = "animator controller '" + source + "': no file " + Resources::FilePath(path);
        return nullptr;
    }
    std::optional<nlohmann::json> doc = Resources::LoadJson(path);
    if (!doc) {
        error = "animator controller '" + source + "': " + Resources::FilePath(path) + " is not valid JSON";
        return nullptr;
    }
    auto c = FromJson(*doc, Resources::FilePath(path), error);
    // Failures are not cached, so a later call reads the file again.
    if (c) Cache().emplace(source, c);
    return c;
}

// Animators holding a controller keep it alive through their own pointer. Registered controllers
// are dropped too and must be registered again to be found by path.
void AnimatorController::ClearCache() { Cache().clear(); }

// Replaces an earlier entry under the same path; a null controller leaves that entry in place.
void AnimatorController::Register(std::string path, std::shared_ptr<const AnimatorController> controller) {
    if (controller) Cache()[std::move(path)] = std::move(controller);
}

// Compares addresses, so an equal copy has no path. If one controller sits under several paths,
// the first in sorted order is returned.
std::string AnimatorController::PathOf(const AnimatorController* controller) {
    for (const auto& [path, c] : Cache())
        if (c.get() == controller) return path;
    return {};
}

AnimatorControllerBuilder::AnimatorControllerBuilder(std::string name) { _c.name = std::move(name); }

AnimatorControllerBuilder& AnimatorControllerBuilder::Trigger(std::string name) {
    _c.parameters.push_back({std::move(name), AnimatorParameterType::Trigger, 0.0f});
    return *this;
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Bool(std::string name, bool value) {
    _c.parameters.push_back({std::move(name), AnimatorParameterType::Bool, value ? 1.0f : 0.0f});
    return *this;
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Int(std::string name, int value) {
    // Parameters share one float field, which holds whole numbers exactly only up to 16777216.
    _c.parameters.push_back({std::move(name), AnimatorParameterType::Int, static_cast<float>(value)});
    return *this;
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Float(std::string name, float value) {
    _c.parameters.push_back({std::move(name), AnimatorParameterType::Float, value});
    return *this;
}
AnimatorControllerBuilder& AnimatorControllerBuilder::State(std::string name, float lengthSeconds) {
    AnimatorStateDef s;
    s.name = std::move(name);
    s.length = lengthSeconds;
    _c.states.push_back(std::move(s));
    // Closes the open transition, so a condition or exit time that follows a state is ignored
    // until the next Transition call.
    _inTransition = false;
    return *this;
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Loop(bool loop) {
    if (!_c.states.empty()) _c.states.back().loop = loop;
    return *this;
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Speed(float speed) {
    if (!_c.states.empty()) _c.states.back().speed = speed;
    return *this;
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Track(std::string path, std::string property,
                                                            std::vector<AnimationKey> keys, AnimationCurve curve,
                                                            TrackWrap wrap) {
    AnimationTrack t;
    t.path = std::move(path);
    t.property = std::move(property);
    t.keys = std::move(keys);
    t.curve = std::move(curve);
    t.wrap = wrap;
    return Track(std::move(t));
}
// Widens the keys here so that Build validates equal sizes. Without a state to attach to, the
// track is dropped.
AnimatorControllerBuilder& AnimatorControllerBuilder::Track(AnimationTrack track) {
    track.WidenScalarKeys();
    if (!_c.states.empty()) _c.states.back().tracks.push_back(std::move(track));
    return *this;
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Event(std::string name, float time, bool normalized) {
    if (!_c.states.empty()) _c.states.back().events.push_back({std::move(name), time, normalized});
    return *this;
}
AnimatorControllerBuilder& AnimatorControllerBuilder::DefaultState(std::string_view name) {
    // Only the name is kept; Build resolves it, so this may be called before the state is added.
    _defaultName = std::string(name);
    return *this;
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Transition(std::string from, std::string to) {
    AnimatorTransitionDef t;
    t.from = std::move(from);
    t.to = std::move(to);
    _c.transitions.push_back(std::move(t));
    _inTransition = true;
    return *this;
}
AnimatorControllerBuilder& AnimatorControllerBuilder::WhenTrigger(std::string trigger) {
    return When(std::move(trigger), ConditionMode::If, 0.0f);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::WhenBool(std::string param, bool value) {
    return When(std::move(param), value ? ConditionMode::If : ConditionMode::IfNot, 0.0f);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::When(std::string param, ConditionMode mode, float threshold) {
    if (_inTransition) _c.transitions.back().conditions.push_back({std::move(param), mode, threshold});
    return *this;
}
AnimatorControllerBuilder& AnimatorControllerBuilder::ExitTime(float normalizedTime) {
    if (_inTransition) {
        _c.transitions.back().hasExitTime = true;
        _c.transitions.back().exitTime = normalizedTime;
    }
    return *this;
}

// Works on a copy, so the builder can be extended and built again without changing controllers
// already handed out.
std::shared_ptr<const AnimatorController> AnimatorControllerBuilder::Build(std::string& error) const {
    auto c = std::make_shared<AnimatorController>(_c);
    if (!_defaultName.empty()) {
        c->defaultState = c->StateIndex(_defaultName);
        // Checked ahead of Validate so the message can give the missing name instead of a bare
        // index fault.
        if (c->defaultState < 0) {
            error = c->name + ": no default state '" + _defaultName + "'";
            return nullptr;
        }
    }
    std::string e = c->Validate();
    if (!e.empty()) {
        error = c->name + ": " + e;
        return nullptr;
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorControllerBuilder::Build() const {
    std::string error;
    auto c = Build(error);
    if (!c) Log::Error("Animator controller " + error);
    return c;
}

}  // namespace df
