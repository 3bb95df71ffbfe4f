/*
 * Keeps a set of tags and ties one fade to it: the first tag starts the fade-in, removing the last
 * starts the fade-out, and Update steps the alpha in between. A caller's onComplete runs after the
 * object has been switched off.
 */
#include "ui/PopupBackPanel.h"

#include <utility>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/CanvasGroup.h"

namespace df {

static const ComponentRegistration<PopupBackPanel> kPopupBack("PopupBackPanel", &PopupBackPanel::Describe);

void PopupBackPanel::Describe(FieldList<PopupBackPanel>& f) { f("fadeTime", &PopupBackPanel::fadeTime); }

void PopupBackPanel::Awake() {
    CanvasGroup* group = GetGameObject().GetComponent<CanvasGroup>();
    if (!group) group = GetGameObject().AddComponent<CanvasGroup>();
    _group = group;
}

bool PopupBackPanel::IsShown() const { return GetGameObject().ActiveSelf(); }

void PopupBackPanel::Apply() {
    if (CanvasGroup* g = _group.Get()) g->alpha = _fade.Value();
}

void PopupBackPanel::Show(const std::string& tag) {
    if (_locks.empty()) {
        // Restarted so a fade-out under way is dropped and the fade-in begins from clear.
        GetGameObject().SetActive(false);
        GetGameObject().SetActive(true);
        _fadingOut = false;
        _onComplete = nullptr;
        _fade.Start(0.0f, 1.0f, fadeTime);
        Apply();
    }
    _locks.insert(tag);
}

void PopupBackPanel::Hide(const std::string& tag, std::function<void()> onComplete) {
    _locks.erase(tag);
    // While another tag holds on, nothing fades and this caller's onComplete is not kept.
    if (!_locks.empty()) return;
    _onComplete = std::move(onComplete);
    _fadingOut = true;
    // Starts from the present alpha, so a hide during the fade-in does not jump: at 0.4 it goes
    // down from 0.4.
    _fade.Start(_fade.Value(), 0.0f, fadeTime);
    // An inactive backdrop has no visible fade to wait for, so the end is run at once.
    if (!GetGameObject().ActiveSelf()) OnFadeOutCompleted();
}

void PopupBackPanel::HideImmediately(const std::string& tag) {
    _locks.erase(tag);
    if (!_locks.empty()) return;
    _fadingOut = false;
    GetGameObject().SetActive(false);
}

void PopupBackPanel::Update() {
    bool done = _fade.Step(GetTime().UnscaledDeltaTime());
    Apply();
    if (done && _fadingOut) OnFadeOutCompleted();
}

void PopupBackPanel::OnFadeOutCompleted() {
    _fadingOut = false;
    GetGameObject().SetActive(false);
    // Emptied before the call, so a callback that hides again can set a new one.
    if (auto done = std::exchange(_onComplete, nullptr)) done();
}

}  // namespace df
