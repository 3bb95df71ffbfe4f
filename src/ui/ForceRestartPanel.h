#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Animator;

/// The popup a stuck level offers before any ball is in the truck: restart now, or keep
/// playing. It is a popup of the game scene, not one of the screens: the level stays live
/// behind it.
class ForceRestartPanel : public Component {
public:
    static constexpr const char* Tag = "ForceRestartPanel";

    /// Once, by the game's screens: hidden until stuck detection asks for it.
    void Init();
    void Show();
    /// Plays "disappear"; the panel hides itself when that ends.
    void Hide();
    /// Hides at once, without the fade (the level is being restarted behind it).
    void HideImmediately();
    void OnConfirm();
    void OnCancel() { Hide(); }
    void OnDisappearCompleted();
    /// Shown, also while it plays "disappear".
    bool IsShowing() const;

    static void Describe(FieldList<ForceRestartPanel>& f);

private:
    Handle<Animator> _animator;
    bool _wired = false;
    bool _showing = false;
};

}  // namespace df
