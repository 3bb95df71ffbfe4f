#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "ui/ScreenManager.h"

namespace df {

class Button;
class CarStandPanel;
class GameManager;
class GameObject;
class GameUIManager;
class GemsAnimationController;
class Label;
class WinRestartButtonController;

/// The victory screen of an ordinary level ("winCommon"): the level's title and stars, the car
/// stand filling with the level's car points, the level's gems waiting on a badge, and, once
/// the stand has settled, the way on: next level (which collects the gems: they fly into the
/// counter first), the replay for a level won with fewer than three stars, home, and at most
/// one offer (shop, no-ads, VIP or the city) chosen by the victory flow.
class WinPanel : public Component, public UiScreen {
public:
    /// The tag this screen holds the shared popup backdrop by.
    static constexpr const char* TAG_WIN_PANEL = "WinPanel";
    /// Real seconds an offer shows alone before the collect button joins it.
    static constexpr float OptionalButtonLead = 1.0f;

    Handle<GemsAnimationController> gemsAnimationController;
    Handle<CarStandPanel> carStandPanel;
    Handle<Label> levelTitle;
    Handle<Label> gemsText;
    /// The badge with the level's gems (the flying gems leave from its icon) and its number.
    Handle<GameObject> gemsAddedBadge;
    Handle<Label> gemsAddedText;
    Handle<GameObject> buttonShopHolder;
    Handle<GameObject> buttonCollectHolder;
    Handle<GameObject> buttonNoAdsHolder;
    Handle<GameObject> buttonSandCityHolder;
    Handle<GameObject> buttonVipHolder;
    Handle<WinRestartButtonController> restartButtonController;
    Handle<Button> homeButton;
    /// The three stars of the card, lit for the stars won.
    Handle<GameObject> star1;
    Handle<GameObject> star2;
    Handle<GameObject> star3;

    void Init(GameUIManager& ui);
    void Show() override;
    void Hide() override;
    void Update() override;

    /// The car stand has settled: the offer and then the collect and replay buttons appear.
    void ShowButtons();
    void UpdateGems(int gems);

    void OnCollectClick();
    void OnShopClick();
    void OnCityClick();
    void OnNoAdsClick();
    void OnVipClick();
    void OnHomeClick();
    void PerformRestart();
    /// The next level at once, the gems paid without their flight: for tools that play on.
    void ContinueAtOnce();

    bool IsShowing() const;
    bool RewardCollected() const { return _rewardCollected; }
    /// Whether a holder is up (active and not on its way out).
    static bool HolderShown(const GameObject* holder);
    bool CollectShown() const { return HolderShown(buttonCollectHolder.Get()); }

    static void Describe(FieldList<WinPanel>& f);

private:
    void ShowHolder(GameObject* holder);
    void HideHolder(GameObject* holder, const char* trigger);
    void SetShine(GameObject* holder, bool enabled);
    void CollectGemsAndHideButtonsWinPanel(std::function<void()> onComplete, bool hideCollectButtonScale,
                                           bool hideOptionalButtonScale);
    void ShowCollectAndRestart();
    void ShowStars(int stars);
    GameManager* Manager();

    GameUIManager* _ui = nullptr;
    bool _noAdsButtonHidden = false;
    bool _rewardCollected = true;
    /// The way on was taken: a second press of anything is ignored.
    bool _leaving = false;
    /// Real seconds until the collect button follows the offer; negative when none is due.
    float _collectDue = -1.0f;
    float _starsTime = -1.0f;
    int _starsWon = 0;
    bool _wired = false;
};

}  // namespace df
