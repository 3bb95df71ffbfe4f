#pragma once

#include <functional>
#include <memory>
#include <string>

#include "balls/BallsManager.h"
#include "balls/BallsMaterialManager.h"
#include "levels/Level.h"
#include "platform/input/Input.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/ui/ColliderHitTester.h"
#include "platform/ui/PointerSystem.h"
#include "shell/GameContent.h"
#include "support/LevelFixtures.h"

namespace df::test {

/// One fixture level in a bare scene: the balls manager and the ball materials as its only
/// services, no game manager, no screens, no save and no SDK start-up. For tests of balls,
/// ground and devices; touches are fed on the level plane, so no camera is needed, and they
/// reach level objects that take pointer events (sliders, dials, tappable obstacles) as in the
/// game.
class LevelScene : public LevelPlay<LevelScene> {
public:
    struct Options {
        bool isBonus = false;
        float ratioToWin = 0.4f;
        bool withTruck = true;
    };

    explicit LevelScene(const LevelSpec& spec) : LevelScene(spec, Options{}) {}
    LevelScene(const LevelSpec& spec, Options o) : _scene(std::make_unique<Scene>("Level test", 1)) {
        GameContent::Register();
        _scene->GetSystem<InputSystem>().SetScreenSize({540, 960});
        _scene->GetSystem<PointerSystem>().SetWorldHitTester(ColliderHitTester(*_scene));
        GameObject* services = _scene->CreateObject("Services");
        services->AddComponent<BallsManager>();
        services->AddComponent<BallsMaterialManager>()->Init();

        std::string error;
        _template = Template::FromText(LevelJson(spec), "Levels/" + spec.name, error);
        if (!_template) {
            this->error = error;
            return;
        }
        if (o.withTruck) _truck = Resources::Load("Trucks/Truck 0");
        LevelSetUp setUp;
        setUp.isBonus = o.isBonus;
        setUp.ratioToWin = o.ratioToWin;
        setUp.truck = _truck.get();
        GameObject* root = _scene->Instantiate(*_template, nullptr, [&](GameObject& copy) {
            if (Level* level = copy.GetComponent<Level>()) level->Configure(setUp);
        });
        _level = root ? root->GetComponent<Level>() : nullptr;
        Frame();  // starts, and the pre-cut holes of the level are dug
    }

    Scene& GetScene() { return *_scene; }
    Level& CurrentLevel() { return *_level; }
    GroundController& Ground() { return *CurrentLevel().GroundController; }
    BallsManager& Balls() { return _scene->GetService<BallsManager>(); }
    InputSystem& Input() { return _scene->GetSystem<InputSystem>(); }
    bool Ready() const { return _level.Get() != nullptr; }

    void Frame(float dt = kDt) { _scene->Frame(dt); }
    /// The screen point stands in for a camera at kPixelsPerUnit, so the pointer system sees
    /// the finger move as far as it does on the level plane.
    void Touch(InputEvent::Kind kind, int finger, Vec2 world) { Input().Feed({kind, finger, world * kPixelsPerUnit, world}); }
    static constexpr float kPixelsPerUnit = 54.0f;

    std::string error;

private:
    std::unique_ptr<Scene> _scene;
    std::shared_ptr<Template> _template;
    std::shared_ptr<const Template> _truck;
    Handle<Level> _level;
};

}  // namespace df::test
