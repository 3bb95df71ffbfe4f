#pragma once

#include <string>

#include <gtest/gtest.h>

#include "balls/BallsCounter.h"
#include "core/GameHarness.h"
#include "ui/GameUIManager.h"
#include "ui/Popups.h"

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

}  // namespace df::test
