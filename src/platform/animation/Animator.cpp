/*
 * Plays a state machine of animation tracks on a game object. Each Update passes the frame time to
 * Step, which advances the current state, writes the sampled tracks through AnimationBindings,
 * fires the events passed, reports the end of a state and then follows transitions whose
 * conditions hold. Setters and handlers may re-enter the animator, replace its controller or
 * destroy it, so an entry counter and a liveness token are checked after such calls. Parameters
 * live as floats whatever their declared type, and the controller comes either from a resource
 * path or from an inline definition.
 */
#include "platform/animation/Animator.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"

namespace df {

namespace {

// The controller and definition fields are described by hand because they are two sources of one
// controller. WriteFields works out both together, and each writer keeps its half. A reader
// returns an error text, empty on success.
void DescribeAnimator(FieldList<Animator>& f) {
    FieldInfo controller;
    controller.name = "controller";
    controller.read = [](void* o, const Json& v, ReadContext&) {
        return static_cast<Animator*>(o)->ReadControllerField(v);
    };
    controller.write = [](const void* o, Json& out, WriteContext&) {
        Json c, d;
        static_cast<const Animator*>(o)->WriteFields(c, d);
        out["controller"] = c;
    };
    FieldInfo definition;
    definition.name = "definition";
    definition.read = [](void* o, const Json& v, ReadContext&) {
        return static_cast<Animator*>(o)->ReadDefinitionField(v);
    };
    definition.write = [](const void* o, Json& out, WriteContext&) {
        Json c, d;
        static_cast<const Animator*>(o)->WriteFields(c, d);
        out["definition"] = d;
    };
    f.Fields().push_back(std::move(controller));
    f.Fields().push_back(std::move(definition));
    f.Property<bool>("unscaledTime", &Animator::UnscaledTime, &Animator::SetUnscaledTime)
        .Property<float>("speed", &Animator::Speed, &Animator::SetSpeed);
}
const ComponentRegistration<Animator> kAnimator("Animator", &DescribeAnimator);

// Bounds the loop in Step, so states whose transitions always hold and lead round in a circle
// cannot hang a frame. The next Update carries on from the state reached.
constexpr int kMaxTransitionsPerStep = 8;
// CurrentStateName returns a reference, so the answer for "no state" must be an object that
// outlives the call.
const std::string kNoState;

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

std::string Animator::ReadControllerField(const Json& v) {
    if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
        _controllerPath.clear();
        // An inline definition keeps its controller when the path is empty, so the two fields can
        // be read in either order.
        if (!_definition) SetController(nullptr);
        return {};
    }
    if (!v.is_string()) return "expected a resource path string, found " + v.dump();
    std::string error;
    auto c = AnimatorController::Load(v.get<std::string>(), error);
    // Failure returns before anything is changed, so the previous controller keeps playing.
    if (!c) return error;
    _controllerPath = v.get<std::string>();
    _definition.reset();
    SetController(std::move(c));
    return {};
}

std::string Animator::ReadDefinitionField(const Json& v) {
    // Null drops only the stored inline text. The controller stays, because it may have come from
    // the path field, which is usual when the definition is null.
    if (v.is_null()) {
        _definition.reset();
        return {};
    }
    std::string error;
    auto c = AnimatorController::FromJson(v, "inline animator definition", error);
    if (!c) return error;
    // The source document is kept because WriteFields gives it back as it was read.
    _definition = std::make_shared<const Json>(v);
    _controllerPath.clear();
    SetController(std::move(c));
    return {};
}

void Animator::WriteFields(Json& controller, Json& definition) const {
    std::string path = _controllerPath;
    // A controller handed straight to SetController has no stored path, so its path is looked up
    // from the object.
    if (path.empty() && !_definition && _controller) path = AnimatorController::PathOf(_controller.get());
    controller = path.empty() ? Json(nullptr) : Json(path);
    definition = _definition ? *_definition : Json(nullptr);
}

// Starts afresh: parameters return to the new controller's defaults and playback begins at its
// default state. Values set earlier are lost, so set parameters after this call.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _params.clear();
    _state = -1;
    // Raised here as well as in Enter, so that a change to a null controller is also noticed by
    // loops that compare the counter.
    ++_entrySerial;
    _time = 0.0f;
    if (!_controller) return;
    for (const auto& p : _controller->parameters) _params.push_back({p.name, Param{p.type, p.defaultValue}});
    Enter(_controller->defaultState, 0.0f);
}

bool Animator::SetControllerPath(std::string path) {
    std::string error;
    auto c = AnimatorController::Load(path, error);
    if (!c) {
        Log::Error("Animator on '" + GetGameObject().Name() + "': " + error);
        return false;
    }
    _controllerPath = std::move(path);
    _definition.reset();
    SetController(std::move(c));
    return true;
}

// Types match by kind: Trigger with Bool, and Int with Float. SetFloat therefore works on an Int
// parameter, but SetBool on a Float finds nothing. A wrong kind gives the same warning as a
// missing name, once per name.
Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameterType type, bool warn) {
    for (auto& [n, p] : _params)
        if (n == name) {
            bool flag = type == AnimatorParameterType::Trigger || type == AnimatorParameterType::Bool;
            bool pFlag = p.type == AnimatorParameterType::Trigger || p.type == AnimatorParameterType::Bool;
            if (flag == pFlag) return &p;
            break;
        }
    if (warn && _warned.insert("param:" + std::string(name)).second)
        Log::Warning("Animator on '" + GetGameObject().Name() + "': no parameter '" + std::string(name) +
                     "' of that type");
    return nullptr;
}

// Ignores the type, so getters read across kinds; a caller that cares, such as GetTrigger, checks
// it itself.
const Animator::Param* Animator::FindParamConst(std::string_view name) const {
    for (const auto& [n, p] : _params)
        if (n == name) return &p;
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, AnimatorParameterType::Trigger, true)) p->value = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, AnimatorParameterType::Trigger, true)) p->value = 0.0f;
}
bool Animator::GetTrigger(std::string_view name) const {
    const Param* p = FindParamConst(name);
    return p && p->type == AnimatorParameterType::Trigger && p->value != 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = FindParam(name, AnimatorParameterType::Bool, true)) p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    const Param* p = FindParamConst(name);
    return p && p->value != 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Param* p = FindParam(name, AnimatorParameterType::Int, true)) p->value = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    const Param* p = FindParamConst(name);
    // Rounds to nearest, so a Float parameter holding 2.6 reads as 3. A missing parameter reads as
    // 0.
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = FindParam(name, AnimatorParameterType::Float, true)) p->value = value;
}
float Animator::GetFloat(std::string_view name) const {
    const Param* p = FindParamConst(name);
    return p ? p->value : 0.0f;
}
bool Animator::HasParameter(std::string_view name) const { return FindParamConst(name) != nullptr; }

const AnimatorStateDef* Animator::CurrentState() const {
    if (!_controller || _state < 0) return nullptr;
    return &_controller->states[static_cast<size_t>(_state)];
}

const std::string& Animator::CurrentStateName() const {
    const AnimatorStateDef* s = CurrentState();
    return s ? s->name : kNoState;
}

// Not wrapped for looping states: 5 seconds into a 2 second loop gives 2.5, so an exit time above
// 1 waits for several rounds. A state without length counts as finished and gives 1.
float Animator::NormalizedTime() const {
    const AnimatorStateDef* s = CurrentState();
    if (!s) return 0.0f;
    float len = s->Length();
    return len > 0.0f ? _time / len : 1.0f;
}

Event<std::string>::Key Animator::OnEvent(std::string name, std::function<void()> fn) {
    return AnimationEvent.Add([name = std::move(name), fn = std::move(fn)](std::string n) {
        if (n == name) fn();
    });
}

Event<std::string>::Key Animator::OnStateEnd(std::string stateName, std::function<void()> fn) {
    return StateEnded.Add([name = std::move(stateName), fn = std::move(fn)](std::string n) {
        if (n == name) fn();
    });
}

// Begins a state and forgets what belonged to the previous one. The target caches are indexed by
// track, so they must be resized here before ResolveTarget runs for the new state.
void Animator::Enter(int state, float time) {
    _state = state;
    _time = time;
    _endFired = false;
    // Below zero because FireEvents takes only times greater than its start; with 0 an event at
    // the very beginning would be lost.
    _eventsDoneUpTo = -1.0f;
    ++_entrySerial;
    size_t n = CurrentState() ? CurrentState()->tracks.size() : 0;
    _targets.assign(n, Handle<GameObject>{});
    _targetResolved.assign(n, false);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!_controller) {
        Log::Warning("Animator: Play('" + std::string(stateName) + "') with no controller");
        return;
    }
    int s = _controller->StateIndex(stateName);
    if (s < 0) {
        if (_warned.insert("state:" + std::string(stateName)).second)
            Log::Warning("Animator on '" + GetGameObject().Name() + "': no state '" + std::string(stateName) + "'");
        return;
    }
    Enter(s, 0.0f);
    // A fraction of the state's length: 0.5 in a 2 second state starts at 1 second. Negative
    // values start at 0.
    float t = std::max(0.0f, normalizedTime) * CurrentState()->Length();
    // Events from the start up to the asked time are skipped: the state was jumped into.
    _time = t;
    // At a start of 0 the mark stays at -1, so events at time 0 still fire on the next Step.
    if (t > 0.0f) _eventsDoneUpTo = t;
    // Writes the pose at once, so it does not wait for the next Update.
    Apply();
}

bool Animator::Gone() const { return !Alive() || DestroyRequested(); }

GameObject* Animator::ResolveTarget(size_t track) {
    if (track >= _targets.size()) return nullptr;
    // An empty handle falls through to a new search on each call, so a target that appears or is
    // recreated later gets picked up.
    if (GameObject* g = _targets[track].Get()) return g;
    const AnimationTrack& t = CurrentState()->tracks[track];
    GameObject* g = nullptr;
    if (t.path.empty())
        g = &GetGameObject();
    else if (Transform* tr = GetTransform().Find(t.path))
        g = &tr->GetGameObject();
    // Warns only if the first search in this state fails, and once per path; a target that was
    // found and later vanished is skipped silently.
    if (!g && !_targetResolved[track] && _warned.insert("path:" + t.path).second)
        Log::Warning("Animator on '" + GetGameObject().Name() + "': no object '" + t.path + "' (state '" +
                     CurrentState()->name + "', track " + std::to_string(track) + ")");
    _targetResolved[track] = true;
    _targets[track] = g;
    return g;
}

void Animator::Apply() {
    const AnimatorStateDef* s = CurrentState();
    if (!s) return;
    float len = s->Length();
    float t = _time;
    // With a length of 2 and a time of 5, a looping state samples at 1 and any other state holds
    // its last pose at 2. _time itself stays unwrapped for NormalizedTime and FireEvents.
    if (s->loop && len > 0.0f)
        t = std::fmod(t, len);
    else if (t > len)
        t = len;
    uint64_t serial = _entrySerial;
    for (size_t i = 0; i < s->tracks.size(); ++i) {
        const AnimationTrack& tr = s->tracks[i];
        const AnimationSetter* set = AnimationBindings::Find(tr.property);
        if (!set) {
            if (_warned.insert("binding:" + tr.property).second)
                Log::Warning("Animator on '" + GetGameObject().Name() + "': no animation binding '" + tr.property +
                             "' (state '" + s->name + "', track " + std::to_string(i) + "); track ignored");
            continue;
        }
        GameObject* target = ResolveTarget(i);
        if (!target) continue;
        (*set)(*target, tr.Sample(t), tr.argument);
        // A binding may deactivate or destroy things; stop if that reached us.
        if (Gone() || serial != _entrySerial) return;
    }
}

// Fires the events in the half-open span (from, to], so consecutive steps neither repeat nor miss
// one. Returns false when a handler destroyed the animator or entered a state, and the caller must
// then stop at once.
bool Animator::FireEvents(float from, float to) {
    const AnimatorStateDef* s = CurrentState();
    if (!s || s->events.empty()) return true;
    std::weak_ptr<void> alive = AliveToken();
    uint64_t serial = _entrySerial;
    float len = s->Length();
    // Collect first: the state definition stays valid, but handlers may do anything.
    std::vector<std::string> due;
    if (s->loop && len > 0.0f) {
        // Checks each round the span touches. With length 2, an event at 0.5 and a span from 1.9
        // to 4.6, rounds 0 to 2 give 0.5, 2.5 and 4.5, of which the last two fire. The lower bound
        // of 0 covers the starting mark of -1.
        int first = std::max(0, static_cast<int>(std::floor(from / len)));
        int last = static_cast<int>(std::floor(to / len));
        for (int k = first; k <= last; ++k)
            for (const auto& e : s->events) {
                float at = static_cast<float>(k) * len + std::min(s->EventTime(e), len);
                if (at > from && at <= to) due.push_back(e.name);
            }
    } else {
        for (const auto& e : s->events) {
            float at = std::min(s->EventTime(e), len);
            if (at > from && at <= to) due.push_back(e.name);
        }
    }
    for (const auto& name : due) {
        AnimationEvent.Invoke(name);
        // The token is tested first because the other two checks read members, which are gone if
        // the handler deleted the animator.
        if (alive.expired() || Gone() || serial != _entrySerial) return false;
    }
    return true;
}

// All conditions must hold, so an empty list holds at once; a condition on an unknown parameter
// blocks its transition.
bool Animator::ConditionsHold(const AnimatorTransitionDef& t) const {
    for (const auto& c : t.conditions) {
        const Param* p = FindParamConst(c.parameter);
        if (!p) return false;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = p->value != 0.0f;
                break;
            case ConditionMode::IfNot:
                ok = p->value == 0.0f;
                break;
            case ConditionMode::Greater:
                ok = p->value > c.threshold;
                break;
            case ConditionMode::Less:
                ok = p->value < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = p->value == c.threshold;
                break;
            case ConditionMode::NotEquals:
                ok = p->value != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

const AnimatorTransitionDef* Animator::FindTransition() const {
    const AnimatorStateDef* s = CurrentState();
    // Any-state transitions come first, then the current state's, each in the order written.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& t : _controller->transitions) {
            bool any = t.from == "*";
            if ((pass == 0) != any) continue;
            if (!any && t.from != s->name) continue;
            // Without this an any-state transition whose condition stays true would restart its
            // own target over and over.
            if (any && t.to == s->name && !t.canTransitionToSelf) continue;
            if (t.hasExitTime && NormalizedTime() < t.exitTime) continue;
            if (ConditionsHold(t)) return &t;
        }
    return nullptr;
}

void Animator::Step(float seconds) {
    if (!CurrentState() || Gone()) return;
    std::weak_ptr<void> alive = AliveToken();
    // Held for the step: a callback may swap the controller while its states are in use.
    std::shared_ptr<const AnimatorController> keep = _controller;
    float remaining = std::max(0.0f, seconds) * _speed;
    // The first pass uses up the frame time; later passes use only what a transition left over, so
    // several short states can go by in one frame.
    for (int guard = 0; guard <= kMaxTransitionsPerStep; ++guard) {
        const AnimatorStateDef* s = CurrentState();
        _time += remaining * s->speed;
        remaining = 0.0f;
        uint64_t serial = _entrySerial;
        // The pose is written before events fire, so handlers see the objects where this step puts
        // them.
        Apply();
        if (alive.expired() || Gone()) return;
        if (serial != _entrySerial) return;
        float from = _eventsDoneUpTo;
        // Moved on before the handlers run; done afterwards, it would overwrite the mark that a
        // Play call inside a handler has just reset.
        _eventsDoneUpTo = _time;
        if (!FireEvents(from, _time)) return;
        float len = s->Length();
        // Reported once per entry and only for states that do not loop. The flag is set before the
        // call for the same reason as the event mark.
        if (!s->loop && !_endFired && _time >= len) {
            _endFired = true;
            StateEnded.Invoke(s->name);
            if (alive.expired() || Gone() || serial != _entrySerial) return;
        }
        const AnimatorTransitionDef* t = FindTransition();
        if (!t) return;
        float leftover = 0.0f;
        // Time past the exit point carries over to the next state, so the frame rate does not
        // delay a chain. With length 2, exit time 0.75 and speed 1, a time of 1.6 leaves 0.1
        // seconds. Dividing by the state's speed undoes its scaling before the next state applies
        // its own.
        if (t->hasExitTime && len > 0.0f && s->speed > 0.0f)
            leftover = std::max(0.0f, (_time - t->exitTime * len) / s->speed);
        // Taking a transition consumes just the triggers it tested. A trigger that no transition
        // used stays set until one does or ResetTrigger clears it.
        for (const auto& c : t->conditions)
            if (const AnimatorParameterDef* p = _controller->FindParameter(c.parameter))
                if (p->type == AnimatorParameterType::Trigger) ResetTrigger(c.parameter);
        Enter(_controller->StateIndex(t->to), 0.0f);
        remaining = leftover;
    }
}

void Animator::Awake() {
    // SetController has normally entered the default state by now, and the check keeps that
    // playback from restarting.
    if (_controller && _state < 0) Enter(_controller->defaultState, 0.0f);
}

// Unscaled time lets an animation run on while the game's own time is slowed or stopped.
void Animator::Update() { Step(_unscaledTime ? GetTime().UnscaledDeltaTime() : GetTime().DeltaTime()); }

}  // namespace df
