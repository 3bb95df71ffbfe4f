// The screen stack, its transitions, the shared popup backdrop and the eased progress bar.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiBuilder.h"
#include "ui/BlackPanel.h"
#include "ui/PopupBackPanel.h"
#include "ui/ProgressBar.h"
#include "ui/ScreenManager.h"

namespace df {
namespace {

/// A screen that writes what happens to it into a shared journal.
struct FakeScreen : UiScreen {
    // The journal is held by reference, so the vector must outlive the screen. Screens that share
    // one journal leave a single list, which lets a test check the order of calls across them.
    FakeScreen(std::string n, std::vector<std::string>& j) : name(std::move(n)), journal(j) {}
    void Show() override { journal.push_back("show " + name); }
    void Hide() override { journal.push_back("hide " + name); }
    std::string name;
    std::vector<std::string>& journal;
};

/// A transition that covers the screen only when told to, as a fade does frames later.
struct HeldTransition : ScreenTransition {
    void AnimateIn() override {}
    // The callback is only parked here, so whatever the manager put in it waits until the test
    // calls Finish.
    void AnimateOut(std::function<void()> cb) override { pending.push_back(std::move(cb)); }
    // Runs the parked callbacks in the order they came. The list is moved out first, so a callback
    // that starts another transition adds to the emptied `pending` and not to the vector being
    // walked; that new one then waits for the next Finish.
    void Finish() {
        auto all = std::move(pending);
        pending.clear();
        for (auto& cb : all) cb();
    }
    std::vector<std::function<void()>> pending;
};

// The order of the members matters. The journal comes first because the three screens bind to it
// while they are built, and the manager comes last so that it is destroyed before the screens and
// the transition registered with it.
struct Stack {
    std::vector<std::string> journal;
    FakeScreen win{"winCommon", journal}, shop{"shop", journal}, settings{"settings", journal};
    // Shared with the manager, so a test can call Finish on the same object the manager is
    // animating.
    std::shared_ptr<HeldTransition> held = std::make_shared<HeldTransition>();
    ScreenManager screens;
    Stack() {
        screens.RegisterScreen("winCommon", win);
        screens.RegisterScreen("shop", shop);
        screens.RegisterScreen("settings", settings);
        screens.RegisterTransition("instant", std::make_shared<InstantScreenTransition>());
        screens.RegisterTransition("held", held);
    }
};

// Runs on the instant transition, so each call can be checked on the next line without stepping
// frames. The `false` at the end of ShowScreen stacks the new screen on the current one; `true`,
// used further down, replaces it.
TEST(ScreenManagerTest, AScreenShownOverAnotherLeavesItUnderneathUntilItIsHidden) {
    Stack s;
    s.screens.ShowScreen("winCommon", "instant", false);
    s.screens.ShowScreen("shop", "instant", false);
    EXPECT_EQ(s.screens.CurrentScreenKey(), "shop");
    s.screens.HideCurrentScreen("instant");
    EXPECT_EQ(s.screens.CurrentScreenKey(), "winCommon");
    // There is no second "show winCommon": a screen uncovered by a hide becomes current again
    // without another call to Show.
    EXPECT_EQ(s.journal, (std::vector<std::string>{"show winCommon", "show shop", "hide shop"}));

    // Replacing the current one hides it first, and its pending hide callback is not called.
    int hidden = 0;
    s.screens.ShowScreen("settings", "instant", {}, [&] { ++hidden; }, true);
    // The depth of 1 tells a replacement from a push: winCommon has left the stack and is not
    // buried under settings.
    EXPECT_EQ(s.screens.Depth(), 1u);
    EXPECT_EQ(s.journal.back(), "show settings");
    EXPECT_EQ(s.journal[s.journal.size() - 2], "hide winCommon");
    // This callback was handed over with settings, which is still on top, so it has not run.
    EXPECT_EQ(hidden, 0);
}

// The manager keeps one hide callback, not one per screen. Showing shop puts `second` in the place
// of `first`, the first hide runs `second` and uses it up, and the second hide removes winCommon
// with no callback left to run.
TEST(ScreenManagerTest, OnlyTheLastHideCallbackRunsAndOnlyOnce) {
    Stack s;
    int first = 0, second = 0, shown = 0;
    s.screens.ShowScreen("winCommon", "instant", [&] { ++shown; }, [&] { ++first; }, false);
    s.screens.ShowScreen("shop", "instant", {}, [&] { ++second; }, false);
    s.screens.HideCurrentScreen("instant");
    s.screens.HideCurrentScreen("instant");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(s.screens.GetCurrentScreen(), nullptr);
}

// ShowScreen and HideCurrentScreen both hand their work to the transition. Until it reports that
// the screen is covered, the stack, the journal and the callbacks stay as they were.
TEST(ScreenManagerTest, ScreensSwapOnlyOnceTheTransitionHasCoveredThem) {
    Stack s;
    int shownCallback = 0;
    s.screens.ShowScreen("settings", "held", [&] { ++shownCallback; }, {}, false);
    EXPECT_EQ(s.screens.GetCurrentScreen(), nullptr) << "still fading";
    EXPECT_TRUE(s.journal.empty());
    s.held->Finish();
    EXPECT_EQ(s.screens.CurrentScreenKey(), "settings");
    EXPECT_EQ(shownCallback, 1);
    int hidden = 0;
    s.screens.HideCurrentScreen("held", [&] { ++hidden; });
    EXPECT_EQ(s.screens.CurrentScreenKey(), "settings");
    s.held->Finish();
    // A second Finish finds nothing parked, so `hidden` stays at 1. A hide that queued itself
    // twice would show up here.
    s.held->Finish();
    EXPECT_EQ(s.screens.GetCurrentScreen(), nullptr);
    EXPECT_EQ(hidden, 1);
}

TEST(ScreenManagerTest, BadKeysAndHidingNothingAreReported) {
    Stack s;
    LogCapture log;
    log.SetSilent(true);
    // Both keys are checked, and an unknown one throws before any screen is touched; the empty
    // journal below confirms it, even for the call that names a valid screen with an unknown
    // transition.
    EXPECT_THROW(s.screens.ShowScreen("lobby", "instant", false), std::invalid_argument);
    EXPECT_THROW(s.screens.ShowScreen("shop", "swirl", false), std::invalid_argument);
    EXPECT_THROW(s.screens.HideCurrentScreen("swirl"), std::invalid_argument);
    // EXPECT_THROW does not hand over the exception, so the call is repeated to read its message.
    // If nothing were thrown this block would pass in silence, and the check above covers that
    // case.
    try {
        s.screens.ShowScreen("lobby", "instant", false);
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid screen key: lobby");
    }
    EXPECT_TRUE(s.journal.empty());

    int called = 0;
    s.screens.HideCurrentScreen("instant", [&] { ++called; });
    EXPECT_EQ(log.Count(LogLevel::Error, "Trying to hide screen when no active screen was set"), 1);
    EXPECT_EQ(called, 1) << "the hide callback still runs";

    std::vector<std::string> other;
    // The impostor writes to a journal of its own. Had it taken over the "shop" key, the last
    // ShowScreen would leave the stack's journal empty.
    FakeScreen impostor{"impostor", other};
    s.screens.RegisterScreen("shop", impostor);
    // A held transition makes the swap visible: had it replaced the instant one, shop would never
    // show, since nobody calls Finish on it.
    s.screens.RegisterTransition("instant", std::make_shared<HeldTransition>());
    EXPECT_EQ(log.Count(LogLevel::Error, "Duplicate screen: shop"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Duplicate transition: instant"), 1);
    s.screens.ShowScreen("shop", "instant", false);
    EXPECT_EQ(s.journal, (std::vector<std::string>{"show shop"})) << "the first registrations stay";
}

/// A canvas with the game's black panel and popup backdrop on it.
struct Overlays {
    Scene scene{"Overlays"};
    BlackPanel* black = nullptr;
    PopupBackPanel* back = nullptr;
    Overlays() {
        auto* canvas = UiBuilder::CreateCanvas(scene);
        black = scene.Instantiate(*Resources::Load("Panels/Black"), &canvas->GetTransform())->GetComponent<BlackPanel>();
        back = scene.Instantiate(*Resources::Load("Panels/PopupBack"), &canvas->GetTransform())->GetComponent<PopupBackPanel>();
        // Only the backdrop is switched off here; the black panel stays as it was instantiated.
        back->GetGameObject().SetActive(false);
    }
    // Steps whole frames of a sixtieth of a second until the summed time reaches `seconds`, so 0.5
    // is about 30 frames and the last one may overshoot. Choose times well clear of the moment
    // being tested.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) scene.Frame(1.0f / 60.0f);
    }
};

TEST(ScreenManagerTest, TheBlackTransitionSwapsAtTheDarkestMomentAndClearsAgain) {
    Overlays o;
    std::vector<std::string> journal;
    FakeScreen settings{"settings", journal};
    ScreenManager screens;
    screens.RegisterScreen("settings", settings);
    screens.RegisterTransition("black", std::make_shared<BlackPanelScreenTransition>(*o.black));
    o.Run(0.1f);
    // Starts outside the range of an opacity, so a callback that never ran fails the check below.
    float darkestAtSwap = -1.0f;
    screens.ShowScreen("settings", "black", [&] { darkestAtSwap = o.black->Opacity(); }, {}, false);
    // The swap must still be pending after this tenth of a second and done after a further 0.3,
    // which brackets the length of the fade without fixing it to a frame.
    o.Run(0.1f);
    EXPECT_TRUE(journal.empty());
    o.Run(0.3f);
    EXPECT_EQ(journal, (std::vector<std::string>{"show settings"}));
    EXPECT_NEAR(darkestAtSwap, 1.0f, 1e-3f);
    o.Run(0.5f);
    EXPECT_LT(o.black->Opacity(), 0.01f) << "the black clears after the swap";
    EXPECT_EQ(journal.size(), 1u) << "called back once";
}

TEST(ScreenManagerTest, AFadeInAskedForBeforeTheBlackPanelIsReadyHappensWhenItIs) {
    Scene scene{"Early"};
    auto* canvas = UiBuilder::CreateCanvas(scene);
    BlackPanel* black = scene.Instantiate(*Resources::Load("Panels/Black"), &canvas->GetTransform())->GetComponent<BlackPanel>();
    int covered = 0;
    // Both fades are asked for before the scene has run a single frame. The later FadeIn must win,
    // so after 60 frames, one second, the panel has to be clear.
    black->FadeOut([&] { ++covered; });  // a level start's black, before the first frame
    black->FadeIn();
    for (int i = 0; i < 60; ++i) scene.Frame(1.0f / 60.0f);
    EXPECT_LT(black->Opacity(), 0.01f);
}

TEST(ScreenManagerTest, TheBackdropStaysWhileAnyPopupHoldsIt) {
    Overlays o;
    o.back->Show("A");
    o.back->Show("B");
    // Holds are kept by tag and not counted, so showing "B" twice still takes a single Hide("B")
    // to release it.
    o.back->Show("B");
    o.Run(0.3f);
    int done = 0;
    o.back->Hide("A", [&] { ++done; });
    o.Run(0.5f);
    EXPECT_TRUE(o.back->IsShown());
    EXPECT_EQ(done, 0) << "a callback given while another tag holds the backdrop is dropped";
    o.back->Hide("B", [&] { ++done; });
    EXPECT_TRUE(o.back->IsShown()) << "it fades out first";
    o.Run(0.5f);
    EXPECT_FALSE(o.back->IsShown());
    EXPECT_EQ(done, 1);

    o.back->Show("ForceRestartPanel");
    // No frame runs between this call and the check, so the backdrop has to go without its fade.
    o.back->HideImmediately("ForceRestartPanel");
    EXPECT_FALSE(o.back->IsShown());
}

TEST(ScreenManagerTest, TheProgressBarEasesInAndOutAndRoundsHalvesToEven) {
    Scene scene{"Bar"};
    auto* canvas = UiBuilder::CreateCanvas(scene);
    ProgressBar* bar = canvas->GetGameObject().AddComponent<ProgressBar>();
    bar->progressLabel = UiBuilder::Text(canvas, UiRect::Fill(), "");
    bar->progressBar = UiBuilder::Image(canvas, UiRect::Fill());
    // Ten is the maximum that progress is measured against, and 1.0 is the length of the easing in
    // seconds, so the four quarter-second steps below cover it exactly.
    ProgressBarSimpleAnimator anim(bar, 10, 1.0f);
    anim.SetProgress(2, true);
    EXPECT_EQ(bar->progressLabel->text, "2/10");
    EXPECT_FLOAT_EQ(bar->progressBar->fillAmount, 0.2f);

    // With `false` the bar keeps its old value and moves only as Update is called; `true` above
    // applied the new value at once.
    anim.SetProgress(7, false);
    struct Step {
        float dt;
        int shown;
        float rate;
    };
    // From 0.2 to 0.7: e(0.25) = 0.125 -> 0.2625 (2.625 -> 3); e(0.5) = 0.5 -> 0.45 (4.5 -> 4,
    // halves to even); e(0.75) = 0.875 -> 0.6375; at the end the exact end values.
    for (Step s : {Step{0.25f, 3, 0.2625f}, Step{0.25f, 4, 0.45f}, Step{0.25f, 6, 0.6375f}, Step{0.25f, 7, 0.7f}}) {
        anim.Update(s.dt);
        // The label's number is rounded from the eased fill, not eased separately: 0.6375 of 10 is
        // 6.375, shown as 6. The second step matters most, since rounding halves up would show 5
        // for 4.5.
        EXPECT_EQ(anim.LastShownProgress(), s.shown);
        EXPECT_NEAR(bar->progressBar->fillAmount, s.rate, 1e-4f);
    }
    EXPECT_FALSE(anim.IsAnimating());
    EXPECT_FLOAT_EQ(anim.GetCurrentProgress(), 0.7f);

    // Changes the maximum together with the progress and skips the easing: 3 of 4 fills the bar to
    // 0.75.
    anim.SetInstant(3, 4);
    EXPECT_EQ(bar->progressLabel->text, "3/4");
    // The target is the maximum just set, not the progress reached, while GetCurrentProgress above
    // returns a fraction and not a count.
    EXPECT_EQ(anim.GetTargetProgress(), 4);
    EXPECT_FLOAT_EQ(bar->progressBar->fillAmount, 0.75f);
}

}  // namespace
}  // namespace df
