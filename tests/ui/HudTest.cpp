// The HUD and the result panel as a player meets them: the back key, and windows that change
// shape while a level is played.
#include <gtest/gtest.h>

#include "balls/BallsCounter.h"
#include "core/GameHarness.h"
#include "levels/ILevelDefinition.h"
#include "platform/scene/Scene.h"
#include "balls/FinishPlace.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/UiSystem.h"
#include "ui/BallsLostFeedback.h"
#include "ui/GameUIManager.h"
#include "ui/PlayToResult.h"

#include <cmath>

namespace df {
namespace {

using test::DropLevel;
using test::GameHarness;
using test::LevelSpec;

/// One frame after the key: what the key does at once, before any panel animates.
void PressBack(GameHarness& game) {
    game.Input().Feed({InputEvent::Kind::BackKey, 0, {}});
    game.Frame();
}

TEST(HudTest, BackClosesTheResultPanelTheWayForwardAndOffersTheWayOutDuringPlay) {
    GameHarness game({.levels = {DropLevel("Drop A"), DropLevel("Drop B")}});
    ASSERT_TRUE(game.started);
    GameManager& gm = game.Manager();
    auto& ui = game.GetScene().GetService<GameUIManager>();
    // The first press opens the restart panel within its frame; the second starts closing it, and
    // the half second lets that finish.
    PressBack(game);
    EXPECT_TRUE(ui.IsForceRestartPanelShowing()) << "back during play offers the restart";
    PressBack(game);
    game.Run(0.5f);
    EXPECT_FALSE(ui.IsForceRestartPanelShowing()) << "and back again keeps playing";
    EXPECT_EQ(gm.GetState(), GameManager::State::Playing);
    EXPECT_EQ(game.CurrentLevel().definition->GetName(), "Drop A");

    // The balls must be in and at rest before the truck is tapped, or the tap would come before
    // the level can be won.
    ASSERT_TRUE(game.RunUntil([&] { return game.CurrentLevel().MinBallsCollected() && game.CurrentLevel().IsEverythingSettled(); }, 6.0f));
    Vec3 truck = game.CurrentLevel().FinishBucket->GetTransform().Position();
    game.Down(0, {truck.x, truck.y + 0.6f});
    game.Up(0, {truck.x, truck.y + 0.6f});
    ASSERT_TRUE(game.RunUntil([&] { return ui.WinScreenShowing(); }, 6.0f));
    // Back takes the way forward, so the test first waits until the screen shows one.
    test::WaitForVictoryButtons(game);
    PressBack(game);
    ASSERT_TRUE(game.RunUntil([&] { return gm.GetState() == GameManager::State::Playing; }, 5.0f));
    EXPECT_FALSE(ui.WinScreenShowing());
    EXPECT_EQ(game.CurrentLevel().definition->GetName(), "Drop B");
}

TEST(HudTest, TheHudLaysItselfOutAgainWhenTheWindowChangesShape) {
    GameHarness game({.levels = {DropLevel("Drop A")}});
    ASSERT_TRUE(game.started);
    UiSystem& ui = game.GetScene().GetSystem<UiSystem>();
    // An empty name means that no graphic lies under the point, which is what the check on the
    // middle of the screen expects.
    auto hit = [&](Vec2 screen) {
        Graphic* g = ui.Raycast(screen);
        return g ? g->GetGameObject().Name() : std::string();
    };
    // The restart button sits in the top-left corner whatever the window: 9:16, 9:19.5, 3:4
    // and a landscape window.
    for (Vec2 size : {Vec2{540, 960}, Vec2{540, 1170}, Vec2{768, 1024}, Vec2{1600, 900}, Vec2{540, 960}}) {
        game.Input().SetScreenSize(size);
        game.Frame();
        // The canvas scale is the geometric mean of the width and height ratios to 1080 by 1920.
        // At 540x960 both are 0.5, so s is 0.5 and the button is looked for at (57.5, 895), with y
        // counted from the bottom.
        float s = std::exp2((std::log2(size.x / 1080.0f) + std::log2(size.y / 1920.0f)) * 0.5f);
        EXPECT_EQ(hit({115 * s, size.y - 130 * s}), "Restart") << size.x << "x" << size.y;
        EXPECT_EQ(hit({size.x * 0.5f, size.y * 0.5f}), "") << "nothing of the HUD in the middle";
    }
}

/// Contrast of two colours as the eye sees it: (L1 + 0.05) / (L2 + 0.05) of relative luminance.
float Contrast(Color a, Color b) {
    // Relative luminance: each sRGB channel is made linear, then weighted by the eye's
    // sensitivity. Black against white gives 1.05 / 0.05 = 21, and equal colours give 1. The
    // larger value goes on top, so the order of the arguments does not matter.
    auto lum = [](Color c) {
        auto ch = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * ch(c.r) + 0.7152f * ch(c.g) + 0.0722f * ch(c.b);
    };
    float la = lum(a), lb = lum(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

/// What a half-covering rim looks like over a background: the rim blended onto it.
Color Over(Color top, Color back) { return Color::Lerp(back, top, top.a); }

TEST(HudTest, TheLevelTitleTheCounterAndPerfectReadOnSkySandAndTruck) {
    GameHarness game({.levels = {DropLevel("Drop A")}});
    ASSERT_TRUE(game.started);
    Level& level = game.CurrentLevel();
    Label* counter = level.FinishPlace->BallsLeftText.Get();
    ASSERT_NE(counter, nullptr);
    Label* title = nullptr;
    // The title may show the level's name or its number at first, so both are accepted; after 0.3
    // s a label reading exactly "Level 1" takes precedence.
    for (Label* l : game.GetScene().FindObjectsOfType<Label>())
        if (l->text.rfind("Level", 0) == 0 || l->text == "Drop A") title = l;
    game.Run(0.3f);
    for (Label* l : game.GetScene().FindObjectsOfType<Label>())
        if (l->text == "Level 1") title = l;
    ASSERT_NE(title, nullptr);

    const Color backgrounds[] = {Color::Hex(0x8ecae6), Color::Hex(0xf4d58d), Color::Hex(0xe63946), Color::White(), Color::Black()};
    // The text is measured against its rim as blended onto each background, not against the bare
    // background. That is why a missing rim fails first: the contrast figure would mean nothing
    // without it.
    auto readable = [&](const Label& label, const char* what) {
        EXPECT_GT(label.outlineWidth, 0.0f) << what;
        for (Color back : backgrounds)
            EXPECT_GE(Contrast(label.color, Over(label.outlineColor, back)), 3.0f) << what << " over " << back.r << "," << back.g << "," << back.b;
    };
    readable(*title, "the level title");
    readable(*counter, "the counter over the truck");
    // The rim is drawn: the counter's quads come in the rim colour before its own.
    UiDrawList list;
    game.GetScene().GetSystem<UiSystem>().BuildDrawList(list);
    int rims = 0;
    // The draw list covers the whole UI, so rim-coloured quads of other labels count too; blue and
    // alpha are not compared.
    for (const UiQuad& q : list.quads) rims += q.color.r == counter->outlineColor.r && q.color.g == counter->outlineColor.g ? 1 : 0;
    EXPECT_GE(rims, 12);

    // The word appears in the counter's own label, so the same label is checked again after the
    // change.
    level.ShowPerfect();
    game.Run(0.5f);
    readable(*counter, "\"perfect!\"");
}

// Aims 0.6 units above the bucket's position, and steps no frame itself; the caller runs the game
// on.
void TapTruck(GameHarness& game) {
    Vec3 truck = game.CurrentLevel().FinishBucket->GetTransform().Position();
    game.Down(0, {truck.x, truck.y + 0.6f});
    game.Up(0, {truck.x, truck.y + 0.6f});
}

TEST(HudTest, PerfectLeavesWithTheTruck) {
    GameHarness game({.levels = {DropLevel("Drop A")}});
    ASSERT_TRUE(game.started);
    Level& level = game.CurrentLevel();
    // All five balls are needed for "perfect!"; the minimum that wins the level would not do.
    ASSERT_TRUE(game.RunUntil([&] { return level.FinishBucket->GetTotalContactedBalls() == 5 && level.IsEverythingSettled(); }, 6.0f));
    game.Run(0.6f);
    Label& counter = *level.FinishPlace->BallsLeftText;
    ASSERT_TRUE(level.PerfectShown());
    game.session->BuildUi();  // world labels take their place as the UI is drawn
    Rect parked = counter.GetRectTransform()->ScreenRect();
    // The expected place is the finish place plus the counter's offset, projected to the screen,
    // with two pixels of tolerance.
    Vec3 place = level.GetFinishPlace()->Position() + level.FinishPlace->counterOffset;
    EXPECT_NEAR(parked.Center().x, game.Screen({place.x, place.y}).x, 2.0f) << "parked, it floats where it always did";
    EXPECT_NEAR(parked.Center().y, game.Screen({place.x, place.y}).y, 2.0f);
    TapTruck(game);
    game.Run(1.5f);
    // Leaving the Playing state shows that the tap took effect, so the counter is now measured on
    // a truck that drives off.
    ASSERT_NE(game.Manager().GetState(), GameManager::State::Playing);
    game.session->BuildUi();
    Rect driving = counter.GetRectTransform()->ScreenRect();
    EXPECT_GT(std::fabs(driving.Center().x - parked.Center().x), 100.0f) << "\"perfect!\" rides away on the truck";
}

TEST(HudTest, TheBonusCounterKeepsItsGemClearOfTheDigitsAndStartsOnAnEmptyGem) {
    // The same layout fills ten catalogue places. Starting at index 8 and skipping that level
    // makes the next one loaded a bonus level, which is asserted below.
    std::vector<std::string> catalogue(10, "Drop A");
    GameHarness game({.levels = {DropLevel("Drop A"), DropLevel("Drop Bonus")}, .catalogue = catalogue, .bonus = {"Drop Bonus"},
                      .startIndex = 8});
    ASSERT_TRUE(game.started);
    GameManager& gm = game.Manager();
    gm.SkipLevel();
    ASSERT_TRUE(game.RunUntil([&] { return gm.GetState() == GameManager::State::ResultScreen; }, 1.0f));
    gm.GoToLevelOffset(0, false);
    game.Frame();
    ASSERT_TRUE(gm.sessionData.IsBonusLevel);
    Level& level = game.CurrentLevel();
    game.Run(0.2f);
    auto* mark = level.FinishPlace->Checkmark->GetComponent<Label>();
    ASSERT_TRUE(level.FinishPlace->Checkmark->ActiveSelf()) << "nothing delivered yet: the mark shows";
    EXPECT_NE(mark->text, "\u2714") << "not a tick that reads as done";

    // Two balls in the bucket are enough to turn the empty mark into a gem with a count.
    ASSERT_TRUE(game.RunUntil([&] { return level.FinishBucket->GetTotalContactedBalls() >= 2; }, 6.0f));
    game.Run(0.2f);
    ASSERT_TRUE(level.FinishPlace->GemsIcon->ActiveSelf());
    Label& digits = *level.FinishPlace->BallsLeftText;
    Label& gem = *level.FinishPlace->GemsIcon->GetComponent<Label>();
    // The glyphs' extents: the gem is drawn at the right of its rect, the digits centred.
    game.session->BuildUi();
    // The text is narrower than its rect, so its left edge is worked out from the centre. With a
    // centre of 270, a preferred width of 40 and a scale of 0.5 it lies at 260, and the gem must
    // then end between 220 and 256.
    Rect d = digits.GetRectTransform()->ScreenRect();
    float scale = digits.GetRectTransform()->LocalToScreen().ScaleX();
    float digitsLeft = d.Center().x - digits.PreferredWidth() * 0.5f * scale;
    float gemRight = gem.GetRectTransform()->ScreenRect().x + gem.GetRectTransform()->ScreenRect().width;
    EXPECT_LT(gemRight, digitsLeft - 4.0f) << "a gap between the gem and the digits";
    EXPECT_GT(gemRight, digitsLeft - 40.0f) << "but the gem still sits by them";
}

TEST(HudTest, LosingEveryBallGetsABannerOnceTheBallsAreGoneAndTheNextLevelClearsIt) {
    // The balls drop beside the walls, past the truck, and are gone.
    LevelSpec lost{"Lost", 12.0f, 11.0f, 4.0f, {test::SpawnerJson(6.0f, 4, 5, 0, 0.5f, 0)}};
    // The spawner stands at x 6, outside the walls at 2.3, and its pocket of 0 cuts no hole, so
    // nothing holds the balls.
    GameHarness game({.levels = {lost, DropLevel("Drop A")}});
    ASSERT_TRUE(game.started);
    auto& feedback = *game.GetScene().FindObjectOfType<BallsLostFeedback>();
    game.Run(0.3f);
    EXPECT_FALSE(feedback.Showing()) << "the balls are still falling";
    ASSERT_TRUE(game.RunUntil([&] { return feedback.Showing(); }, 6.0f));
    Label* title = nullptr;
    for (Label* l : game.GetScene().FindObjectsOfType<Label>())
        if (l->text == "All balls lost!") title = l;
    ASSERT_NE(title, nullptr);
    EXPECT_GT(title->outlineWidth, 0.0f);
    // The banner only informs; it does not end the level.
    EXPECT_EQ(game.Manager().GetState(), GameManager::State::Playing) << "the player restarts when they choose";

    // The fresh level comes from a restart here, and the banner has two frames to go.
    game.Manager().RestartLevel();
    game.Frame();
    game.Frame();
    EXPECT_FALSE(feedback.Showing());

    // A level that is won never shows it.
    GameHarness won({.levels = {DropLevel("Drop A")}});
    auto& quiet = *won.GetScene().FindObjectOfType<BallsLostFeedback>();
    // The truck is not tapped, so the level stays in play with its balls collected, and two more
    // seconds give a banner time to appear.
    ASSERT_TRUE(won.RunUntil([&] { return won.CurrentLevel().MinBallsCollected() && won.CurrentLevel().IsEverythingSettled(); }, 6.0f));
    won.Run(2.0f);
    EXPECT_FALSE(quiet.Showing());
}

}  // namespace
}  // namespace df
