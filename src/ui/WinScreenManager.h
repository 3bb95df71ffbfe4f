#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/GameScreens.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TemplateRef.h"

namespace df {

class CarStandPanel;
class GameData;
class GameObject;
class GameManager;
class GameUIManager;
class GemsAnimationController;
struct SessionData;

/// The victory flow after a won level: which screens follow (lucky box, chest room, city
/// teaser), the car points, the level's gems, the best stars, the victory screen and its one
/// optional offer, and the way on (next level, replay, home).
///
/// Screens that are not built yet (lucky box, chest room) are still routed to: the decision
/// is logged and the flow goes on as when that screen hides.
/// The result panel stands in for the victory screens; it has no collect button, so the
/// reward is collected as it shows.
class WinScreenManager : public Component, public VictoryFlow {
public:
    /// The offer the victory screen makes beside collect.
    enum class OptionalButton { None = 0, NoAds = 1, Shop = 2, Vip = 3, City = 4 };
    /// One screen change of the flow: its key ("luckyBox", "winCommon", ...) and transition.
    struct RoutedScreen {
        std::string key;
        std::string transition;
        bool operator==(const RoutedScreen&) const = default;
    };

    Handle<GameUIManager> uiManager;
    /// The gem counter, flying gems and car stand over the result; the new-car panel.
    TemplateRef victoryPanel{"Panels/Victory"};
    TemplateRef newCarPanel{"Panels/New Car"};
    /// The popup other screens pay gem income through (found as a scene service).
    TemplateRef gemsIncomePanel{"Panels/Gems Income"};

    void Awake() override;
    void Update() override;
    void OnLevelCompleted() override;

    /// The screens of the current won level, in order (tests and logs read them).
    const std::vector<RoutedScreen>& RoutedScreens() const { return _routed; }
    /// The offer chosen for the current victory screen.
    OptionalButton ChosenOptionalButton() const { return _optional; }
    /// Chooses the offer for a victory screen (the level counter already advanced) and moves the
    /// no-ads spacing on, as a victory screen's buttons appear.
    OptionalButton ShowButtons();
    static const char* OptionalButtonName(OptionalButton button);

    /// The buttons of the victory screen. Collect pays the level's reward with the flying gems
    /// (once: a second press while they fly is ignored) and then `onComplete`.
    void CollectGems(std::function<void()> onComplete);
    void OnCollectClick();
    void OnHomeClick();
    void PerformRestart();
    bool RewardCollected() const { return _rewardCollected; }
    /// The flying gems of the victory screen.
    GemsAnimationController* Gems();

    static void Describe(FieldList<WinScreenManager>& f);

private:
    void ProcessNewCarScreen(int level, int stars, bool processFade);
    void ProcessVictoryScreen(int level, const std::string& transitionKey);
    /// Shows a screen through the screen manager; a screen that is not built yet is logged and
    /// `onHidden` runs at once.
    void ShowScreen(const std::string& key, const std::string& transition, std::function<void()> onHidden = {});
    void ShowCityScreen(const std::string& source);
    GameManager* Manager();
    CarStandPanel* CarStand();

    void BuildPanels();

    Handle<GameObject> _victory;
    Handle<GameObject> _newCar;
    Handle<CarStandPanel> _carStand;
    Handle<GemsAnimationController> _gems;
    std::vector<RoutedScreen> _routed;
    OptionalButton _optional = OptionalButton::None;
    int _noAdsOfferOffset = 0;
    bool _rewardCollected = true;
    int _ballsInTruck = 0;
};

}  // namespace df
