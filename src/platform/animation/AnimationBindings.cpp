/*
 * Holds the process-wide table from property name to the function that writes an animated value
 * into a game object, together with the blend of two such values. The table starts with the
 * transform and active-state setters, and later registrations go into the same map.
 */
#include "platform/animation/AnimationBindings.h"

#include <map>

#include "platform/scene/GameObject.h"

namespace df {

AnimValue AnimValue::Lerp(const AnimValue& a, const AnimValue& b, float t) {
    AnimValue r;
    r.count = std::max(a.count, b.count);
    // The factor is not clamped, so an overshooting curve carries the result past b: from 0 to 10
    // with t = 1.1 gives 11.
    for (int i = 0; i < 4; ++i) r.v[i] = a.v[i] + (b.v[i] - a.v[i]) * t;
    return r;
}

namespace {

using Map = std::map<std::string, AnimationSetter, std::less<>>;

Map MakeBuiltIns() {
    Map m;
    m["position"] = [](GameObject& g, const AnimValue& v, const std::string&) {
        g.GetTransform().SetLocalPosition(v.AsVec3());
    };
    m["scale"] = [](GameObject& g, const AnimValue& v, const std::string&) {
        g.GetTransform().SetLocalScale(v.AsVec3());
    };
    m["rotation"] = [](GameObject& g, const AnimValue& v, const std::string&) {
        Vec3 e = g.GetTransform().LocalEulerAngles();
        g.GetTransform().SetLocalEulerAngles({e.x, e.y, v.AsFloat()});
    };
    m["euler"] = [](GameObject& g, const AnimValue& v, const std::string&) {
        g.GetTransform().SetLocalEulerAngles(v.AsVec3());
    };
    m["active"] = [](GameObject& g, const AnimValue& v, const std::string&) {
        bool on = v.AsFloat() >= 0.5f;
        // Skips the call when the state already matches, since a track writes its value again on
        // each step.
        if (g.ActiveSelf() != on) g.SetActive(on);
    };
    return m;
}

Map& Bindings() {
    // Built on the first call, so code that registers during static initialisation finds the map
    // ready whatever the order of source files.
    static Map bindings = MakeBuiltIns();
    return bindings;
}

}  // namespace

void AnimationBindings::Register(std::string property, AnimationSetter setter) {
    Bindings()[std::move(property)] = std::move(setter);
}

void AnimationBindings::Unregister(std::string_view property) {
    auto& b = Bindings();
    auto it = b.find(property);
    if (it != b.end()) b.erase(it);
}

const AnimationSetter* AnimationBindings::Find(std::string_view property) {
    auto& b = Bindings();
    auto it = b.find(property);
    return it == b.end() ? nullptr : &it->second;
}

}  // namespace df
