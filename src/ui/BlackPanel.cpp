/*
 * Fades a CanvasGroup between clear and black with one UiFade, stepped in Update on unscaled time,
 * so a changed time scale does not affect it. FadeOut keeps an action that runs when black is
 * reached, while a FadeIn asked for before Start is queued until then.
 */
#include "ui/BlackPanel.h"

#include <utility>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Transform.h"
#include "platform/ui/CanvasGroup.h"

namespace df {

static const ComponentRegistration<BlackPanel> kBlack("BlackPanel", &BlackPanel::Describe);

void BlackPanel::Describe(FieldList<BlackPanel>& f) {
    f("fadeOutTime", &BlackPanel::fadeOutTime)("fadeInTime", &BlackPanel::fadeInTime);
}

void BlackPanel::Awake() {
    CanvasGroup* group = GetGameObject().GetComponent<CanvasGroup>();
    if (!group) group = GetGameObject().AddComponent<CanvasGroup>();
    _group = group;
    if (Transform* first = GetTransform().GetChild(0)) _inputPrevention = &first->GetGameObject();
    _fade.Start(0.0f, 0.0f, 0.0f);
    _fade.running = false;
    Apply();
}

void BlackPanel::Start() {
    _ready = true;
    if (std::exchange(_fadeInQueued, false)) FadeIn();
}

float BlackPanel::Opacity() const { return _fade.Value(); }

void BlackPanel::Apply() {
    if (CanvasGroup* g = _group.Get()) {
        g->alpha = _fade.Value();
        // Touches are blocked for the whole way to black, but on the way back only while the panel
        // is more than half opaque.
        g->blocksRaycasts = _fadingOut || g->alpha > 0.5f;
    }
}

void BlackPanel::FadeIn() {
    if (!_ready) {
        _fadeInQueued = true;
        return;
    }
    _fadingOut = false;
    if (GameObject* block = _inputPrevention.Get()) block->SetActive(false);
    // Starting from the present value keeps an interrupted fade from jumping.
    _fade.Start(_fade.Value(), 0.0f, fadeInTime);
    Apply();
}

void BlackPanel::FadeOut(std::function<void()> onCompletion) {
    _onFadeOutAction = std::move(onCompletion);
    _fadingOut = true;
    if (GameObject* block = _inputPrevention.Get()) block->SetActive(true);
    _fade.Start(_fade.Value(), 1.0f, fadeOutTime);
    Apply();
}

void BlackPanel::Update() {
    bool done = _fade.Step(GetTime().UnscaledDeltaTime());
    Apply();
    if (done && _fadingOut) OnFadeoutCompleted();
}

void BlackPanel::OnFadeoutCompleted() {
    // Flag and action are both cleared before the call, so an action that starts another FadeOut
    // keeps its new state.
    _fadingOut = false;
    if (auto action = std::exchange(_onFadeOutAction, nullptr)) action();
}

}  // namespace df
