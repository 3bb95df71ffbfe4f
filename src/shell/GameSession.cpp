#include "shell/GameSession.h"

#include <charconv>

#include "shell/GameContent.h"
#include "core/GameManager.h"
#include "levels/Level.h"
#include "levels/LevelConfigEntry.h"
#include "levels/LevelLoader.h"
#include "sdk/StandInAdvertPanel.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecording.h"
#include "levels/ILevelDefinition.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/ui/ColliderHitTester.h"
#include "platform/ui/PointerSystem.h"
#include "platform/ui/UiSystem.h"
#include "ui/LoadingUI.h"

namespace df {

GameSession::GameSession(uint64_t seed, Vec2 screenSize) : _scene(std::make_unique<Scene>("Game", seed)), _screenSize(screenSize) {
    GameContent::Register();
    _scene->GetSystem<InputSystem>().SetScreenSize(screenSize);
    // The UI takes the input's screen size, which the window updates on every resize, so the
    // HUD lays itself out again for the new shape.
    Scene& scene = *_scene;
    // Pointer hits in the level: the first object under the finger that takes pointer events
    // (the truck's touch part, dials and sliders of devices).
    scene.GetSystem<PointerSystem>().SetWorldHitTester(ColliderHitTester(scene));
}

GameSession::~GameSession() = default;

bool GameSession::LoadScene(const std::string& name) {
    auto t = Resources::Load("Scenes/" + name);
    if (!t) {
        Log::Error("No scene " + name);
        return false;
    }
    // Systems, time and input stay: only the objects of the scene that ran go.
    for (GameObject* root : _scene->RootObjects()) GameObject::Destroy(root);
    _scene->EndFrameCleanup();
    _sceneName = name;
    if (!_scene->Instantiate(*t)) return false;
    // The local SDK's stand-in adverts play over whichever scene runs.
    _scene->CreateObject("Stand-in Adverts")->AddComponent<StandInAdvertPanel>();
    return true;
}

GameManager* GameSession::Manager() const { return GameManager::Instance(); }

Level* GameSession::CurrentLevel() const {
    GameManager* gm = Manager();
    return gm ? gm->GetCurrentLevel() : nullptr;
}

Vec2 GameSession::WorldToScreen(Vec3 world) const {
    Camera* cam = Camera::Main(*_scene);
    if (!cam) return {};
    Vec3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

void GameSession::Frame(float dt) {
    _scene->Frame(dt);
    if (std::optional<std::string> next = LoadingUI::TakeSceneRequest()) LoadScene(*next);
    // The first level is built during the first frames, after the recorder was made.
    if (auto* recorder = _scene->FindSystem<TouchRecorder>(); recorder && recorder->recording.level.empty())
        if (Level* level = CurrentLevel(); level && level->definition) recorder->recording.level = level->definition->GetName();
}

const UiDrawList& GameSession::BuildUi() {
    _ui.Clear();
    _scene->GetSystem<UiSystem>().BuildDrawList(_ui);
    return _ui;
}

std::optional<int> GameSession::ResolveLevel(const std::string& nameOrNumber) {
    int number = 0;
    auto [ptr, ec] = std::from_chars(nameOrNumber.data(), nameOrNumber.data() + nameOrNumber.size(), number);
    if (ec == std::errc() && ptr == nameOrNumber.data() + nameOrNumber.size()) {
        if (number < 1) return std::nullopt;
        return number - 1;
    }
    auto catalogue = LevelLoader::EffectiveCatalogue(LevelConfigEntry().GetValue());
    for (size_t i = 0; i < catalogue.levels.size(); ++i)
        if (catalogue.levels[i] == nameOrNumber) return static_cast<int>(i);
    return std::nullopt;
}

}  // namespace df
