#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "ui/ScreenManager.h"

namespace df {

class Animator;
class Button;
class GameManager;
class GameObject;
class GameUIManager;
class GemsAnimationController;
class Label;

/// The victory screen of a bonus level ("winBonus"): the gems the balls brought, and the offer
/// to multiply them for a rewarded advert. "No thanks" appears after a moment and takes the
/// gems as they are; home takes them too and goes to the menu.
class BonusWinPanel : public Component, public UiScreen {
public:
    static constexpr const char* Placement = "ad_rewarded_bonus_level_multiply";
    /// Seconds before "no thanks" shows: longer when an advert could be watched now.
    static constexpr float NoButtonDelayWithAdvert = 3.0f;
    static constexpr float NoButtonDelay = 1.0f;
    /// Seconds the added gems count up to the multiplied amount.
    static constexpr float CountUpTime = 1.3f;

    Handle<GemsAnimationController> gemsAnimationController;
    Handle<Label> gemsText;
    Handle<Label> gemsAddedText;
    Handle<Label> multiplierText;
    Handle<Button> multiplyButton;
    Handle<Button> noButton;
    /// The gems card: bool "increase" while the number counts up.
    Handle<Animator> gemsPanelAnimator;
    Handle<Button> homeButton;
    /// The advert badge of the multiply button, hidden for VIP players.
    Handle<GameObject> adsLabel;

    void Init(GameUIManager& ui);
    void Show() override;
    void Hide() override;
    void Update() override;
    void UpdateGems(int gems);

    void OnMultiplyClick();
    void OnNoClick();
    void OnHomeClick();
    /// The advert was watched: the gems count up to `total` and fly.
    void OnAdWatched(int total);
    /// The next level at once, the gems paid without their flight: for tools that play on.
    void ContinueAtOnce();

    bool IsShowing() const;
    bool Closing() const { return _closing; }
    bool NoButtonShown() const;
    int GemsCollected() const { return _gemsCollected; }

    static void Describe(FieldList<BonusWinPanel>& f);

private:
    void HideButtons();
    /// Pays `amount` gems (flying them to the counter when there is a counter to fly to), then
    /// starts the next level.
    void PayAndPlayOn(int amount);
    GameManager* Manager();

    GameUIManager* _ui = nullptr;
    bool _closing = false;
    bool _paid = false;
    int _gemsCollected = 0;
    /// Seconds until "no thanks" shows; negative when it is not due.
    float _noButtonDue = -1.0f;
    /// The count-up after an advert: from, to, seconds so far; negative time when idle.
    int _countFrom = 0;
    int _countTo = 0;
    float _countTime = -1.0f;
    bool _wired = false;
};

}  // namespace df
