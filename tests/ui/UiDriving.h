#pragma once

#include <string>

#include <gtest/gtest.h>

#include "core/GameHarness.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/GameUIManager.h"

namespace df::test {

inline GameUIManager& Ui(GameHarness& game) { return game.GetScene().GetService<GameUIManager>(); }

/// The UI object at `path` under the canvas ("Game UI/Safe Area/Main Menu/Settings").
inline GameObject* UiObject(GameHarness& game, const std::string& path) {
    Transform* t = Ui(game).GetCanvas()->GetTransform().Find(path);
    return t ? &t->GetGameObject() : nullptr;
}

/// The screen point in the middle of the object at `path`.
inline Vec2 CentreOf(GameHarness& game, const std::string& path) {
    GameObject* g = UiObject(game, path);
    EXPECT_NE(g, nullptr) << path;
    return g ? g->GetComponent<RectTransform>()->ScreenRect().Center() : Vec2{};
}

/// A finger taps the middle of the object at `path`, as a player would: whatever lies on top
/// there takes the tap.
inline void Tap(GameHarness& game, const std::string& path) {
    game.Frame();  // lay out first
    Vec2 at = CentreOf(game, path);
    game.Input().Feed({InputEvent::Kind::FingerDown, 0, at, {}});
    game.Frame();
    game.Input().Feed({InputEvent::Kind::FingerUp, 0, at, {}});
    game.Frame();
}

inline void Back(GameHarness& game) {
    game.Input().Feed({InputEvent::Kind::BackKey, 0, {}});
    game.Frame();
    game.Frame();
}

}  // namespace df::test
