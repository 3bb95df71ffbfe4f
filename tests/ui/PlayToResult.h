#pragma once

#include <string>

#include <gtest/gtest.h>

#include "balls/BallsCounter.h"
#include "core/GameHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/BonusWinPanel.h"
#include "ui/GameUIManager.h"
#include "ui/NewCarPanel.h"
#include "ui/Popups.h"
#include "ui/WinPanel.h"

namespace df::test {

/// Plays the current level to its result screen: all balls in, truck tapped.
inline void WinLevel(GameHarness& game) {
    GameManager& gm = game.Manager();
    // The rate-the-app popup that follows the level it asks on sits over the truck: the player
    // closes it first.
    if (RateAppPanel* rate = game.GetScene().GetService<GameUIManager>().GetRateAppPanel(); rate && rate->IsShown()) {
        rate->Hide();
        game.Run(0.3f);
    }
    ASSERT_TRUE(game.RunUntil(
        [&] { return game.CurrentLevel().FinishBucket->GetTotalContactedBalls() == 5 && game.CurrentLevel().IsEverythingSettled(); },
        6.0f));
    Vec3 truck = game.CurrentLevel().FinishBucket->GetTransform().Position();
    game.Down(0, {truck.x, truck.y + 0.6f});
    game.Up(0, {truck.x, truck.y + 0.6f});
    ASSERT_TRUE(game.RunUntil([&] { return gm.GetState() == GameManager::State::ResultScreen; }, 4.0f));
}

inline WinPanel& VictoryScreen(GameHarness& game) { return *game.GetScene().GetService<GameUIManager>().GetWinPanel(); }
inline BonusWinPanel& BonusVictoryScreen(GameHarness& game) {
    return *game.GetScene().GetService<GameUIManager>().GetBonusWinPanel();
}

/// A finger taps the middle of the object, as a player would: whatever lies on top there takes
/// the tap.
inline void TapUi(GameHarness& game, GameObject& target) {
    game.Frame();  // lay out first
    auto* rect = target.GetComponent<RectTransform>();
    ASSERT_NE(rect, nullptr) << target.Name();
    Vec2 at = rect->ScreenRect().Center();
    game.Input().Feed({InputEvent::Kind::FingerDown, 0, at, {}});
    game.Frame();
    game.Input().Feed({InputEvent::Kind::FingerUp, 0, at, {}});
    game.Frame();
}

/// The button of a victory screen's holder ("Collect", "Shop", ...).
inline GameObject& HolderButton(GameObject& holder) {
    Transform* b = holder.GetTransform().Find("Button");
    return b ? b->GetGameObject() : holder;
}

/// Waits on the victory screen until its way on shows; a new car offered on the way is
/// declined once its "no thanks" appears.
inline void WaitForVictoryButtons(GameHarness& game) {
    WinPanel& win = VictoryScreen(game);
    NewCarPanel* car = game.GetScene().GetService<GameUIManager>().GetNewCarPanel();
    ASSERT_TRUE(game.RunUntil(
        [&] {
            if (car && car->IsShowing() && car->NoThanksVisible()) car->NoThanks();
            return win.CollectShown();
        },
        20.0f));
}

/// Takes "next level" on the victory screen: the gems are credited as they start to fly; the
/// next level has started when this returns.
inline void PressNextLevel(GameHarness& game) {
    WaitForVictoryButtons(game);
    TapUi(game, HolderButton(*VictoryScreen(game).buttonCollectHolder));
    ASSERT_TRUE(game.RunUntil([&] { return game.Manager().GetState() == GameManager::State::Playing; }, 5.0f));
}

/// Takes "no thanks" on the bonus victory screen once it shows, then waits for the next level.
inline void TakeBonusGems(GameHarness& game) {
    BonusWinPanel& bonus = BonusVictoryScreen(game);
    ASSERT_TRUE(game.RunUntil([&] { return bonus.NoButtonShown(); }, 6.0f));
    TapUi(game, bonus.noButton->GetGameObject());
    ASSERT_TRUE(game.RunUntil([&] { return game.Manager().GetState() == GameManager::State::Playing; }, 5.0f));
}

}  // namespace df::test
