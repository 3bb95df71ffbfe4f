#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <clipper.hpp>

#include "TempDir.h"
#include "core/GameManager.h"
#include "shell/GameSession.h"
#include "ground/Ground.h"
#include "ground/GroundController.h"
#include "levels/Level.h"
#include "persistence/MavloGameConfig.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "progress/GameData.h"
#include "sdk/LocalMavlo.h"
#include "sdk/Mavlo.h"

namespace df::test {

/// A small level template: a sand block of `width` between world heights `bottom` and `top`,
/// the truck's place at the origin, walls down to the truck, and whatever `children` adds.
struct LevelSpec {
    std::string name;
    float top = 10.0f;
    float bottom = 3.0f;
    float width = 4.0f;
    std::vector<std::string> children;
    /// More fields of the Level component, JSON: ", \"openingPan\": true".
    std::string levelFields = {};
};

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
    if (pocket > 0) json += R"(, {"type": "HoleInGround", "radius": )" + Num(pocket) + "}";
    return json + "]}";
}

inline std::string LevelJson(const LevelSpec& s) {
    float backY = (s.top + s.bottom) * 0.5f;
    float backH = s.top - s.bottom + 0.1f;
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
    std::string json = R"({"note": "test fixture", "root": {"name": ")" + s.name +
                       R"(", "components": [{"type": "Level", "GroundController": {"ref": "Ground"}, "additionalWidth": 0)" + s.levelFields + R"(}], "children": [)";
    for (size_t i = 0; i < kids.size(); ++i) json += (i ? ",\n" : "\n") + kids[i];
    return json + "]}}";
}

inline std::string CatalogueJson(const std::vector<std::string>& levels, const std::vector<std::string>& bonus,
                                 const std::vector<std::string>& fallback) {
    auto list = [](const std::vector<std::string>& v) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) s += (i ? ", \"" : "\"") + v[i] + "\"";
        return s + "]";
    };
    return R"({"levels": )" + list(levels) + R"(, "bonusLevels": )" + list(bonus) + R"(, "fallbackLevels": )" + list(fallback) +
           R"(, "chunks": []})";
}

/// Points the resource folder at a copy of the game's assets for a scope.
class ScopedAssetCopy {
public:
    explicit ScopedAssetCopy(const std::string& dir) : _previous(Resources::Root()), _root(dir + "/assets") {
        std::filesystem::copy(_previous, _root, std::filesystem::copy_options::recursive);
        Resources::SetRoot(_root);
    }
    ~ScopedAssetCopy() { Resources::SetRoot(_previous); }
    ScopedAssetCopy(const ScopedAssetCopy&) = delete;
    ScopedAssetCopy& operator=(const ScopedAssetCopy&) = delete;

    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(_root + "/" + relative).parent_path());
        std::ofstream(_root + "/" + relative) << text;
        Resources::ClearCache();
    }

private:
    std::string _previous;
    std::string _root;
};

/// The game scene run headless on fixture levels, with a fresh save and SDK.
class GameHarness {
public:
    struct Options {
        std::vector<LevelSpec> levels;
        std::vector<std::string> catalogue;  // main list; the level names by default
        std::vector<std::string> bonus;
        std::vector<std::string> fallback;
        std::function<void(MavloGameConfig&)> config;
        int startIndex = 0;
    };

    explicit GameHarness(Options o) : _assets(_dir.Path()), _sdk(std::make_shared<LocalMavlo>()) {
        std::vector<std::string> names = o.catalogue;
        for (const LevelSpec& l : o.levels) {
            _assets.Write("Levels/" + l.name + ".json", LevelJson(l));
            if (o.catalogue.empty()) names.push_back(l.name);
        }
        if (o.fallback.empty() && !o.levels.empty()) o.fallback = {o.levels.front().name};
        MavloGameConfig cfg;
        cfg.levelConfigJson = CatalogueJson(names, o.bonus, o.fallback);
        if (o.config) o.config(cfg);
        _sdk.Sdk().SetRemoteConfig(cfg);
        if (o.startIndex != 0) GameData(false).SetLevel(o.startIndex);
        session = std::make_unique<GameSession>();
        started = session->Start();
        Frame();  // the manager starts the first level before its first frame
    }
    ~GameHarness() { session.reset(); }

    Scene& GetScene() { return session->GetScene(); }
    GameManager& Manager() { return *session->Manager(); }
    Level& CurrentLevel() { return *session->CurrentLevel(); }
    GroundController& Ground() { return *CurrentLevel().GroundController; }
    InputSystem& Input() { return GetScene().GetSystem<InputSystem>(); }

    void Frame(float dt = kDt) { session->Frame(dt); }
    void Run(float seconds, float dt = kDt) {
        for (float t = 0; t < seconds; t += dt) Frame(dt);
    }
    /// Steps frames until `done` holds or `maxSeconds` of game time pass; returns `done()`.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds, float dt = kDt) {
        for (float t = 0; t < maxSeconds && !done(); t += dt) Frame(dt);
        return done();
    }

    Vec2 Screen(Vec2 world) const { return session->WorldToScreen({world.x, world.y, 0}); }
    void Touch(InputEvent::Kind kind, int finger, Vec2 world) { Input().Feed({kind, finger, Screen(world), {}}); }
    void Down(int finger, Vec2 world) { Touch(InputEvent::Kind::FingerDown, finger, world); }
    void Move(int finger, Vec2 world) { Touch(InputEvent::Kind::FingerMove, finger, world); }
    void Up(int finger, Vec2 world) { Touch(InputEvent::Kind::FingerUp, finger, world); }

    /// Total area of the sand, square world units.
    double SandArea() {
        double a = 0;
        for (const auto& g : Ground().Grounds())
            if (g) a += std::fabs(ClipperLib::Area(g->Path()));
        return a * 1e-4;
    }
    bool IsSand(Vec2 p) {
        ClipperLib::IntPoint ip(static_cast<ClipperLib::cInt>(p.x * 100), static_cast<ClipperLib::cInt>(p.y * 100));
        for (const auto& g : Ground().Grounds())
            if (g && ClipperLib::PointInPolygon(ip, g->Path()) == 1) return true;
        return false;
    }
    std::vector<ClipperLib::Path> SandPaths() {
        std::vector<ClipperLib::Path> out;
        for (const auto& g : Ground().Grounds())
            if (g) out.push_back(g->Path());
        return out;
    }

    static constexpr float kDt = 1.0f / 60.0f;
    std::unique_ptr<GameSession> session;
    bool started = false;

private:
    TempDir _dir;
    ScopedAssetCopy _assets;
    ScopedPrefsStore _prefs;
    ScopedMavlo _sdk;
};

}  // namespace df::test
