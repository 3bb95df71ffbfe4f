#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/UiDrawList.h"

namespace df {

class GameManager;
class Level;
class Scene;

/// One run of the game scene: builds it from its template, wires pointer hits and the UI,
/// and answers where things are on screen. Used by the window, the simulator and tests.
class GameSession {
public:
    explicit GameSession(uint64_t seed = 1, Vec2 screenSize = {540, 960});
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Instantiates the game scene; false (logged) when its template cannot be loaded.
    bool Start() { return LoadScene("Game"); }
    /// Replaces whatever the scene holds with the scene template `name` ("Loader", "Game",
    /// "SandCity"); false (logged) when it cannot be loaded. The loader asks for its next scene
    /// during a frame, and Frame() switches to it after that frame.
    bool LoadScene(const std::string& name);
    /// The scene template now running.
    const std::string& SceneName() const { return _sceneName; }
    Scene& GetScene() { return *_scene; }
    GameManager* Manager() const;
    Level* CurrentLevel() const;
    /// Screen pixels of a world point under the main camera.
    Vec2 WorldToScreen(Vec3 world) const;
    Vec2 ScreenSize() const { return _screenSize; }
    /// Advances one frame of dt seconds; a touch recorder learns the level's name once it exists.
    void Frame(float dt);
    const UiDrawList& BuildUi();

    /// A level given by 1-based number or by catalogue name, as a 0-based index.
    static std::optional<int> ResolveLevel(const std::string& nameOrNumber);

private:
    std::unique_ptr<Scene> _scene;
    UiDrawList _ui;
    Vec2 _screenSize;
    std::string _sceneName;
};

}  // namespace df
