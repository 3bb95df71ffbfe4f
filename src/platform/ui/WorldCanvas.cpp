/*
 * Provides one shared canvas per scene for labels pinned to world points. CreateLabel obtains the
 * canvas through Get and attaches a WorldLabel, whose layout then asks the canvas's projector
 * where the point falls on screen.
 */
#include "platform/ui/WorldCanvas.h"

#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/WorldLabel.h"

namespace df {
namespace {
class MainCameraProjector final : public IWorldToScreen {
public:
    explicit MainCameraProjector(Scene& scene) : _scene(scene) {}
    Vec2 WorldToScreen(Vec3 world) const override {
        // The camera is looked up on every call, so a change of main camera takes effect without
        // rebuilding the canvas.
        Camera* cam = Camera::Main(_scene);
        if (!cam) return {-10000, -10000};
        Vec3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    bool IsInFront(Vec3 world) const override {
        Camera* cam = Camera::Main(_scene);
        return cam && cam->WorldToScreenPoint(world).z > 0.0f;
    }

private:
    // Held by reference, so the scene must outlive the projector.
    Scene& _scene;
};
}  // namespace

Canvas& WorldCanvas::Get(Scene& scene) {
    // The object's name is the lookup key; renaming it would make the next call build a second
    // canvas.
    if (GameObject* g = scene.Find("World Labels"))
        if (auto* c = g->GetComponent<Canvas>()) return *c;
    Canvas* c = UiBuilder::CreateCanvas(scene, "World Labels", {1080, 1920}, 0.5f, -10);
    c->SetWorldToScreen(std::make_shared<MainCameraProjector>(scene));
    return *c;
}

Label* WorldCanvas::CreateLabel(Scene& scene, GameObject& target, Vec3 worldOffset, int fontSize, Color color) {
    Canvas& canvas = Get(scene);
    Label* label = UiBuilder::Text(&canvas, UiRect::Centered({360, 120}), "", fontSize, color);
    auto* follow = label->GetGameObject().AddComponent<WorldLabel>();
    follow->target = &target;
    follow->worldOffset = worldOffset;
    return label;
}

}  // namespace df
