// An animation controller file: read, checked, then run on an object through every trigger
// and parameter it declares.
#include "FuzzSupport.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/JsonText.h"
#include "platform/scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace df;
    fuzz::SetUp();
    std::string error;
    std::optional<nlohmann::json> doc = ParseJson(fuzz::Text(data, size), error);
    if (!doc) return 0;
    std::shared_ptr<const AnimatorController> controller = AnimatorController::FromJson(*doc, "animations/Fuzz", error);
    if (!controller) return 0;
    Scene scene("fuzz");
    GameObject* root = scene.CreateObject("Root");
    scene.CreateObject("Child", &root->GetTransform());
    Animator* animator = root->AddComponent<Animator>();
    animator->SetController(controller);
    for (const auto& p : controller->parameters) {
        // Every setter is called whatever type the parameter was declared with, so mismatched
        // calls are exercised too. The frame that follows lets the controller react to one
        // parameter before the next is touched.
        animator->SetTrigger(p.name);
        animator->SetBool(p.name, true);
        animator->SetInteger(p.name, 3);
        animator->SetFloat(p.name, 0.5f);
        scene.Frame(0.05f);
    }
    // Ten steps of 0.1 add one second of running after the last change, also for a controller that
    // declares no parameters.
    for (int i = 0; i < 10; ++i) scene.Frame(0.1f);
    return 0;
}
