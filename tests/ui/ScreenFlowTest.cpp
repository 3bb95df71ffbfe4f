// The screens as a player meets them, on the whole game run headless: taps on the canvas, the
// back key, drags on the sand, and the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/GameHarness.h"
#include "persistence/MavloGameConfig.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "progress/GameData.h"
#include "progress/GameVisualData.h"
#include "ui/BlackPanel.h"
#include "ui/GameUIManager.h"
#include "ui/InGameHud.h"
#include "ui/LoadingUI.h"
#include "ui/MainMenuPanel.h"
#include "ui/Popups.h"
#include "ui/SettingsPanel.h"
#include "ui/SmallUi.h"
#include "ui/UiDriving.h"

namespace df {
namespace {

using test::GameHarness;
using test::Back;
using test::DropLevel;
using test::LevelSpec;
using test::Tap;
using test::Ui;
using test::UiObject;


// The start index counts from 0, so 1 opens "Level 2", the first one that starts under the menu.
// The config function can change settings for the run.
GameHarness::Options TwoLevels(std::function<void(MavloGameConfig&)> config = {}, int startIndex = 0) {
    return {.levels = {DropLevel("Drop A"), DropLevel("Drop B")}, .config = std::move(config), .startIndex = startIndex};
}

/// A drag across the level's sand lid.
void Dig(GameHarness& game) {
    // Both ends lie on the lid, and the start is checked, because a drag that misses the sand
    // would prove something else. The assertion returns from Dig alone; the calling test goes on.
    Vec2 a{-1.2f, 11.5f}, b{1.2f, 11.4f};
    ASSERT_TRUE(game.IsSand(a));
    game.Down(0, a);
    game.Frame();
    // Six moves of 0.4 units in x with a frame after each, so the game sees a drag in progress and
    // not a jump from end to end.
    for (int i = 1; i <= 6; ++i) {
        game.Move(0, a + (b - a) * (static_cast<float>(i) / 6.0f));
        game.Frame();
    }
    game.Up(0, b);
    game.Frame();
}

TEST(ScreenFlowTest, TheFirstLevelOpensInPlayWithTheHintUntilTheFirstDragOnTheSand) {
    GameHarness game(TwoLevels());
    ASSERT_TRUE(game.started);
    GameUIManager& ui = Ui(game);
    game.Run(0.5f);
    EXPECT_TRUE(ui.GetInGameHud()->IsShown());
    EXPECT_FALSE(ui.GetMainMenu()->IsActive());
    EXPECT_TRUE(ui.GetTutorialHud()->LineShown());
    // The opacity tells which icon shows: 1 is restart and 0 is home.
    EXPECT_FLOAT_EQ(ui.GetInGameHud()->RestartIconOpacity(), 1.0f) << "the first level shows restart, not home";
    EXPECT_FALSE(ui.IsScreenOpen());
    Dig(game);
    EXPECT_FALSE(ui.GetTutorialHud()->IsActive());
}

TEST(ScreenFlowTest, OnTheFirstTwoLevelsOnlyADragThatReachesSandPutsTheHintAway) {
    struct Case {
        int start;
        bool hitGround;
        bool hintStays;
    };
    // Four places with the same layout, so the cases differ only in the level's index.
    std::vector<std::string> catalogue(4, "Drop A");
    // On indices 0 and 1 a drag beside the sand keeps the hint, while one on the sand removes it.
    // From index 2 on, either kind removes it.
    for (Case c : {Case{0, false, true}, Case{1, false, true}, Case{0, true, false}, Case{2, false, false}, Case{3, true, false}}) {
        SCOPED_TRACE(std::to_string(c.start) + (c.hitGround ? " on sand" : " beside it"));
        GameHarness game({.levels = {DropLevel("Drop A")}, .catalogue = catalogue, .startIndex = c.start});
        TutorialHud& hint = *Ui(game).GetTutorialHud();
        game.Run(0.2f);
        ASSERT_TRUE(hint.IsActive());
        EXPECT_EQ(hint.LineShown(), c.start < 2) << "the drawn path only on the first two levels";
        // The result of the drag is handed over directly, so no real sand or finger position plays
        // a part.
        game.Manager().OnGameInput(c.hitGround);
        game.Frame();
        EXPECT_EQ(hint.IsActive(), c.hintStays);
    }
}

TEST(ScreenFlowTest, TheButtonsOverTheTruckFollowItOnScreen) {
    GameHarness game(TwoLevels());
    GameUIManager& ui = Ui(game);
    ui.ShowForceCompleteLevelButton();
    game.Run(0.5f);
    Transform* point = game.CurrentLevel().GetCompleteButtonAttachPoint();
    ASSERT_NE(point, nullptr);
    auto* truck = UiObject(game, "Safe Area/Hud/Truck")->GetComponent<RectTransform>();
    // The anchors are fractions of the screen: 0.5 across 540 pixels is 270. Multiplying them back
    // allows a comparison with the projected attach point.
    Vec2 screen = game.session->WorldToScreen(point->Position());
    EXPECT_NEAR(truck->anchorMin.x * 540.0f, screen.x, 1.0f);
    EXPECT_NEAR(truck->anchorMin.y * 960.0f, screen.y, 1.0f);
    // Equal anchors mean that the holder sits at a point and does not stretch.
    EXPECT_EQ(truck->anchorMin.x, truck->anchorMax.x);
    EXPECT_TRUE(ui.GetInGameHud()->CompleteButtonShown());
}

TEST(ScreenFlowTest, ALaterLevelOpensUnderTheMenuAndADragOnTheSandStartsPlay) {
    GameHarness game(TwoLevels({}, 1));
    GameUIManager& ui = Ui(game);
    game.Run(0.5f);
    MainMenuPanel& menu = *ui.GetMainMenu();
    EXPECT_TRUE(menu.IsActive());
    EXPECT_FALSE(ui.GetInGameHud()->IsShown());
    EXPECT_TRUE(ui.GetTutorialHud()->LineShown()) << "level 2 still draws the hint";
    EXPECT_EQ(UiObject(game, "Safe Area/Main Menu/Level Text")->GetComponent<Label>()->text, "Level 2");
    Dig(game);
    EXPECT_TRUE(ui.GetInGameHud()->IsShown());
    // The HUD is there at once, but the menu needs this time to fade before it counts as inactive.
    game.Run(0.4f);
    EXPECT_FALSE(menu.IsActive()) << "the menu faded out";
    EXPECT_LT(std::fabs(ui.GetInGameHud()->RestartIconOpacity() - 1.0f), 1e-4f) << "restart, no longer home";
}

TEST(ScreenFlowTest, TheHomeIconStandsInForRestartUntilTheFirstDragBeyondTheFirstLevel) {
    GameHarness game(TwoLevels({}, 1));
    GameUIManager& ui = Ui(game);
    // Enters play by the button, without a drag, so the hint stays and the home icon is due.
    ui.MainScreenPlayClick();
    game.Run(0.2f);
    // 0.2 s at 2 per second leaves 0.6. One frame is worth about 0.033, which the tolerance
    // covers.
    EXPECT_NEAR(ui.GetInGameHud()->RestartIconOpacity(), 1.0f - 2.0f * 0.2f, 0.05f) << "fading towards home at 2 per second";
    // The fade needs 0.5 s in all and gets 0.7, so this also checks that it stops at 0.
    game.Run(0.5f);
    EXPECT_FLOAT_EQ(ui.GetInGameHud()->RestartIconOpacity(), 0.0f);
    Dig(game);
    game.Run(0.6f);
    EXPECT_FLOAT_EQ(ui.GetInGameHud()->RestartIconOpacity(), 1.0f) << "the hint has gone: back to restart";
}

TEST(ScreenFlowTest, SettingsOpenFromTheMenuAndCloseByBackCloseButtonOrTheBackground) {
    // Each way out gets a new game, so none inherits the state left by another.
    for (const char* how : {"back key", "close button", "background"}) {
        SCOPED_TRACE(how);
        GameHarness game(TwoLevels({}, 1));
        GameUIManager& ui = Ui(game);
        game.Run(0.4f);
        Tap(game, "Safe Area/Main Menu/Settings");
        EXPECT_EQ(ui.GetScreenManager().CurrentScreenKey(), "settings");
        EXPECT_TRUE(ui.IsScreenOpen()) << "the level's devices hold still behind it";
        game.Run(0.3f);
        EXPECT_FALSE(ui.GetMainMenu()->IsActive());
        EXPECT_FALSE(ui.GetTutorialHud()->IsActive());
        // The background has no object to name, so it is tapped by screen position: y 930 of 960
        // is near the top, as y grows upwards.
        if (std::string(how) == "back key") Back(game);
        else if (std::string(how) == "close button") Tap(game, "Settings/Card/Close");
        else {
            // Beside the card, near the top of the screen.
            game.Input().Feed({InputEvent::Kind::FingerDown, 0, {270, 930}, {}});
            game.Frame();
            game.Input().Feed({InputEvent::Kind::FingerUp, 0, {270, 930}, {}});
            game.Frame();
        }
        // The settings must be gone at once; the menu is only checked after it has had 0.4 s to
        // return.
        EXPECT_EQ(ui.GetScreenManager().GetCurrentScreen(), nullptr);
        EXPECT_FALSE(ui.GetSettingsPanel()->GetGameObject().ActiveSelf());
        EXPECT_FALSE(ui.IsForceRestartPanelShowing()) << "Back belonged to the settings, not to the level";
        game.Run(0.4f);
        EXPECT_TRUE(ui.GetMainMenu()->IsActive()) << "the menu comes back";
        EXPECT_TRUE(ui.GetTutorialHud()->IsActive());
    }
}

TEST(ScreenFlowTest, TheSoundSwitchDrivesTheEffectsAndIsKeptInTheSave) {
    struct Case {
        int soundsEnabled;
        float dbAfterOff, dbAfterOn;
    };
    // The config has the last word. With it on, the switch moves the effects between silence and 0
    // dB; with it off, they stay silent even when the player switches them on.
    for (Case c : {Case{1, AudioMixer::kSilentDb, 0.0f}, Case{0, AudioMixer::kSilentDb, AudioMixer::kSilentDb}}) {
        SCOPED_TRACE(c.soundsEnabled);
        GameHarness game(TwoLevels([&](MavloGameConfig& cfg) { cfg.soundsEnabled = c.soundsEnabled; }, 1));
        GameUIManager& ui = Ui(game);
        game.Run(0.3f);
        // Starts at a value other than 0 dB, so an untouched variable cannot pass for full volume.
        float db = 1.0f;
        ASSERT_TRUE(AudioMixer::Main().GetFloat("SfxVolume", db));
        EXPECT_EQ(db, c.soundsEnabled == 1 ? 0.0f : AudioMixer::kSilentDb);
        Tap(game, "Safe Area/Main Menu/Settings");
        // Holds in both cases: the switch shows the player's own setting, not whether the config
        // lets sound through.
        ASSERT_TRUE(ui.GetSettingsPanel()->SoundShownOn());
        Tap(game, "Settings/Card/Sound/Switch");
        EXPECT_FALSE(ui.GetSettingsPanel()->SoundShownOn());
        AudioMixer::Main().GetFloat("SfxVolume", db);
        EXPECT_EQ(db, c.dbAfterOff);
        // Asks a newly built GameData instead of the running game's own, as the point is what has
        // been stored.
        EXPECT_FALSE(GameData(false).SoundOn()) << "the setting is written, whether or not sound may play";
        Tap(game, "Settings/Card/Sound/Switch");
        AudioMixer::Main().GetFloat("SfxVolume", db);
        EXPECT_EQ(db, c.dbAfterOn);
        // The third tap leaves the sound off again, so that the next run has a changed setting to
        // read back.
        Tap(game, "Settings/Card/Sound/Switch");
        Tap(game, "Settings/Card/Vibration/Switch");
        EXPECT_FALSE(GameData(false).VibrationOn());

        // The next run of the game reads it back.
        game.session.reset();
        // The old session was destroyed first. Assigning alone would build the new one while the
        // old was still alive.
        game.session = std::make_unique<GameSession>();
        ASSERT_TRUE(game.session->Start());
        game.Run(0.2f);
        AudioMixer::Main().GetFloat("SfxVolume", db);
        EXPECT_EQ(db, AudioMixer::kSilentDb);
        // Looked up again, since the earlier reference belonged to the destroyed session.
        GameUIManager& again = Ui(game);
        again.GetScreenManager().ShowScreen(GameUIManager::ScreenKeySettings, GameUIManager::TransitionKeyInstant, false);
        EXPECT_FALSE(again.GetSettingsPanel()->SoundShownOn());
        EXPECT_FALSE(again.GetSettingsPanel()->VibrationShownOn());
    }
}

TEST(ScreenFlowTest, PurchasesFromTheSettingsSayTheStoreIsMissingAndChangeNothing) {
    GameHarness game(TwoLevels({}, 1));
    GameUIManager& ui = Ui(game);
    game.Run(0.3f);
    Tap(game, "Safe Area/Main Menu/Settings");
    // Fails only if the button is visible while the SDK gives no answer; with an answer, either
    // state passes here.
    EXPECT_FALSE(UiObject(game, "Settings/Card/Consent")->ActiveSelf() && !Mavlo::isGdprApplicable().has_value())
        << "no consent button when the SDK cannot tell whether the rules apply";
    for (const char* button : {"Settings/Card/No Ads", "Settings/Card/Restore"}) {
        SCOPED_TRACE(button);
        LogCapture log;
        log.SetSilent(true);
        Tap(game, button);
        InteractionBlockerPopup& blocker = *ui.GetInteractionBlocker();
        EXPECT_TRUE(blocker.IsShown());
        EXPECT_EQ(blocker.MessageText(), "the store is not available");
        // A failed purchase must leave both the save and the offer as they were, so the button is
        // still there to try again.
        EXPECT_FALSE(GameData(false).IsNoAdsPurchased());
        EXPECT_TRUE(UiObject(game, "Settings/Card/No Ads")->ActiveSelf());
        // Lets the message run out, which also clears the screen for the second button's tap.
        game.Run(3.0f);
        EXPECT_FALSE(blocker.IsShown());
    }
}

TEST(ScreenFlowTest, AButtonsFaceSinksWhileItIsHeldAndTabletsMoveWhatAsksForIt) {
    GameHarness game(TwoLevels({}, 1));
    Ui(game).GetScreenManager().ShowScreen(GameUIManager::ScreenKeySettings, GameUIManager::TransitionKeyInstant, false);
    game.Run(0.5f);
    auto* text = UiObject(game, "Settings/Card/Restore/Text")->GetComponent<RectTransform>();
    // The resting height is read from the layout, so the check is on the 6 units of travel and not
    // on a fixed position.
    float rest = text->anchoredPosition.y;
    Vec2 at = UiObject(game, "Settings/Card/Restore")->GetComponent<RectTransform>()->ScreenRect().Center();
    game.Input().Feed({InputEvent::Kind::FingerDown, 0, at, {}});
    // Two frames after each event let the press reach the button's face before it is measured.
    game.Frame();
    game.Frame();
    EXPECT_FLOAT_EQ(text->anchoredPosition.y, rest - 6.0f);
    // Cancel lets go without a click, so the button springs back and no restore begins.
    game.Input().Feed({InputEvent::Kind::FingerCancel, 0, at, {}});
    game.Frame();
    game.Frame();
    EXPECT_FLOAT_EQ(text->anchoredPosition.y, rest);

    // The aspect is width over height: 0.75 counts as a tablet, 0.46 as tall and 0.5625 as
    // neither. The flag governs the tall offset only, so a tablet moves with or without it.
    struct Case {
        float aspect;
        bool tallEnabled;
        float y;
    };
    // Authored y 0, tablet y 40, tall y -40.
    for (Case c : {Case{768.0f / 1024.0f, false, 40}, Case{768.0f / 1024.0f, true, 40}, Case{540.0f / 1170.0f, true, -40},
                   Case{540.0f / 1170.0f, false, 0}, Case{540.0f / 960.0f, true, 0}})
        EXPECT_EQ(AnchoredPositionConfigurator::ConfiguredY(c.aspect, 0, 40, -40, c.tallEnabled), c.y) << c.aspect;
}

TEST(ScreenFlowTest, TheInteractionBlockerStaysOrGoesByItsTime) {
    GameHarness game(TwoLevels());
    InteractionBlockerPopup& blocker = *Ui(game).GetInteractionBlocker();
    // A time of 0 means no time limit, which the five seconds below put to the test.
    blocker.ShowStatic(0, "messages_popup_label_connecting");
    EXPECT_EQ(blocker.MessageText(), "connecting");
    game.Run(5.0f);
    EXPECT_TRUE(blocker.IsShown()) << "no time given: up until hidden";
    blocker.Hide();
    game.Run(0.3f);
    EXPECT_FALSE(blocker.IsShown());

    // With a time of 3 the popup must still be up at 2.8 s and gone by 3.3 s.
    blocker.ShowLoading(3, "messages_popup_label_restoring_purchases");
    game.Run(2.8f);
    EXPECT_TRUE(blocker.IsShown());
    game.Run(0.5f);
    EXPECT_FALSE(blocker.IsShown());

    LogCapture log;
    log.SetSilent(true);
    // An unknown key is reported once as an error, and the log is silenced because that error is
    // expected.
    blocker.ShowStatic(0, "messages_popup_label_nonsense");
    EXPECT_EQ(log.Count(LogLevel::Error, "Invalid key: messages_popup_label_nonsense"), 1);
}

TEST(ScreenFlowTest, TheRatePanelClosesItselfOnFewStarsAndSendsMoreToTheStore) {
    struct Case {
        int star;  // 0-based
        int rateUsStars;
        bool closesAlone, store, thanks;
    };
    // One and three stars close the panel by themselves. Five stars with the setting at 0 lead to
    // the store, and four stars with the setting at 5 fall short of it and only get thanks.
    for (Case c : {Case{0, 0, true, false, false}, Case{2, 0, true, false, false}, Case{4, 0, false, true, false},
                   Case{3, 5, false, false, true}}) {
        SCOPED_TRACE(c.star);
        GameHarness game(TwoLevels([&](MavloGameConfig& cfg) { cfg.rate_us_stars = c.rateUsStars; }));
        GameUIManager& ui = Ui(game);
        RateAppPanel& rate = *ui.GetRateAppPanel();
        ui.ShowRateApp();
        game.Run(0.1f);
        EXPECT_FALSE(rate.CloseButtonShown());
        // Nothing can be sent before a star is chosen.
        EXPECT_FALSE(UiObject(game, "Rate App/Card/Rate Content/Rate")->GetComponent<Button>()->interactable);
        Tap(game, "Rate App/Card/Rate Content/Stars/Star " + std::to_string(c.star + 1));
        EXPECT_EQ(rate.FilledStars(), c.star + 1);
        // Long enough for the panel to close itself after a low rating; a high one must still be
        // open by then.
        game.Run(1.3f);
        EXPECT_EQ(!rate.IsShown(), c.closesAlone);
        // A panel that has closed itself has no Rate button left to press.
        if (c.closesAlone) continue;
        Tap(game, "Rate App/Card/Rate Content/Rate");
        game.Run(0.3f);
        EXPECT_EQ(rate.OpenedStorePage() == "market://details?id=games.dunefall", c.store);
        EXPECT_EQ(rate.ThanksShown(), c.thanks);
        // After Rate, the panel stays open only to say thanks; the way to the store closes it.
        EXPECT_EQ(rate.IsShown(), c.thanks);
    }
}

TEST(ScreenFlowTest, TheRatePanelOffersItsCloseButtonAfterAWhileAndBackUsesIt) {
    GameHarness game(TwoLevels());
    GameUIManager& ui = Ui(game);
    RateAppPanel& rate = *ui.GetRateAppPanel();
    ui.ShowRateApp();
    // The close button is due between 3.3 and 3.7 s, so Back is tried once on each side of that
    // moment.
    game.Run(3.3f);
    Back(game);
    EXPECT_TRUE(rate.IsShown()) << "no way out by Back before the close button shows";
    game.Run(0.4f);
    EXPECT_TRUE(rate.CloseButtonShown());
    Back(game);
    game.Run(0.3f);
    EXPECT_FALSE(rate.IsShown());
}

TEST(ScreenFlowTest, TheCityTeaserLetsTheFlowGoOnThroughBlack) {
    GameHarness game(TwoLevels());
    GameUIManager& ui = Ui(game);
    // A count and not a flag, so that a second call of the hide callback would show up as 2.
    int hidden = 0;
    ui.GetScreenManager().ShowScreen(GameUIManager::ScreenKeyCityTeaser, GameUIManager::TransitionKeyInstant, {}, [&] { ++hidden; },
                                     false);
    EXPECT_TRUE(UiObject(game, "City Teaser")->ActiveSelf());
    Back(game);
    EXPECT_EQ(hidden, 0) << "under the black first";
    // The teaser is swapped out while the screen is black, and the next half second is for the
    // black to clear.
    game.Run(0.5f);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(UiObject(game, "City Teaser")->ActiveSelf());
    game.Run(0.5f);
    EXPECT_LT(ui.GetBlackPanel()->Opacity(), 0.01f);
}

TEST(ScreenFlowTest, TheCityButtonIsLockedBelowItsLevelAndNamesTheLevelItOpensAt) {
    struct Case {
        int start;
        int unlock;
        bool locked;
        const char* text;
    };
    // Levels are stored from 0 but named from 1, so an unlock index of 19 reads "level 20". The
    // city opens when the level equals the unlock index: 1 against 2 is locked, 2 against 2 is
    // not.
    for (Case c : {Case{1, 19, true, "City opens at level 20"}, Case{1, 2, true, "City opens at level 3"}, Case{2, 2, false, ""}}) {
        SCOPED_TRACE(c.start);
        std::vector<std::string> catalogue(5, "Drop A");
        GameHarness game({.levels = {DropLevel("Drop A")}, .catalogue = catalogue, .config = [&](MavloGameConfig& cfg) {
            cfg.sandCityUnlockLevel = c.unlock;
            // A negative value turns off the automatic start in the city, so the menu is what
            // opens.
            cfg.startInCityScreenAfterLevel = -1;
        }, .startIndex = c.start});
        MainMenuPanel& menu = *Ui(game).GetMainMenu();
        game.Run(0.3f);
        ASSERT_TRUE(menu.IsActive());
        EXPECT_EQ(menu.CityLocked(), c.locked);
        if (c.locked) {
            EXPECT_EQ(menu.CityLockedText(), c.text);
        }
        // The badge may be on or off in an open city, but must not show together with the lock.
        EXPECT_FALSE(menu.CityBadgeShown() && c.locked);
    }
}

TEST(ScreenFlowTest, TheMenuGemsFollowThePlayersGems) {
    GameHarness game(TwoLevels({}, 1));
    GameManager& gm = game.Manager();
    MainMenuPanel& menu = *Ui(game).GetMainMenu();
    // No frame is run before either check, so the text has to change as part of the setter's call.
    gm.GetData().SetGemCount(120);
    EXPECT_EQ(menu.GemsText(), "120");
    // Only the displayed count changes here; the menu must follow it even though the player's real
    // total is still 120.
    gm.GetVisualData().SetGemCount(95);
    EXPECT_EQ(menu.GemsText(), "95") << "the counted-up display during a reward";
}

TEST(ScreenFlowTest, TheSkipButtonSlidesInAfterItsTimeoutOnlyWithAnAdvertAndNeverOverTheCompleteButton) {
    // The button travels 395 units, from 300 above the edge to -95. At 7.5 s three quarters are
    // done: 300 - 296.25 = 3.75. Without an advert, or with the complete button up, it stays at
    // 300 however late it is.
    struct Case {
        bool show, advert, complete;
        float t;
        float y;
    };
    // b = 1 - (1 - a)^2 with a = t - 7 clamped: 0.5 s in gives b = 0.75.
    for (Case c : {Case{true, true, false, 0.0f, 300.0f}, Case{true, true, false, 7.0f, 300.0f},
                   Case{true, true, false, 7.5f, 300.0f - 395.0f * 0.75f}, Case{true, true, false, 8.0f, -95.0f},
                   Case{true, true, false, 30.0f, -95.0f}, Case{true, false, false, 30.0f, 300.0f},
                   Case{false, true, false, 30.0f, 300.0f}, Case{true, true, true, 30.0f, 300.0f}})
        EXPECT_NEAR(InGameHud::SkipButtonY(c.show, c.advert, c.complete, c.t, 7.0f), c.y, 1e-3f)
            << c.show << c.advert << c.complete << " at " << c.t;
}

TEST(ScreenFlowTest, TheSkipButtonCountsFromTheFirstDragAndAnswersTruthfullyWithoutAnAdvert) {
    // The hook is static and outlives this test, so it is put back below. Only EXPECTs stand in
    // between; an ASSERT would return early and leave the replacement in place.
    InGameHud::rewardedAvailable = [](const char*) { return true; };
    // The balls rest on a deep slab: nothing reaches the truck by itself.
    GameHarness game({.levels = {{"Deep", 12.0f, 3.0f, 4.0f, {test::SpawnerJson(0, 12.6f, 5, 3, 0.5f, 0)}}}});
    InGameHud& hud = *Ui(game).GetInGameHud();
    // Longer than the 7 s timeout, so a clock that ran from the level's start would already have
    // moved the button.
    game.Run(9.0f);
    EXPECT_FLOAT_EQ(hud.SkipY(), 300.0f) << "the clock waits for the first drag";
    game.Manager().OnGameInput(false);  // a drag beside the sand, so no ball falls yet
    // Stops just short of the timeout. The next 0.6 s brings it to about 7.5 s, in mid-slide, and
    // another 0.6 s past the end of the slide at 8 s.
    game.Run(6.9f);
    EXPECT_FLOAT_EQ(hud.SkipY(), 300.0f);
    game.Run(0.6f);
    EXPECT_LT(hud.SkipY(), 250.0f) << "on its way in";
    EXPECT_GT(hud.SkipY(), -95.0f);
    game.Run(0.6f);
    EXPECT_FLOAT_EQ(hud.SkipY(), -95.0f);
    // The real query returns before the tap, so the button is on screen while no advert can be
    // had, the case the tap is about.
    InGameHud::rewardedAvailable = [](const char* p) { return Mavlo::isRewardedAvailable(p); };

    LogCapture log;
    log.SetSilent(true);
    Tap(game, "Safe Area/Hud/Skip");
    EXPECT_EQ(Ui(game).GetInteractionBlocker()->MessageText(), "no video available right now");
    EXPECT_EQ(game.Manager().GetState(), GameManager::State::Playing) << "no advert, no skip";
}

TEST(ScreenFlowTest, TheCompleteButtonShowsAtMostOncePerLevel) {
    GameHarness game(TwoLevels());
    InGameHud& hud = *Ui(game).GetInGameHud();
    hud.ShowForceCompleteLevelButton();
    EXPECT_TRUE(hud.CompleteButtonShown());
    EXPECT_TRUE(hud.CompleteButtonActive());
    LogCapture log;
    log.SetSilent(true);
    // Calls the handler directly; with no advert to show, the button stays and the level goes on.
    hud.OnCompleteClick();
    EXPECT_TRUE(hud.CompleteButtonShown()) << "no advert: nothing completes";
    // Switched off by hand, so that a second showing in the same level would be noticed.
    hud.GetGameObject().GetTransform().Find("Truck/Complete")->GetGameObject().SetActive(false);
    hud.ShowForceCompleteLevelButton();
    EXPECT_FALSE(hud.CompleteButtonShown()) << "once per level";
    // The restart is what makes the button available again, though the level is the same one.
    game.Manager().RestartLevel();
    game.Frame();
    hud.ShowForceCompleteLevelButton();
    EXPECT_TRUE(hud.CompleteButtonShown()) << "a new level may show it again";
}

TEST(ScreenFlowTest, BackOnEachScreenLeavesIt) {
    struct Case {
        const char* key;
        float wait;  // until the screen's way out shows
        float settle;
    };
    // The victory screens take their way on (the gems fly first).
    for (Case c : {Case{"settings", 0.0f, 0.0f}, Case{"winCommon", 3.5f, 3.0f}, Case{"winBonus", 1.2f, 3.0f}, Case{"cityTeaser", 0.0f, 0.6f}}) {
        SCOPED_TRACE(c.key);
        GameHarness game(TwoLevels());
        GameUIManager& ui = Ui(game);
        ASSERT_TRUE(ui.ShowForPreview(c.key));
        game.Frame();
        // Confirms that the preview opened the screen asked for, as the last check would also pass
        // if none had opened.
        EXPECT_EQ(ui.GetScreenManager().CurrentScreenKey(), c.key);
        game.Run(c.wait);
        Back(game);
        game.Run(c.settle);
        EXPECT_EQ(ui.GetScreenManager().GetCurrentScreen(), nullptr);
    }
}

TEST(ScreenFlowTest, TheLoaderPicksTheLevelOrTheCityByTheStoredLevel) {
    struct Case {
        int startInCity, level;
        TargetScene forced;
        TargetScene expect;
    };
    // The city begins at the limit itself: 18 of 19 opens the level and 19 opens the city. A limit
    // of -1 turns the rule off, and a forced scene beats it in both directions.
    for (Case c : {Case{19, 18, TargetScene::NotDefined, TargetScene::Game}, Case{19, 19, TargetScene::NotDefined, TargetScene::SandCity},
                   Case{19, 40, TargetScene::NotDefined, TargetScene::SandCity}, Case{-1, 40, TargetScene::NotDefined, TargetScene::Game},
                   Case{19, 40, TargetScene::Game, TargetScene::Game}, Case{19, 0, TargetScene::SandCity, TargetScene::SandCity}}) {
        SCOPED_TRACE(c.level);
        GameHarness game(TwoLevels([&](MavloGameConfig& cfg) { cfg.startInCityScreenAfterLevel = c.startInCity; }));
        GameData(false).SetLevel(c.level);
        // The loader keeps static state that outlasts a game, so it is cleared before each case.
        LoadingUI::ResetRun();
        if (c.forced != TargetScene::NotDefined) LoadingUI::LoadSceneWithLoader(c.forced);
        // Passing false only looks, while true also uses up the forced scene. So the first two
        // calls agree, and the third falls back to the level rule: forced to Game at level 40 of
        // 19, it now answers SandCity.
        EXPECT_EQ(LoadingUI::ResolveTarget(false), c.expect);
        EXPECT_EQ(LoadingUI::ResolveTarget(true), c.expect);
        EXPECT_EQ(LoadingUI::ResolveTarget(false), c.forced == TargetScene::NotDefined ? c.expect : (c.level >= c.startInCity && c.startInCity >= 0 ? TargetScene::SandCity : TargetScene::Game))
            << "the forced scene is used once";
    }
    EXPECT_EQ(LoadingUI::ResolveSceneName(TargetScene::Game), "Game");
    EXPECT_EQ(LoadingUI::ResolveSceneName(TargetScene::SandCity), "SandCity");
    // NotDefined stands for no choice and has no scene, so asking for its name must throw.
    EXPECT_THROW(LoadingUI::ResolveSceneName(TargetScene::NotDefined), std::out_of_range);
}

TEST(ScreenFlowTest, AFreshStartWaitsInTheLoaderForTheSdkThenEntersTheLevel) {
    GameHarness game(TwoLevels());
    // The harness has already started a game, so the loader must forget it to behave as on a fresh
    // start.
    LoadingUI::ResetRun();
    ASSERT_TRUE(game.session->LoadScene("Loader"));
    game.Frame();
    LoadingUI* loader = game.GetScene().FindObjectOfType<LoadingUI>();
    ASSERT_NE(loader, nullptr);
    // If the SDK were already up, the wait checked below would prove nothing.
    ASSERT_FALSE(Mavlo::isInitialized());
    game.Run(3.0f);
    EXPECT_EQ(game.session->SceneName(), "Loader") << "the SDK is not up yet";
    EXPECT_LT(loader->BarFill(), 0.7f);
    Mavlo::Implementation().Init("test");
    game.Frame();
    // The bar is held below 0.7 while the SDK is missing, and reaches it in the first frame after
    // the SDK is up.
    EXPECT_NEAR(loader->BarFill(), 0.7f, 1e-4f) << "the SDK's share";
    ASSERT_TRUE(game.RunUntil([&] { return game.session->SceneName() == "Game"; }, 2.0f));
    EXPECT_TRUE(LoadingUI::FirstTimeLoaded());
    game.Run(0.5f);
    ASSERT_NE(game.session->CurrentLevel(), nullptr);
    EXPECT_TRUE(Ui(game).GetTutorialHud()->LineShown());

    // From the menu to the city and back: the loader again, without waiting for the SDK.
    Ui(game).ShowCityScreen();
    // The change of scene takes effect during a frame, so the loader is current only after this
    // one.
    game.Frame();
    EXPECT_EQ(game.session->SceneName(), "Loader");
    ASSERT_TRUE(game.RunUntil([&] { return game.session->SceneName() == "SandCity"; }, 1.0f));
    game.Frame();
    // Objects of the earlier scene are gone by now, so the city is looked up in the new one.
    SandCityStandIn* city = game.GetScene().FindObjectOfType<SandCityStandIn>();
    ASSERT_NE(city, nullptr);
    Vec2 play = city->GetTransform().Find("Card/Play")->GetGameObject().GetComponent<RectTransform>()->ScreenRect().Center();
    game.Input().Feed({InputEvent::Kind::FingerDown, 0, play, {}});
    // The press gets a frame of its own, so the button sees it before the release that makes it a
    // click.
    game.Frame();
    game.Input().Feed({InputEvent::Kind::FingerUp, 0, play, {}});
    game.Frame();
    ASSERT_TRUE(game.RunUntil([&] { return game.session->SceneName() == "Game"; }, 1.0f));
    game.Run(0.3f);
    EXPECT_TRUE(Ui(game).GetInGameHud()->IsShown()) << "play from the city goes straight into the level";
    EXPECT_FALSE(Ui(game).GetMainMenu()->IsActive());
    // Clears the static state again, so later tests do not start as if a game had been loaded.
    LoadingUI::ResetRun();
}

TEST(ScreenFlowTest, EveryButtonIsBigEnoughAndOnScreenAtEveryShape) {
    const std::vector<std::string> previews = {"mainMenu", "hud", "settings", "winCommon", "cityTeaser", "rateApp"};
    for (Vec2 size : {Vec2{540, 960}, Vec2{540, 1170}, Vec2{768, 1024}, Vec2{1600, 900}}) {
        for (const std::string& key : previews) {
            SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)) + " " + key);
            GameHarness game(TwoLevels({}, 1));
            // The size is set before the first frame, so the screens are laid out for this window
            // from the start.
            game.Input().SetScreenSize(size);
            GameUIManager& ui = Ui(game);
            game.Frame();
            ASSERT_TRUE(ui.ShowForPreview(key));
            game.Run(4.0f);  // the rate panel's close button comes late
            // Forces the layout up to date, as the rectangles are read directly without another
            // frame.
            ui.GetCanvas()->UpdateLayout();
            int seen = 0;
            // The search may return buttons of closed panels too, so only those active up through
            // their parents are measured.
            for (Button* b : game.GetScene().FindObjectsOfType<Button>()) {
                if (!b->GetGameObject().ActiveInHierarchy()) continue;
                Rect r = b->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
                std::string name = b->GetGameObject().Name();
                // A prefix test: any button whose name begins with "Level Slider" is left out.
                if (name.rfind("Level Slider", 0) == 0) continue;
                if (name == "Skip" && !(r.y + r.height <= size.y)) continue;  // waits above the top until it slides in
                ++seen;
                // The minimum height is in pixels and is asked for at this one size only; the
                // other shapes are checked for position alone.
                if (size.x == 540 && size.y == 960) {
                    EXPECT_GE(r.height, 44.0f) << name;
                }
                // Half a pixel is allowed on each side for rounding in the layout.
                EXPECT_GE(r.x, -0.5f) << name;
                EXPECT_GE(r.y, -0.5f) << name;
                EXPECT_LE(r.x + r.width, size.x + 0.5f) << name;
                EXPECT_LE(r.y + r.height, size.y + 0.5f) << name;
            }
            // Without this, a preview that showed no buttons at all would pass unnoticed.
            EXPECT_GT(seen, 0);
        }
    }
}

}  // namespace
}  // namespace df
