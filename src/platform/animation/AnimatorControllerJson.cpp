// Reading animator controllers from JSON. Every fault names the file, the state and the track.

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "platform/animation/AnimatorController.h"

namespace df {

namespace {

using Json = nlohmann::json;

/// Thrown inside this file only, caught by FromJson and turned into its error text.
struct ParseError {
    std::string text;
};

// Joins place and fault as "where: what". Being noreturn, it lets callers treat the code after a
// failed check as unreachable. ParseError does not derive from std::exception, so FromJson needs
// its own catch clause for it.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw ParseError{where + ": " + what}; }

// Rejects a misspelt key instead of letting it fall back to a default in silence. It also proves
// the value is an object, so callers run it before they look up members.
void OnlyKeys(const Json& obj, const std::string& where, std::initializer_list<std::string_view> allowed) {
    if (!obj.is_object()) Fail(where, "expected an object, found " + obj.dump());
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok = false;
        for (auto a : allowed) ok = ok || a == it.key();
        if (!ok) Fail(where, "unknown key '" + it.key() + "'");
    }
}

std::string GetString(const Json& obj, const char* key, const std::string& where, bool required,
                      std::string fallback = {}) {
    // The presence check has to come before the lookup: operator[] on a const Json object must not
    // be given a missing key. The other getters keep the same order.
    if (!obj.contains(key)) {
        if (required) Fail(where, std::string("missing \"") + key + "\"");
        return fallback;
    }
    const Json& v = obj[key];
    // A key that is present but null is an error here, not a request for the fallback. An empty
    // string passes, even when the key is required.
    if (!v.is_string()) Fail(where, std::string("\"") + key + "\" must be a string, found " + v.dump());
    return v.get<std::string>();
}

float ToFloat(const Json& v, const std::string& where, const char* what) {
    if (!v.is_number()) Fail(where, std::string(what) + " must be a number, found " + v.dump());
    float f = v.get<float>();
    // A JSON number may fit a double but not a float: 1e39 becomes infinity when narrowed and is
    // refused here, before it can spread through the animation maths.
    if (!std::isfinite(f)) Fail(where, std::string(what) + " is not finite");
    return f;
}

float GetFloat(const Json& obj, const char* key, const std::string& where, float fallback) {
    if (!obj.contains(key)) return fallback;
    return ToFloat(obj[key], where, (std::string("\"") + key + "\"").c_str());
}

bool GetBool(const Json& obj, const char* key, const std::string& where, bool fallback) {
    if (!obj.contains(key)) return fallback;
    if (!obj[key].is_boolean())
        Fail(where, std::string("\"") + key + "\" must be true or false, found " + obj[key].dump());
    return obj[key].get<bool>();
}

// Returns a reference into obj, so the document must outlive its use. A missing key yields a
// shared static empty array, which lets callers loop without a special case and without holding a
// dangling reference.
const Json& GetArray(const Json& obj, const char* key, const std::string& where) {
    static const Json empty = Json::array();
    if (!obj.contains(key)) return empty;
    if (!obj[key].is_array()) Fail(where, std::string("\"") + key + "\" must be an array, found " + obj[key].dump());
    return obj[key];
}

// Accepts three forms: a bare number, a hex colour string, or an array of one to four numbers.
// Each component goes through ToFloat, so non-numeric and infinite entries fail with the caller's
// location.
AnimValue ParseValue(const Json& v, const std::string& where) {
    AnimValue out;
    if (v.is_number()) return AnimValue(ToFloat(v, where, "value"));
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // Length 7 is '#' plus six digits and length 9 adds two for alpha. Checking every digit
        // first matters because stoul would accept a valid prefix and ignore the rest, or throw an
        // error that lacks the location.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            unsigned long n = std::stoul(s.substr(1), nullptr, 16);
            if (s.size() == 7) return AnimValue(Color::Hex(static_cast<uint32_t>(n)));
            // The alpha byte is last, so it is split off before the colour is built. For
            // "#FF800080", n >> 8 gives 0xFF8000 and n & 0xff gives 128, an alpha of about 0.502.
            return AnimValue(Color::Hex(static_cast<uint32_t>(n >> 8), static_cast<float>(n & 0xff) / 255.0f));
        }
        Fail(where, "value \"" + s + "\" is not a colour \"#RRGGBB\"");
    }
    if (!v.is_array() || v.empty() || v.size() > 4)
        Fail(where, "value must be a number, 1 to 4 numbers or \"#RRGGBB\", found " + v.dump());
    // The size check above keeps count within 1 to 4 and the index below within 0 to 3.
    out.count = static_cast<int>(v.size());
    for (size_t i = 0; i < v.size(); ++i) out.v[i] = ToFloat(v[i], where, "value");
    return out;
}

// A string picks a named ease, which converts to a curve on return. Anything else must be an
// object holding "keys"; a number or an array therefore fails in OnlyKeys with "expected an
// object".
AnimationCurve ParseCurve(const Json& v, const std::string& where) {
    if (v.is_string()) {
        Ease e;
        if (!AnimationCurve::ParseEase(v.get<std::string>(), e))
            Fail(where, "unknown curve '" + v.get<std::string>() +
                            "' (linear, easeIn, easeOut, easeInOut, back, bounce, constant, or {\"keys\": ...})");
        return e;
    }
    OnlyKeys(v, where + ", curve", {"keys"});
    std::vector<CurveKey> keys;
    for (const Json& k : GetArray(v, "keys", where + ", curve")) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            Fail(where + ", curve",
                 "a key is [time, value] or [time, value, inTangent, outTangent], found " + k.dump());
        CurveKey ck;
        ck.time = ToFloat(k[0], where + ", curve", "key time");
        ck.value = ToFloat(k[1], where + ", curve", "key value");
        // Tangents come as a pair or not at all. A two-element key leaves both at the defaults of
        // CurveKey.
        if (k.size() == 4) {
            ck.inTangent = ToFloat(k[2], where + ", curve", "tangent");
            ck.outTangent = ToFloat(k[3], where + ", curve", "tangent");
        }
        keys.push_back(ck);
    }
    // This also catches an object without "keys", since GetArray then returns the empty array and
    // the loop adds nothing.
    if (keys.size() < 2) Fail(where + ", curve", "a custom curve needs at least two keys");
    return AnimationCurve::FromKeys(std::move(keys));
}

// Builds one track in file order: target, track-wide curve, wrap mode, then keys. The first fault
// throws, so a half-read track never reaches the caller.
AnimationTrack ParseTrack(const Json& j, const std::string& where) {
    OnlyKeys(j, where, {"path", "property", "name", "curve", "wrap", "keys"});
    AnimationTrack t;
    t.path = GetString(j, "path", where, false);
    t.property = GetString(j, "property", where, true);
    t.argument = GetString(j, "name", where, false);
    // From here on errors also name the property, for example "state 'Run', track 0 (alpha)". That
    // is only possible once the property has been read.
    std::string w = where + " (" + t.property + ")";
    if (j.contains("curve")) t.curve = ParseCurve(j["curve"], w);
    std::string wrap = GetString(j, "wrap", w, false, "clamp");
    if (wrap == "clamp")
        t.wrap = TrackWrap::Clamp;
    else if (wrap == "loop")
        t.wrap = TrackWrap::Loop;
    else if (wrap == "pingPong")
        t.wrap = TrackWrap::PingPong;
    else
        Fail(w, "unknown wrap '" + wrap + "' (clamp, loop, pingPong)");
    const Json& keys = GetArray(j, "keys", w);
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string kw = w + ", key " + std::to_string(i);
        const Json& k = keys[i];
        AnimationKey key;
        // The short form [time, value] cannot carry a curve; a key that needs its own must use the
        // object form below.
        if (k.is_array()) {
            if (k.size() != 2)
                Fail(kw, "a key is [time, value] or {\"time\", \"value\", \"curve\"}, found " + k.dump());
            key.time = ToFloat(k[0], kw, "time");
            key.value = ParseValue(k[1], kw);
        } else {
            OnlyKeys(k, kw, {"time", "value", "curve"});
            // Both are checked together because the lookups below read them directly, with no
            // fallback.
            if (!k.contains("time") || !k.contains("value")) Fail(kw, "needs \"time\" and \"value\"");
            key.time = ToFloat(k["time"], kw, "time");
            key.value = ParseValue(k["value"], kw);
            if (k.contains("curve")) {
                // The flag records that the key brought its own curve, which the curve member
                // alone could not show.
                key.hasCurve = true;
                key.curve = ParseCurve(k["curve"], kw);
            }
        }
        // One check serves both key forms. Zero is allowed.
        if (key.time < 0.0f) Fail(kw, "time is negative");
        t.keys.push_back(std::move(key));
    }
    // Called after the loop so that it sees the complete list of keys.
    t.WidenScalarKeys();
    return t;
}

AnimatorStateDef ParseState(const Json& j, const std::string& source, size_t index) {
    // Errors use the index until the name is known, then switch to the name. A state without a
    // name is thus still traceable, as "state 3".
    std::string where = source + ": state " + std::to_string(index);
    OnlyKeys(j, where, {"name", "length", "loop", "speed", "tracks", "events"});
    AnimatorStateDef s;
    s.name = GetString(j, "name", where, true);
    where = source + ": state '" + s.name + "'";
    // A missing length is stored as -1, so zero stays distinct from "not given".
    s.length = GetFloat(j, "length", where, -1.0f);
    s.loop = GetBool(j, "loop", where, false);
    s.speed = GetFloat(j, "speed", where, 1.0f);
    const Json& tracks = GetArray(j, "tracks", where);
    for (size_t i = 0; i < tracks.size(); ++i)
        s.tracks.push_back(ParseTrack(tracks[i], where + ", track " + std::to_string(i)));
    const Json& events = GetArray(j, "events", where);
    for (size_t i = 0; i < events.size(); ++i) {
        std::string ew = where + ", event " + std::to_string(i);
        OnlyKeys(events[i], ew, {"name", "time", "normalizedTime"});
        AnimationEventDef e;
        e.name = GetString(events[i], "name", ew, true);
        bool hasTime = events[i].contains("time"), hasNorm = events[i].contains("normalizedTime");
        // The two flags are equal when both keys are present and when neither is, so one
        // comparison rejects both cases.
        if (hasTime == hasNorm) Fail(ew + " ('" + e.name + "')", "give exactly one of \"time\" or \"normalizedTime\"");
        // Both units share the time member, and this flag tells them apart. With
        // {"normalizedTime": 0.5}, time is 0.5 and normalized is true.
        e.normalized = hasNorm;
        // The fallback of 0 is not reached, because the check above proved that the chosen key
        // exists.
        e.time = GetFloat(events[i], hasNorm ? "normalizedTime" : "time", ew, 0.0f);
        s.events.push_back(std::move(e));
    }
    return s;
}

// The key that names the parameter also selects how the test is read: a trigger takes no operand,
// a bool takes an optional "equals", and int and float need one comparison with a number.
AnimatorCondition ParseCondition(const Json& j, const std::string& where) {
    OnlyKeys(j, where, {"trigger", "bool", "int", "float", "equals", "notEquals", "greater", "less"});
    AnimatorCondition c;
    if (j.contains("trigger")) {
        c.parameter = GetString(j, "trigger", where, true);
        c.mode = ConditionMode::If;
    } else if (j.contains("bool")) {
        c.parameter = GetString(j, "bool", where, true);
        // A missing "equals" means true. {"bool": "grounded"} becomes If, and adding "equals":
        // false makes it IfNot.
        c.mode = GetBool(j, "equals", where, true) ? ConditionMode::If : ConditionMode::IfNot;
    } else if (j.contains("int") || j.contains("float")) {
        c.parameter = GetString(j, j.contains("int") ? "int" : "float", where, true);
        const char* modes[] = {"equals", "notEquals", "greater", "less"};
        // Must stay in the same order as modes, since the loop pairs the two arrays by index.
        const ConditionMode values[] = {ConditionMode::Equals, ConditionMode::NotEquals, ConditionMode::Greater,
                                        ConditionMode::Less};
        int found = 0;
        for (int i = 0; i < 4; ++i)
            if (j.contains(modes[i])) {
                c.mode = values[i];
                // The threshold is a float even when the parameter is an int.
                c.threshold = ToFloat(j[modes[i]], where, modes[i]);
                ++found;
            }
        // Counting matches catches both none and several. {"int": "hp", "greater": 0, "less": 10}
        // finds two and is refused, where the last match would otherwise win.
        if (found != 1) Fail(where, "give one of \"equals\", \"notEquals\", \"greater\", \"less\"");
    } else {
        Fail(where, "a condition names a \"trigger\", \"bool\", \"int\" or \"float\"");
    }
    return c;
}

}  // namespace

// Parses parameters, states, the default state and transitions into a new controller, then
// validates the whole. Faults in the helpers arrive here as exceptions and leave as a null result
// with text in error; on success error is not touched.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const Json& doc, const std::string& source,
                                                                       std::string& error) {
    try {
        OnlyKeys(doc, source, {"name", "parameters", "defaultState", "states", "transitions"});
        auto c = std::make_shared<AnimatorController>();
        // A controller without a name takes the source string as its name.
        c->name = GetString(doc, "name", source, false, source);
        const Json& params = GetArray(doc, "parameters", source);
        for (size_t i = 0; i < params.size(); ++i) {
            std::string where = source + ": parameter " + std::to_string(i);
            OnlyKeys(params[i], where, {"name", "type", "default"});
            AnimatorParameterDef p;
            p.name = GetString(params[i], "name", where, true);
            where += " ('" + p.name + "')";
            std::string type = GetString(params[i], "type", where, true);
            if (type == "trigger")
                p.type = AnimatorParameterType::Trigger;
            else if (type == "bool")
                p.type = AnimatorParameterType::Bool;
            else if (type == "int")
                p.type = AnimatorParameterType::Int;
            else if (type == "float")
                p.type = AnimatorParameterType::Float;
            else
                Fail(where, "unknown type '" + type + "' (trigger, bool, int, float)");
            if (params[i].contains("default")) {
                const Json& d = params[i]["default"];
                // Defaults share one float member whatever the type: a bool is stored as 1 or 0,
                // and int and float store the number itself. A trigger may not have one.
                if (p.type == AnimatorParameterType::Bool)
                    p.defaultValue = GetBool(params[i], "default", where, false) ? 1.0f : 0.0f;
                else if (p.type == AnimatorParameterType::Trigger)
                    Fail(where, "a trigger has no default");
                else
                    p.defaultValue = ToFloat(d, where, "\"default\"");
            }
            // The lookup has to come before the push_back, or each parameter would find itself and
            // count as a duplicate.
            if (c->FindParameter(p.name)) Fail(where, "defined twice");
            c->parameters.push_back(std::move(p));
        }
        const Json& states = GetArray(doc, "states", source);
        for (size_t i = 0; i < states.size(); ++i) c->states.push_back(ParseState(states[i], source, i));
        if (doc.contains("defaultState")) {
            std::string d = GetString(doc, "defaultState", source, true);
            // StateIndex can only find states already stored, so the states are parsed first. A
            // negative result means no such state.
            c->defaultState = c->StateIndex(d);
            if (c->defaultState < 0) Fail(source, "defaultState '" + d + "' is not a state");
        }
        const Json& transitions = GetArray(doc, "transitions", source);
        for (size_t i = 0; i < transitions.size(); ++i) {
            std::string where = source + ": transition " + std::to_string(i);
            const Json& j = transitions[i];
            OnlyKeys(j, where, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
            AnimatorTransitionDef t;
            // The two ends are kept as names and are not looked up in this loop.
            t.from = GetString(j, "from", where, true);
            t.to = GetString(j, "to", where, true);
            where += " ('" + t.from + "' -> '" + t.to + "')";
            // Presence is stored separately because the fallback for exitTime is 1, which a file
            // may also give explicitly.
            t.hasExitTime = j.contains("exitTime");
            t.exitTime = GetFloat(j, "exitTime", where, 1.0f);
            t.duration = GetFloat(j, "duration", where, 0.0f);
            t.canTransitionToSelf = GetBool(j, "canTransitionToSelf", where, false);
            const Json& conds = GetArray(j, "conditions", where);
            for (size_t k = 0; k < conds.size(); ++k)
                t.conditions.push_back(ParseCondition(conds[k], where + ", condition " + std::to_string(k)));
            c->transitions.push_back(std::move(t));
        }
        // Runs last, on the filled controller, for checks that need more than one entry at a time.
        // Any text it returns becomes the error.
        std::string e = c->Validate();
        if (!e.empty()) Fail(source, e);
        return c;
    } catch (const ParseError& e) {
        error = e.text;
    } catch (const std::exception& e) {
        // Errors thrown by libraries carry no location, so the source is put in front here.
        error = source + ": " + e.what();
    }
    // The partly filled controller was released when the exception left the try block, so callers
    // see a complete controller or none.
    return nullptr;
}

}  // namespace df
