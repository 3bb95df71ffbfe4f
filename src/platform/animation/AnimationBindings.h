#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace df {

class GameObject;

/// A sampled track value: 1 to 4 floats (a float, a vector, a colour).
struct AnimValue {
    float v[4] = {0, 0, 0, 0};
    int count = 1;

    AnimValue() = default;
    AnimValue(float f) : v{f, 0, 0, 0}, count(1) {}
    AnimValue(Vec2 p) : v{p.x, p.y, 0, 0}, count(2) {}
    AnimValue(Vec3 p) : v{p.x, p.y, p.z, 0}, count(3) {}
    AnimValue(Color c) : v{c.r, c.g, c.b, c.a}, count(4) {}

    float AsFloat() const { return v[0]; }
    /// A single number stands for all three axes (a uniform scale).
    Vec3 AsVec3() const { return count == 1 ? Vec3{v[0], v[0], v[0]} : Vec3{v[0], v[1], v[2]}; }
    /// Three numbers are an opaque colour.
    Color AsColor() const { return {v[0], v[1], v[2], count >= 4 ? v[3] : 1.0f}; }
    static AnimValue Lerp(const AnimValue& a, const AnimValue& b, float t);
};

/// Writes a sampled value to the target object. argument is the track's "name" (the material
/// property of a "material" track, for example); empty when the track has none.
using AnimationSetter = std::function<void(GameObject& target, const AnimValue& value, const std::string& argument)>;

/// Properties animation tracks can drive, by name. Built in: "position" (local, 3), "scale"
/// (local, 3 or 1 for uniform), "rotation" (local euler z in degrees, 1), "euler" (local euler
/// degrees, 3), "active" (1: active when >= 0.5). Other layers register theirs at startup, e.g.
///     AnimationBindings::Register("color", [](GameObject& g, const AnimValue& v, const std::string&) {...});
/// Tracks naming an unregistered property are skipped with one warning per animator.
class AnimationBindings {
public:
    /// Adds or replaces a binding.
    static void Register(std::string property, AnimationSetter setter);
    static void Unregister(std::string_view property);
    /// The setter, or nullptr when nothing is registered under that name.
    static const AnimationSetter* Find(std::string_view property);
};

}  // namespace df
