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
#include "support/LevelFixtures.h"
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
class GameHarness : public LevelPlay<GameHarness> {
public:
    struct Options {
        std::vector<LevelSpec> levels;
        std::vector<std::string> catalogue;  // main list; the level names by default
        std::vector<std::string> bonus;
        std::vector<std::string> fallback;
        std::function<void(MavloGameConfig&)> config;
        int startIndex = 0;
    };

    /// Out of line: a dozen test files include this, and the set-up is long.
    explicit GameHarness(Options o);
    ~GameHarness() { session.reset(); }

    Scene& GetScene() { return session->GetScene(); }
    GameManager& Manager() { return *session->Manager(); }
    Level& CurrentLevel() { return *session->CurrentLevel(); }
    GroundController& Ground() { return *CurrentLevel().GroundController; }
    InputSystem& Input() { return GetScene().GetSystem<InputSystem>(); }

    void Frame(float dt = kDt) { session->Frame(dt); }
    Vec2 Screen(Vec2 world) const { return session->WorldToScreen({world.x, world.y, 0}); }
    void Touch(InputEvent::Kind kind, int finger, Vec2 world) { Input().Feed({kind, finger, Screen(world), {}}); }

    std::unique_ptr<GameSession> session;
    bool started = false;

private:
    TempDir _dir;
    ScopedAssetCopy _assets;
    ScopedPrefsStore _prefs;
    ScopedMavlo _sdk;
};

/// Five balls fall from just under a thin sand lid straight into the truck: three stars.
inline LevelSpec DropLevel(const std::string& name) {
    return {name, 12.0f, 11.0f, 4.0f, {SpawnerJson(0, 4, 5, 3, 0.5f, 0)}};
}

}  // namespace df::test
