#pragma once

#include <string>

#include "core/GameHarness.h"

namespace df::test {

/// An active ball of `scale` at a world point, as the level templates write one.
inline std::string BallJson(const std::string& name, float x, float y, float scale = 0.3f, float gravityScale = 1.0f) {
    return R"({"name": ")" + name + R"(", "position": [)" + Num(x) + "," + Num(y) + R"(, 0], "scale": [)" + Num(scale) + "," +
           Num(scale) + "," + Num(scale) + R"(], "layer": 8, "components": [{"type": "Rigidbody2D", "angularDrag": 0.6, "gravityScale": )" +
           Num(gravityScale) +
           R"(}, {"type": "CircleCollider2D", "radius": 0.5}, {"type": "MeshRenderer", "mesh": "Sphere", "materials": ["Ball"]},
           {"type": "Ball", "ballType": 0, "currentState": 2}, {"type": "BallUgly"}]})";
}

/// A gravel band of `height` centred at y, drawn by a GravelLook.
inline std::string GravelJson(float y, float height) {
    return R"({"name": "Gravel", "position": [0, )" + Num(y) + R"(, 0], "scale": [4, )" + Num(height) +
           R"(, 1], "components": [{"type": "GravelZone"}], "children": [{"name": "Look", "components": [
           {"type": "MeshRenderer", "materials": ["Gravel"]}, {"type": "GravelLook"}]}]})";
}

}  // namespace df::test
