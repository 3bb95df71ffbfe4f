#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Animator;
class Button;
class GameObject;

/// The victory screen's replay: a small button that shows the stars the level was won with, so
/// a player who missed one can try for three. It is paid with a rewarded advert (VIP players
/// skip the advert) and never shows after a three-star win.
class WinRestartButtonController : public Component {
public:
    static constexpr const char* Placement = "ad_rewarded_win_restart";

    Handle<Button> handler;
    /// The holder's animator (trigger "hide"); optional.
    Handle<Animator> buttonHolderAnimator;
    /// The advert badge, hidden for VIP players.
    Handle<GameObject> adsLabel;
    Handle<GameObject> star1;
    Handle<GameObject> star2;
    Handle<GameObject> star3;

    void Init(std::function<void()> restartHandler);
    void Show();
    void Hide();
    /// The button as the player presses it.
    void OnClick();
    bool IsShown() const { return _shown; }

    static void Describe(FieldList<WinRestartButtonController>& f);

private:
    void OnLevelStarted();

    std::function<void()> _restartHandler;
    bool _enabled = false;
    bool _shown = false;
    bool _wired = false;
};

}  // namespace df
