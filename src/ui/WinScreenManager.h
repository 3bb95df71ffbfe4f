#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/GameScreens.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class GameData;
class GameManager;
class GameUIManager;
struct SessionData;

/// The victory flow after a won level: which screens follow (lucky box, chest room, city
/// teaser), the car points, the level's gems, the best stars, the victory screen and its one
/// optional offer, and the way on (next level, replay, home).
///
/// Screens that are not built yet (lucky box, chest room) are still routed to: the decision
/// is logged and the flow goes on as when that screen hides. The victory screens themselves
/// (WinPanel, BonusWinPanel) pay the reward when the player takes the way on.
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

    void Awake() override;
    void OnLevelCompleted() override;

    /// The screens of the current won level, in order (tests and logs read them).
    const std::vector<RoutedScreen>& RoutedScreens() const { return _routed; }
    /// The offer chosen for the current victory screen.
    OptionalButton ChosenOptionalButton() const { return _optional; }
    /// Chooses the offer for a victory screen (the level counter already advanced) and moves the
    /// no-ads spacing on, as a victory screen's buttons appear.
    OptionalButton ChooseOptionalButton();
    static const char* OptionalButtonName(OptionalButton button);
    /// Balls the truck held when the level was won.
    int BallsInTruck() const { return _ballsInTruck; }

    static void Describe(FieldList<WinScreenManager>& f);

private:
    void ProcessNewCarScreen(int level, int stars, bool processFade);
    void ProcessVictoryScreen(int level, const std::string& transitionKey);
    /// Shows a screen through the screen manager; a screen that is not built yet is logged and
    /// `onHidden` runs at once.
    void ShowScreen(const std::string& key, const std::string& transition, std::function<void()> onHidden = {});
    void ShowCityScreen(const std::string& source);
    GameManager* Manager();

    std::vector<RoutedScreen> _routed;
    OptionalButton _optional = OptionalButton::None;
    /// Victory screens left that offer no no-ads; lives as long as the scene.
    int _noAdsOfferOffset = 0;
    int _ballsInTruck = 0;
};

}  // namespace df
