// A panel layout (a template of UI components): read, built under a screen, laid out and
// stepped, so anchors, sizes, paddings and layout groups of any value are exercised.
#include "FuzzSupport.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace df;
    fuzz::SetUp();
    std::string error;
    std::shared_ptr<Template> t = Template::FromText(fuzz::Text(data, size), "Panels/Fuzz", error);
    if (!t) return 0;
    Scene scene("fuzz");
    scene.GetSystem<PointerSystem>();
    scene.GetSystem<InputSystem>().SetScreenSize({540, 960});
    GameObject* panel = scene.Instantiate(*t);
    if (!panel) return 0;
    if (Canvas* canvas = panel->GetComponentInChildren<Canvas>()) canvas->UpdateLayout();
    scene.GetSystem<InputSystem>().Feed({InputEvent::Kind::FingerDown, 0, {270, 480}});
    scene.Frame(1.0f / 60.0f);
    scene.GetSystem<InputSystem>().Feed({InputEvent::Kind::FingerUp, 0, {270, 480}});
    scene.Frame(1.0f / 60.0f);
    return 0;
}
