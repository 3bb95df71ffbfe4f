/*
 * Runs a popup whose closing takes time: Hide() starts the "disappear" animation, and its end
 * calls OnDisappearCompleted(), which switches the object off. Init() must come first, as it finds
 * the animator, wires the buttons and hides the panel. Confirming restarts the level and skips the
 * animation.
 */
#include "ui/ForceRestartPanel.h"

#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/Button.h"

namespace df {

static const ComponentRegistration<ForceRestartPanel> kPanel("ForceRestartPanel", &ForceRestartPanel::Describe);

void ForceRestartPanel::Describe(FieldList<ForceRestartPanel>&) {}

void ForceRestartPanel::Init() {
    // Guards against a second Init() adding the handlers again, which would run each one twice per
    // click.
    if (!_wired) {
        _wired = true;
        _animator = GetGameObject().GetComponent<Animator>();
        if (Animator* a = _animator.Get()) a->OnStateEnd("disappear", [this] { OnDisappearCompleted(); });
        auto wire = [this](const char* path, void (ForceRestartPanel::*handler)()) {
            Transform* t = GetTransform().Find(path);
            Button* b = t ? t->GetGameObject().GetComponent<Button>() : nullptr;
            if (!b) {
                Log::Error(std::string("The force restart panel has no button at \"") + path + "\"");
                return;
            }
            b->onClick.Add([this, handler] { (this->*handler)(); });
        };
        wire("Card/Confirm", &ForceRestartPanel::OnConfirm);
        wire("Card/Cancel", &ForceRestartPanel::OnCancel);
        wire("Dim", &ForceRestartPanel::Hide);
    }
    _showing = false;
    GetGameObject().SetActive(false);
}

void ForceRestartPanel::Show() {
    _showing = true;
    GetGameObject().SetActive(true);
    if (Animator* a = _animator.Get()) {
        // Clears a closing request left over from before, so that it cannot follow the appearance.
        a->ResetTrigger("disappear");
        a->SetTrigger("appear");
    }
}

void ForceRestartPanel::Hide() {
    if (!_showing) return;
    Animator* a = _animator.Get();
    // With no animator or an inactive object the end of "disappear" would not be reported, so the
    // panel is closed directly.
    if (!a || !GetGameObject().ActiveInHierarchy()) {
        OnDisappearCompleted();
        return;
    }
    a->ResetTrigger("appear");
    a->SetTrigger("disappear");
}

void ForceRestartPanel::HideImmediately() { OnDisappearCompleted(); }

void ForceRestartPanel::OnDisappearCompleted() {
    _showing = false;
    GetGameObject().SetActive(false);
}

bool ForceRestartPanel::IsShowing() const { return _showing; }

void ForceRestartPanel::OnConfirm() {
    if (GameManager* gm = GetScene().FindService<GameManager>()) gm->ForceRestartLevel();
    // The new level is already there behind it: no fade.
    HideImmediately();
}

}  // namespace df
