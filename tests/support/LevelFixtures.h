/*
 * Writes level templates and catalogues as JSON text, measures the sand left in a level, and gives
 * test fixtures their shared frame stepping and finger input. A LevelSpec goes through LevelJson,
 * which puts its children, often made by SpawnerJson, after a fixed set of objects. Once a level
 * runs, the sand helpers read the polygons of its GroundController and skip null entries.
 * LevelPlay reaches Frame, Touch and Ground through the derived fixture, so one set of helpers
 * serves every fixture that supplies those three.
 */
#pragma once

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <clipper.hpp>

#include "ground/Ground.h"
#include "ground/GroundController.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace df::test {

/// A small level template: a sand block of `width` between world heights `bottom` and `top`,
/// the truck's place at the origin, walls down to the truck, and whatever `children` adds.
struct LevelSpec {
    // Pasted into the JSON unescaped, so it must hold no quotes or backslashes.
    std::string name;
    float top = 10.0f;
    float bottom = 3.0f;
    float width = 4.0f;
    // Each entry must be one complete JSON object, without a trailing comma.
    std::vector<std::string> children;
    /// More fields of the Level component, JSON: ", \"openingPan\": true".
    std::string levelFields = {};
};

// Fixed notation with four decimals, so 0.1 becomes 0.1000 and no exponent turns up in the JSON.
inline std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(v));
    return buf;
}

/// A spawner of `count` balls (`medium` of them medium) in a pocket cut around it.
inline std::string SpawnerJson(float x, float y, int count, int medium, float radius, float pocket) {
    std::string json = R"({"name": "Spawner", "position": [)" + Num(x) + "," + Num(y) +
                       R"(, 0], "components": [{"type": "BallSpawner", "count": )" + std::to_string(count) +
                       R"(, "mediumBallCount": )" + std::to_string(medium) + R"(, "radius": )" + Num(radius) +
                       R"(, "ballTemplate": "Balls/Ball"})";
    // The components array is still open here, so the hole joins as a second component. A pocket
    // of 0 leaves it out and cuts nothing.
    if (pocket > 0) json += R"(, {"type": "HoleInGround", "radius": )" + Num(pocket) + "}";
    return json + "]}";
}

inline std::string LevelJson(const LevelSpec& s) {
    // For top 10 and bottom 3 the centre is 6.5 and the height 7.1. The quad is turned by 90
    // degrees, so its x scale carries the height and its y scale the width.
    float backY = (s.top + s.bottom) * 0.5f;
    float backH = s.top - s.bottom + 0.1f;
    // The walls run from y 0.5 up to the sand: bottom 3 gives a height of 2.5 centred on 1.75. A
    // bottom of 0.5 or less would leave no wall.
    float wallH = s.bottom - 0.5f;
    std::vector<std::string> kids = {
        R"({"name": "StartPoint", "position": [0, )" + Num(s.top + 0.1f) + ", 0]}",
        R"({"name": "Back", "position": [0, )" + Num(backY) + R"(, 0.6], "rotation": [0, 0, 90], "scale": [)" + Num(backH) +
            ", " + Num(s.width) + ", 1]}",
        R"({"name": "Ground", "components": [{"type": "GroundController", "groundPreset": "Ground/Ground", "size": [)" +
            Num(s.width) + ", 10]}]}",
        R"({"name": "Wall Left", "position": [-2.3, )" + Num(0.5f + wallH * 0.5f) + R"(, 0], "scale": [0.2, )" + Num(wallH) +
            R"(, 1], "components": [{"type": "BoxCollider2D", "size": [1, 1]}]})",
        R"({"name": "Wall Right", "position": [2.3, )" + Num(0.5f + wallH * 0.5f) + R"(, 0], "scale": [0.2, )" + Num(wallH) +
            R"(, 1], "components": [{"type": "BoxCollider2D", "size": [1, 1]}]})",
        R"({"name": "FinishPlace", "components": [{"type": "FinishPlace", "FinishStand": {"ref": "FinishPlace/Stand"},
            "CompleteButtonAttachPoint": {"ref": "FinishPlace/Button Point"}}], "children": [
            {"name": "Stand", "position": [0, -5, 0.3]}, {"name": "Button Point", "position": [0, 3.5, 0]},
            {"name": "Fireworks", "active": false}]})"};
    kids.insert(kids.end(), s.children.begin(), s.children.end());
    // The reference to "Ground" relies on the name given to that child above. The extra level
    // fields follow a finished field, hence their own leading comma.
    std::string json = R"({"note": "test fixture", "root": {"name": ")" + s.name +
                       R"(", "components": [{"type": "Level", "GroundController": {"ref": "Ground"}, "additionalWidth": 0)" + s.levelFields + R"(}], "children": [)";
    for (size_t i = 0; i < kids.size(); ++i) json += (i ? ",\n" : "\n") + kids[i];
    return json + "]}}";
}

inline std::string CatalogueJson(const std::vector<std::string>& levels, const std::vector<std::string>& bonus,
                                 const std::vector<std::string>& fallback) {
    // An empty list gives "[]"; names are quoted but not escaped.
    auto list = [](const std::vector<std::string>& v) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) s += (i ? ", \"" : "\"") + v[i] + "\"";
        return s + "]";
    };
    return R"({"levels": )" + list(levels) + R"(, "bonusLevels": )" + list(bonus) + R"(, "fallbackLevels": )" + list(fallback) +
           R"(, "chunks": []})";
}

/// Total area of the sand, square world units.
inline double SandArea(const GroundController& ground) {
    double a = 0;
    // The sign of Clipper's area follows the winding, so each path is made positive before it is
    // added.
    for (const auto& g : ground.Grounds())
        if (g) a += std::fabs(ClipperLib::Area(g->Path()));
    // Paths hold 100 units per world unit, so areas are 10,000 times too large: a 4 by 7 block
    // measures 280,000 and comes out as 28.
    return a * 1e-4;
}
inline bool IsSand(const GroundController& ground, Vec2 p) {
    ClipperLib::IntPoint ip(static_cast<ClipperLib::cInt>(p.x * 100), static_cast<ClipperLib::cInt>(p.y * 100));
    // PointInPolygon gives 1 inside, 0 outside and -1 on the edge, so a point on the outline does
    // not count as sand.
    for (const auto& g : ground.Grounds())
        if (g && ClipperLib::PointInPolygon(ip, g->Path()) == 1) return true;
    return false;
}
// Returns copies, which a test can hold on to and compare after more digging.
inline std::vector<ClipperLib::Path> SandPaths(const GroundController& ground) {
    std::vector<ClipperLib::Path> out;
    for (const auto& g : ground.Grounds())
        if (g) out.push_back(g->Path());
    return out;
}

/// What every fixture that plays a level offers its tests, on top of its own Frame(dt),
/// Touch(kind, finger, world) and Ground().
template <typename Play>
class LevelPlay {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    // Whole frames only: 0.3 s is about 18 steps, and 0 seconds steps nothing.
    void Run(float seconds, float dt = kDt) {
        for (float t = 0; t < seconds; t += dt) Self().Frame(dt);
    }
    /// Steps frames until `done` holds or `maxSeconds` of game time pass; returns `done()`.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds, float dt = kDt) {
        // The condition is tested before each frame, so one that already holds costs no time. It
        // is called once more for the result and must bear that.
        for (float t = 0; t < maxSeconds && !done(); t += dt) Self().Frame(dt);
        return done();
    }
    void Down(int finger, Vec2 world) { Self().Touch(InputEvent::Kind::FingerDown, finger, world); }
    void Move(int finger, Vec2 world) { Self().Touch(InputEvent::Kind::FingerMove, finger, world); }
    void Up(int finger, Vec2 world) { Self().Touch(InputEvent::Kind::FingerUp, finger, world); }

    // The test:: prefix is needed, since the member of the same name hides the free function.
    double SandArea() { return test::SandArea(Self().Ground()); }
    bool IsSand(Vec2 p) { return test::IsSand(Self().Ground(), p); }
    std::vector<ClipperLib::Path> SandPaths() { return test::SandPaths(Self().Ground()); }

private:
    // Valid only while Play itself derives from LevelPlay<Play>.
    Play& Self() { return static_cast<Play&>(*this); }
};

}  // namespace df::test
