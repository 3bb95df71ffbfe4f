// What happens after a won level: the screens it routes through, the car points, the gems, the
// stars, the victory screen's one offer, and the car stand and new-car panel on top of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "balls/BallsCounter.h"
#include "core/GameHarness.h"
#include "ui/PlayToResult.h"
#include "levels/ILevelDefinition.h"
#include "platform/core/Log.h"
#include "progress/CarsData.h"
#include "progress/GameLogicUtil.h"
#include "progress/GameVisualData.h"
#include "progress/SubscriptionLocalData.h"
#include "sdk/StandInAdvertPanel.h"
#include "ui/CarStandPanel.h"
#include "ui/GameUIManager.h"
#include "ui/GemsAnimationController.h"
#include "ui/GemsIncomePanel.h"
#include "ui/MainMenuPanel.h"
#include "ui/NewCarPanel.h"
#include "platform/ui/Label.h"
#include "shop/Shop.h"
#include "ui/BonusWinPanel.h"
#include "ui/Popups.h"
#include "ui/WinRestartButtonController.h"
#include "ui/WinScreenManager.h"

namespace df {
namespace {

using test::GameHarness;
using test::LevelSpec;
using Routed = WinScreenManager::RoutedScreen;
using Offer = WinScreenManager::OptionalButton;

using test::DropLevel;
using test::WinLevel;

// The scene registers its victory service under the VictoryFlow type. The cast is unchecked, so it
// holds only while the registered object really is a WinScreenManager.
WinScreenManager& Victory(GameHarness& game) { return static_cast<WinScreenManager&>(game.GetScene().GetService<VictoryFlow>()); }

/// Eight ordinary levels with a bonus level offered after the fifth, the game on the fifth.
GameHarness::Options BonusAfterTheFifth() {
    // startIndex counts from 0, so 4 is the fifth level. The eight catalogue entries all name
    // "Drop A", while "Drop Bonus" can be reached only through the bonus list.
    return {.levels = {DropLevel("Drop A"), DropLevel("Drop Bonus")}, .catalogue = std::vector<std::string>(8, "Drop A"),
            .bonus = {"Drop Bonus"}, .startIndex = 4};
}

/// Wins the fifth level and takes the way on, which leads to the bonus level.
void PlayOnToTheBonusLevel(GameHarness& game) {
    // An ASSERT in a helper ends only the helper, not the test that called it. Callers therefore
    // wrap this call in ASSERT_NO_FATAL_FAILURE, or they would carry on in an ordinary level.
    WinLevel(game);
    test::PressNextLevel(game);
    ASSERT_TRUE(game.Manager().sessionData.IsBonusLevel);
}

// Each row gets its own harness. Its config goes in at construction and its before step changes
// the started game's data, both ahead of the win, because the route is settled by the time
// RoutedScreens is read.
TEST(VictoryFlowTest, AWonLevelRoutesThroughTheScreensItIsDueAndPaysAsItShould) {
    struct Case {
        const char* what;
        std::function<void(MavloGameConfig&)> config;
        std::function<void(GameData&)> before;
        // Expected in the order shown, each with its transition. The last entry also steers the
        // test: only a route that ends on "winCommon" has a next-level button to press.
        std::vector<Routed> screens;
        // This is the whole balance rather than a difference, as a new harness starts with 0 gems.
        int gemsPaid;
        bool starsStored;
        int car1Progress;          // unlock points of car 1 after the level
        // The state if nobody answers the new-car offer. An UNLOCKED row that ends on the victory
        // screen is compared with NOT_RECEIVED instead, because leaving that screen declines the
        // car.
        CarDataState car1State;
        bool newCarShown;
    };
    const Case cases[] = {
        {"an ordinary level", nullptr, nullptr, {{"winCommon", "black"}}, 35, true, 10, CarDataState::LOCKED, false},
        {"a lucky box picked up in the level", nullptr, [](GameData& d) { d.SetHasLuckyBox(true); },
         {{"luckyBox", "instant"}, {"winCommon", "black"}}, 35, true, 10, CarDataState::LOCKED, false},
        {"all three keys", nullptr, [](GameData& d) { d.SetKeysAmount(3); },
         {{"chestRoom", "black"}, {"winCommon", "instant"}}, 35, true, 10, CarDataState::LOCKED, false},
        {"the car unlocks: nothing else after this level",
         nullptr,
         [](GameData& d) {
             // The box and the keys would each add a screen, as the two rows above show. They are
             // set here to prove that an unlocking car holds both back.
             d.SetHasLuckyBox(true);
             d.SetKeysAmount(3);
             // A won level adds 10 points, so 100 becomes 110 and reaches the unlock threshold
             // within this very win.
             d.GetCarsData()->FindCar(1).SetUnlockProgress(100);
         },
         {{"winCommon", "black"}}, 35, true, 110, CarDataState::UNLOCKED, true},
        {"the city opens: the teaser instead of the victory screen",
         [](MavloGameConfig& c) {
             c.sandCityUnlockLevel = 1;
             c.startInCityScreenAfterLevel = -1;
         },
         nullptr, {{"cityTeaser", "instant"}}, 0, false, 10, CarDataState::LOCKED, false},
        {"the city teaser was already shown",
         [](MavloGameConfig& c) {
             // The same config as the row above. Only the teaser flag differs, so the change of
             // route and the 35 gems come from that flag alone.
             c.sandCityUnlockLevel = 1;
             c.startInCityScreenAfterLevel = -1;
         },
         [](GameData& d) { d.SetSandCityTeaserShown(); }, {{"winCommon", "black"}}, 35, true, 10, CarDataState::LOCKED, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game({.levels = {DropLevel("Drop A"), DropLevel("Drop B")}, .config = c.config});
        ASSERT_TRUE(game.started);
        GameManager& gm = game.Manager();
        GameData& data = gm.GetData();
        if (c.before) c.before(data);
        // Read before the win, because opening the box during the route clears the flag.
        bool hadLuckyBox = data.HasLuckyBox();
        WinLevel(game);
        WinScreenManager& victory = Victory(game);
        EXPECT_EQ(victory.RoutedScreens(), c.screens);
        // This has to be checked before the press below, which is what pays the level.
        EXPECT_EQ(data.GetGemCount(), 0) << "nothing is paid before the player takes the way on";
        // The teaser route has no such button. It stays where it is, which is why its row expects
        // 0 gems and no stored stars.
        if (c.screens.back().key == "winCommon") test::PressNextLevel(game);
        EXPECT_EQ(data.GetGemCount(), c.gemsPaid);
        EXPECT_EQ(data.HasLevelStars(0), c.starsStored);
        CarData& car1 = data.GetCarsData()->FindCar(1);
        EXPECT_EQ(car1.GetUnlockProgress(), c.car1Progress);
        // A new car offered on the way was declined.
        EXPECT_EQ(car1.GetState(), c.car1State == CarDataState::UNLOCKED && c.screens.back().key == "winCommon"
                                       ? CarDataState::NOT_RECEIVED
                                       : c.car1State);
        EXPECT_EQ(gm.sessionData.ShowNewCarAnimation, c.newCarShown);
        if (c.screens.front().key == "luckyBox") {
            EXPECT_FALSE(data.HasLuckyBox()) << "the box was opened";
            EXPECT_EQ(GameLogicUtil::GetLuckyBoxConsumedLevels(), "0");
        } else {
            EXPECT_EQ(data.HasLuckyBox(), hadLuckyBox) << "a box not opened after this level stays for the next";
        }
        if (c.newCarShown) {
            // The target moves on at the unlock and does not wait for car 1 to be taken. Car 1 was
            // declined here, yet car 2 is next.
            EXPECT_EQ(data.GetCarsData()->GetNextTargetCar().Id, 2) << "the next car is the target now";
            EXPECT_EQ(data.GetCarsData()->GetGemsIncreaseStepsPending(), 1);
        }
        if (c.screens.back().key == "winCommon") {
            EXPECT_EQ(game.CurrentLevel().definition->GetName(), "Drop B") << "next level plays on";
        }
    }
}

// The ordinary fifth level has to be won first to reach the bonus level, so gems and car points
// are compared with values read after that win, not with zero.
TEST(VictoryFlowTest, ABonusLevelGoesStraightToItsScreenWithoutStarsOrCarPoints) {
    GameHarness game(BonusAfterTheFifth());
    ASSERT_TRUE(game.started);
    GameManager& gm = game.Manager();
    ASSERT_NO_FATAL_FAILURE(PlayOnToTheBonusLevel(game));
    int before = gm.GetData().GetGemCount();
    int carPoints = gm.GetData().GetCarsData()->FindCar(1).GetUnlockProgress();
    // After an ordinary level three keys lead to the chest room first, so the single "winBonus"
    // entry below shows that the bonus screen takes precedence.
    gm.GetData().SetKeysAmount(3);  // the chest room waits for an ordinary level
    WinLevel(game);
    EXPECT_EQ(Victory(game).RoutedScreens(), (std::vector<Routed>{{"winBonus", "instant"}}));
    EXPECT_TRUE(test::BonusVictoryScreen(game).IsShowing());
    EXPECT_FALSE(test::VictoryScreen(game).IsShowing());
    test::TakeBonusGems(game);
    EXPECT_EQ(gm.GetData().GetGemCount(), before + 5) << "a gem a ball";
    // Index 5 is the slot after the fifth level. The stars earned on the way here belong to index
    // 4 and cannot disturb this check.
    EXPECT_FALSE(gm.GetData().HasLevelStars(5));
    EXPECT_EQ(gm.GetData().GetCarsData()->FindCar(1).GetUnlockProgress(), carPoints);
}

// The handlers are called directly rather than tapped, so a fade or a covering object cannot
// swallow the second press. What is tested is that the handlers themselves tolerate repeated and
// mixed calls.
TEST(VictoryFlowTest, TheRewardIsPaidOnceWhicheverWayThePlayerLeaves) {
    struct Case {
        const char* what;
        std::function<void(WinPanel&)> presses;
        bool menu;  // the next level is asked to open with the main menu
    };
    // The first press decides. Next level followed by home opens no menu, while home followed by
    // next level still does, and in both orders the second press changes neither the gems nor the
    // level.
    const Case cases[] = {
        {"next level", [](WinPanel& w) { w.OnCollectClick(); }, false},
        {"next level pressed twice", [](WinPanel& w) { w.OnCollectClick(); w.OnCollectClick(); }, false},
        {"next level, then home while the gems fly", [](WinPanel& w) { w.OnCollectClick(); w.OnHomeClick(); }, false},
        {"home before collecting", [](WinPanel& w) { w.OnHomeClick(); }, true},
        {"home, then next level in the fade", [](WinPanel& w) { w.OnHomeClick(); w.OnCollectClick(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game({.levels = {DropLevel("Drop A"), DropLevel("Drop B"), DropLevel("Drop C")}});
        ASSERT_TRUE(game.started);
        GameManager& gm = game.Manager();
        WinLevel(game);
        test::WaitForVictoryButtons(game);
        c.presses(test::VictoryScreen(game));
        ASSERT_TRUE(game.RunUntil([&] { return gm.GetState() == GameManager::State::Playing; }, 5.0f));
        // The extra time lets a late second payment or a second level change come to light. Paid
        // twice, the balance would be 70, and moved on twice, the level would be "Drop C".
        game.Run(1.5f);
        EXPECT_EQ(gm.GetData().GetGemCount(), 35);
        EXPECT_EQ(game.CurrentLevel().definition->GetName(), "Drop B") << "one level on, never two";
        EXPECT_EQ(gm.GetVisualData().GetGemCount(), 35) << "the counter shows the whole balance once it closes";
        EXPECT_EQ(gm.sessionData.ForceShowMenu, c.menu);
    }
}

TEST(VictoryFlowTest, TheButtonsOfTheVictoryScreenLeadOnAsTheyShould) {
    struct Case {
        const char* what;
        std::function<void(MavloGameConfig&)> config;
        std::function<void(GameHarness&)> before;  // before the level is won
        const char* tap;                           // the holder, or "Home"
        // A row with an empty name never waits for the Playing state; the loop looks for the
        // city's log line and goes on to the next row.
        const char* next;                          // the level played then; empty: the game left for the city
        bool restarted;
    };
    const Case cases[] = {
        {"next level", nullptr, nullptr, "Layout/Card/Collect", "Drop B", false},
        {"home", nullptr, nullptr, "Home", "Drop B", false},
        {"replay after a two-star win, VIP skipping the advert", nullptr,
         [](GameHarness& g) { g.Manager().GetData().GetSubscriptionData().OnActivated(); }, "Layout/Restart", "Drop A", true},
        {"the shop, then its close button", nullptr, [](GameHarness& g) { g.Manager().GetData().ChangeGemCount(1000); }, "Layout/Shop",
         "Drop B", false},
        {"the city",
         [](MavloGameConfig& c) {
             c.sandCityUnlockLevel = 1;
             c.startInCityScreenAfterLevel = -1;
         },
         [](GameHarness& g) {
             // With the teaser still unseen, this config would route to the teaser instead of the
             // victory screen, and there would be no city button to tap.
             g.Manager().GetData().SetSandCityTeaserShown();
             g.Manager().GetData().ChangeGemCount(5000);
         },
         "Layout/City", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game({.levels = {DropLevel("Drop A"), DropLevel("Drop B")}, .config = c.config});
        ASSERT_TRUE(game.started);
        GameManager& gm = game.Manager();
        if (c.before) c.before(game);
        // Taken after the before step, which may hand out gems, so that the later checks see only
        // the 35 the level pays.
        int gems = gm.GetData().GetGemCount();
        WinLevel(game);
        // As a win with a ball short of the three stars would leave it.
        if (std::string(c.tap) == "Layout/Restart") gm.sessionData.StarsForLevel = 2;
        // The star count has to be changed before this wait: after a three-star win the replay
        // button is not offered, and the check for an active holder would fail.
        test::WaitForVictoryButtons(game);
        WinPanel& win = test::VictoryScreen(game);
        Transform* holder = win.GetTransform().Find(c.tap);
        ASSERT_NE(holder, nullptr);
        // Finding the holder is not enough, since an object that is not offered can still exist in
        // the hierarchy while inactive.
        ASSERT_TRUE(holder->GetGameObject().ActiveInHierarchy()) << "the button is offered";
        // Capturing starts before the tap, so that the city's message is caught even if it is
        // logged during the tap.
        LogCapture log;
        test::TapUi(game, test::HolderButton(holder->GetGameObject()));
        EXPECT_EQ(gm.GetData().GetGemCount(), gems + 35) << "taking the way on pays the level";
        if (std::string(c.tap) == "Layout/Shop") {
            Shop* shop = game.GetScene().GetService<GameUIManager>().GetShop();
            ASSERT_TRUE(game.RunUntil([&] { return shop->GetGameObject().ActiveSelf(); }, 3.0f));
            EXPECT_EQ(shop->CurrentPage(), 1) << "the shop opens on its balls";
            // Closing the shop is what leads on to the next level. Without it the wait for Playing
            // below would run out.
            shop->OnHomeClick();
        }
        if (!*c.next) {
            EXPECT_TRUE(game.RunUntil([&] { return log.Contains("City opened from \"victory\""); }, 4.0f));
            continue;
        }
        ASSERT_TRUE(game.RunUntil([&] { return gm.GetState() == GameManager::State::Playing; }, 5.0f));
        EXPECT_EQ(game.CurrentLevel().definition->GetName(), c.next);
        EXPECT_EQ(gm.sessionData.LevelRestartedFromWinScreen, c.restarted);
        // The same sum as right after the tap: the level change must not pay a second time.
        EXPECT_EQ(gm.GetData().GetGemCount(), gems + 35);
    }
}

// One harness per star count, with the count overwritten after the win. One and two stars offer
// the replay, three hide it.
TEST(VictoryFlowTest, TheReplayShowsOnlyAfterAWinOfFewerThanThreeStarsWithItsStarsLit) {
    for (int stars : {1, 2, 3}) {
        SCOPED_TRACE(stars);
        GameHarness game({.levels = {DropLevel("Drop A"), DropLevel("Drop B")}});
        ASSERT_TRUE(game.started);
        WinLevel(game);
        game.Manager().sessionData.StarsForLevel = stars;  // as a win with fewer balls would leave it
        test::WaitForVictoryButtons(game);
        WinRestartButtonController& restart = *test::VictoryScreen(game).restartButtonController;
        EXPECT_EQ(restart.IsShown(), stars < 3);
        EXPECT_EQ(restart.GetGameObject().ActiveSelf(), stars < 3);
        int lit = 0;
        // A missing star object counts as unlit, so a lost reference shows up as a wrong count
        // instead of a crash. The sum is compared only below three stars, where the button is on
        // show.
        for (auto* s : {restart.star1.Get(), restart.star2.Get(), restart.star3.Get()}) lit += s && s->ActiveSelf() ? 1 : 0;
        if (stars < 3) {
            EXPECT_EQ(lit, stars);
        }
        // Without an advert to watch the replay asks for one and does nothing.
        restart.OnClick();
        game.Run(0.5f);
        // The click is made for three stars as well, where the button is hidden, and must leave
        // the result screen standing there too.
        EXPECT_EQ(game.Manager().GetState(), GameManager::State::ResultScreen);
    }
}

// Five balls give 5 gems, and multiplying turns them into 20, four times as much. The balance is
// compared with the one before the bonus win, as the fifth level has already paid its share.
TEST(VictoryFlowTest, TheBonusScreenPaysItsGemsOnceOrMultipliedAfterAnAdvert) {
    struct Case {
        const char* what;
        bool vip;
        const char* tap;  // "Card/No", "Card/Multiply" or "Home"
        int paid;
        bool menu;
    };
    const Case cases[] = {
        {"no thanks takes the gems as they are", false, "Card/No", 5, false},
        {"home takes them too and opens the menu", false, "Home", 5, true},
        {"multiplied for VIP without an advert", true, "Card/Multiply", 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game(BonusAfterTheFifth());
        ASSERT_TRUE(game.started);
        GameManager& gm = game.Manager();
        ASSERT_NO_FATAL_FAILURE(PlayOnToTheBonusLevel(game));
        // Activated only after the ordinary level has been won, so the subscription is in force
        // for the bonus screen alone.
        if (c.vip) gm.GetData().GetSubscriptionData().OnActivated();
        int before = gm.GetData().GetGemCount();
        WinLevel(game);
        BonusWinPanel& bonus = test::BonusVictoryScreen(game);
        ASSERT_TRUE(bonus.IsShowing());
        EXPECT_FALSE(bonus.NoButtonShown()) << "no thanks waits a moment";
        // The 0.1 s on top keeps the check clear of the exact frame in which the delay runs out.
        game.Run(BonusWinPanel::NoButtonDelay + 0.1f);
        EXPECT_TRUE(bonus.NoButtonShown()) << "without an advert to watch, after a second";
        Transform* button = bonus.GetTransform().Find(c.tap);
        ASSERT_NE(button, nullptr);
        test::TapUi(game, button->GetGameObject());
        test::TapUi(game, button->GetGameObject());  // a second tap takes nothing more
        ASSERT_TRUE(game.RunUntil([&] { return gm.GetState() == GameManager::State::Playing; }, 5.0f));
        EXPECT_EQ(gm.GetData().GetGemCount(), before + c.paid);
        EXPECT_EQ(gm.sessionData.ForceShowMenu, c.menu);
    }
}

TEST(VictoryFlowTest, TheCounterShowsTheOldBalanceUntilTheGemsLandWhileTheRealOneIsCreditedAtOnce) {
    GameHarness game({.levels = {DropLevel("Drop A"), DropLevel("Drop B")}});
    ASSERT_TRUE(game.started);
    GameManager& gm = game.Manager();
    gm.GetData().ChangeGemCount(100);
    // ChangeGemCount moves the real balance, while the counter reads the visual one. Without this
    // step the counter could not be relied on to start from 100.
    gm.GetVisualData().Sync();
    WinLevel(game);
    test::WaitForVictoryButtons(game);
    WinPanel& win = test::VictoryScreen(game);
    Label& counter = *win.gemsText;
    EXPECT_EQ(counter.text, "100");
    test::TapUi(game, test::HolderButton(*win.buttonCollectHolder));
    EXPECT_EQ(gm.GetData().GetGemCount(), 135);
    EXPECT_EQ(counter.text, "100") << "the gems are still on their way";
    game.Run(0.5f);
    EXPECT_EQ(counter.text, "100");
    std::vector<int> shown;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            int v = std::stoi(counter.text);
            // Sampled frame by frame, with equal neighbours dropped, so the list holds the steps
            // of the counter: first 100, then each new value seen.
            if (shown.empty() || shown.back() != v) shown.push_back(v);
            // The wait also ends when the screen closes. A counter that never reached 135 then
            // fails on the last value below instead of only running into the timeout.
            return v == 135 || !win.IsShowing();
        },
        3.0f));
    // The starting 100 is in the list too, so more than three entries means at least three
    // separate steps upwards.
    EXPECT_GT(shown.size(), 3u) << "the counter ticks up gem by gem";
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), 135);
}

// The rows share one game and must stay in this order. ChooseOptionalButton keeps the no-ads
// spacing between calls, so the first no-ads offer is followed by exactly five calls that return
// None before it comes again.
TEST(VictoryFlowTest, TheOneOfferFollowsTheLevelTheBalanceAndTheNoAdsSpacing) {
    GameHarness game({.levels = {DropLevel("Drop A")}});
    ASSERT_TRUE(game.started);
    GameData& data = game.Manager().GetData();
    WinScreenManager& victory = Victory(game);
    struct Case {
        const char* what;
        int level;  // the level counter, already past the won level
        int gems;
        std::function<void()> before;
        Offer offer;
    };
    // The two rows that buy something stand last because their flags stay set. The final row
    // repeats the level and balance of the second row, which offers VIP, so only the subscription
    // explains its None.
    const Case cases[] = {
        {"early levels offer nothing", 3, 0, nullptr, Offer::None},
        {"VIP at its first level", 15, 0, nullptr, Offer::Vip},
        {"VIP again a whole interval later", 22, 0, nullptr, Offer::Vip},
        {"enough gems for a ball: the shop", 16, 1000, nullptr, Offer::Shop},
        {"the shop wins over no-ads", 12, 1000, nullptr, Offer::Shop},
        {"no-ads from its level on", 12, 0, nullptr, Offer::NoAds},
        {"then five victory screens without it", 12, 0, nullptr, Offer::None},
        {"", 12, 0, nullptr, Offer::None},
        {"", 12, 0, nullptr, Offer::None},
        {"", 12, 0, nullptr, Offer::None},
        {"the fifth", 12, 0, nullptr, Offer::None},
        {"and then again", 12, 0, nullptr, Offer::NoAds},
        {"never once bought", 12, 0, [&] { data.SetNoAdsPurchased(); }, Offer::None},
        {"a VIP player is never offered VIP", 15, 0, [&] { data.GetSubscriptionData().OnActivated(); }, Offer::None},
    };
    int row = 0;
    for (const Case& c : cases) {
        // Some rows have an empty name, so the row number is what identifies them in a failure
        // message.
        SCOPED_TRACE(std::to_string(row++) + " " + c.what);
        data.SetLevel(c.level);
        // Gems can only be changed by a difference. Going from a row with 1000 to one with 0 adds
        // -1000, which sets the balance exactly.
        data.ChangeGemCount(c.gems - data.GetGemCount());
        if (c.before) c.before();
        EXPECT_EQ(victory.ChooseOptionalButton(), c.offer);
    }
}

TEST(VictoryFlowTest, TheCarStandFillsToTheNewProgressButNeverToFullWithoutANewCar) {
    GameHarness game({.levels = {DropLevel("Drop A"), DropLevel("Drop B")}});
    ASSERT_TRUE(game.started);
    CarData& car1 = game.Manager().GetData().GetCarsData()->FindCar(1);
    car1.SetUnlockProgress(99);  // 99 of 110: ten more points stop short of the unlock
    WinLevel(game);
    // Waits just until the screen shows, not for its buttons, so that the stand can be read before
    // it begins to fill.
    ASSERT_TRUE(game.RunUntil([&] { return test::VictoryScreen(game).IsShowing(); }, 2.0f));
    CarStandPanel& stand = game.GetScene().GetService<CarStandPanel>();
    ASSERT_EQ(car1.GetState(), CarDataState::LOCKED);
    // 99 of 110 points is 0.9. The win has already raised the stored progress to 109, so the stand
    // must be working from the older value.
    EXPECT_NEAR(stand.ShownProgress(), 0.9f, 0.01f) << "it starts from the progress before the level";
    game.Run(1.15f + 0.75f);
    EXPECT_GT(stand.ShownProgress(), 0.9f);
    game.Run(2.0f);
    EXPECT_FALSE(stand.Busy());
    // 109 of 110 would be 0.99. A car that is still locked is capped at MaxPlainProgress, so a
    // full bar is kept for a real unlock.
    EXPECT_FLOAT_EQ(stand.ShownProgress(), CarStandPanel::MaxPlainProgress) << "99 % shows as 95 %";
}

/// Wins levels until the car stand offers car 1 on the new-car panel.
NewCarPanel& OfferCar1(GameHarness& game) {
    // The level's 10 points lift 100 to the 110 that unlock car 1. The wait below uses EXPECT, as
    // ASSERT cannot be used in a function that returns a value, so a caller that depends on the
    // panel has to check it again.
    game.Manager().GetData().GetCarsData()->FindCar(1).SetUnlockProgress(100);
    WinLevel(game);
    NewCarPanel& panel = game.GetScene().GetService<NewCarPanel>();
    EXPECT_TRUE(game.RunUntil([&] { return panel.IsShowing(); }, 8.0f));
    return panel;
}

TEST(VictoryFlowTest, DecliningANewCarLeavesItUnreceivedAndItsGemStepPending) {
    GameHarness game({.levels = {DropLevel("Drop A"), DropLevel("Drop B")}});
    ASSERT_TRUE(game.started);
    CarsData& cars = *game.Manager().GetData().GetCarsData();
    NewCarPanel& panel = OfferCar1(game);
    ASSERT_TRUE(panel.IsShowing());
    EXPECT_FALSE(panel.NoThanksVisible()) << "no thanks waits for its countdown";
    panel.OnUpgradeClick();  // no advert to watch: nothing is given
    game.Frame();
    EXPECT_FALSE(panel.Result());
    // The wait comes from the game's config, so the test follows when that value is changed.
    game.Run(Mavlo::gameConfig()->luckyShowNoThanksAfter + 0.1f);
    ASSERT_TRUE(panel.NoThanksVisible());
    panel.NoThanks();
    game.Frame();
    EXPECT_FALSE(panel.IsShowing());
    EXPECT_EQ(cars.FindCar(1).GetState(), CarDataState::NOT_RECEIVED);
    EXPECT_EQ(cars.GetSelectedCarId(), 0);
    EXPECT_EQ(cars.GetGemsIncreaseStepsPending(), 1);
    EXPECT_EQ(cars.GetGemsIncreaseStepsApproved(), 0);
    // The result is optional. Reading a missing one as true makes the check fail unless the stand
    // has really recorded a refusal.
    EXPECT_FALSE(game.GetScene().GetService<CarStandPanel>().newCarPanelShowResult.value_or(true));
}

TEST(VictoryFlowTest, TakingACarMakesItPlayableSelectedAndApprovesEveryPendingGemStep) {
    GameHarness game({.levels = {DropLevel("Drop A"), DropLevel("Drop B")}});
    ASSERT_TRUE(game.started);
    GameManager& gm = game.Manager();
    CarsData& cars = *gm.GetData().GetCarsData();
    // One step is pending before the offer and the new car adds another, which is why two are
    // approved at the end.
    cars.IncrementGemsIncreasePendingSteps();  // a car declined before
    gm.GetData().GetSubscriptionData().OnActivated();  // VIP takes cars without an advert
    NewCarPanel& panel = OfferCar1(game);
    panel.OnUpgradeClick();
    // With VIP the car is given within the click itself, so no frame has to pass before the result
    // is read.
    EXPECT_TRUE(panel.Result());
    EXPECT_EQ(cars.FindCar(1).GetState(), CarDataState::PLAYABLE);
    EXPECT_EQ(cars.GetSelectedCarId(), 1);
    // The car is already playable and selected by now. The gem steps are checked only after the
    // claim, which completes the taking.
    panel.Claim();
    game.Frame();
    EXPECT_EQ(cars.GetGemsIncreaseStepsApproved(), 2);
    EXPECT_EQ(cars.GetGemsIncreaseStepsPending(), 0);
    gm.GoToLevelOffset(0, false);
    game.Frame();
    EXPECT_EQ(game.CurrentLevel().FinishBucket->GetGameObject().Name(), "Truck 1") << "the next level parks the new car";
}

TEST(VictoryFlowTest, WithStandInAdvertsTheCarIsTakenOnlyOnceTheAdvertHasPlayedToItsEnd) {
    GameHarness game({.levels = {DropLevel("Drop A"), DropLevel("Drop B")}});
    ASSERT_TRUE(game.started);
    // Switched on before the car is offered, so that an advert is available when the panel asks
    // for one.
    Mavlo::Implementation().SetStandInAdverts(true);
    CarsData& cars = *game.Manager().GetData().GetCarsData();
    NewCarPanel& panel = OfferCar1(game);
    StandInAdvertPanel& advert = *game.GetScene().FindObjectOfType<StandInAdvertPanel>();
    EXPECT_TRUE(Mavlo::isRewardedAvailable(NewCarPanel::Placement));
    panel.OnUpgradeClick();
    game.Frame();
    ASSERT_TRUE(advert.IsPlaying());
    panel.OnUpgradeClick();  // a second tap while it plays asks for nothing more
    advert.Close();          // not closable before its countdown
    // Stops one second short of the end, so the next Close still comes too early and must be
    // ignored. The later 1.1 s carry the advert 0.1 s past its duration.
    game.Run(advert.duration - 1.0f);
    advert.Close();
    EXPECT_TRUE(advert.IsPlaying());
    EXPECT_FALSE(panel.Result()) << "nothing is given while the advert plays";
    EXPECT_EQ(cars.FindCar(1).GetState(), CarDataState::UNLOCKED);
    game.Run(1.1f);
    ASSERT_TRUE(advert.CanClose());
    // The reward hangs on this call: result, state and selection are read straight after it, with
    // no frame in between.
    advert.Close();
    EXPECT_FALSE(advert.IsPlaying());
    EXPECT_TRUE(panel.Result());
    EXPECT_EQ(cars.FindCar(1).GetState(), CarDataState::PLAYABLE);
    EXPECT_EQ(cars.GetSelectedCarId(), 1);
}

TEST(VictoryFlowTest, FlyingGemsSplitTheAmountAndTickTheCounterUpAsTheyArrive) {
    GameHarness game({.levels = {DropLevel("Drop A")}});
    ASSERT_TRUE(game.started);
    GameManager& gm = game.Manager();
    GemsAnimationController& gems = *test::VictoryScreen(game).gemsAnimationController;
    WinLevel(game);  // the gems fly over the victory screen
    game.Run(1.5f);
    struct Case {
        int amount;
        std::vector<int> values;
    };
    // At most ten gems fly. 25 gives 25 / 10 = 2 to each of nine, and the tenth takes the
    // remaining 25 - 18 = 7. Below ten there is one gem for each unit, so 3 becomes three ones.
    const Case cases[] = {{25, {2, 2, 2, 2, 2, 2, 2, 2, 2, 7}}, {3, {1, 1, 1}}, {10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // Brings the counter level with the balance, so that one "before" value serves for both.
        gm.GetVisualData().Sync();
        int before = gm.GetData().GetGemCount();
        int done = 0;
        gems.AnimateAndAdd(c.amount, [&] { ++done; }, true);
        EXPECT_EQ(gm.GetData().GetGemCount(), before + c.amount) << "the real balance is credited at once";
        EXPECT_EQ(gm.GetVisualData().GetGemCount(), before) << "the counter waits for the gems";
        std::vector<int> carried;
        for (const auto& m : gems.Motions())
            if (m._active) carried.push_back(m._value);
        EXPECT_EQ(carried, c.values);
        // The first gem lands within 1.05 s; the tenth leaves 0.45 s late and flies at least 0.85 s.
        game.Run(1.1f);
        int shown = gm.GetVisualData().GetGemCount();
        EXPECT_GT(shown, before) << "the first gems have arrived";
        // With only three gems the last one may already have landed after 1.1 s, so this holds
        // just for the full ten, whose last gem needs at least 0.45 + 0.85 = 1.3 s.
        if (c.values.size() == 10) {
            EXPECT_LT(shown, before + c.amount) << "the last is still flying";
        }
        // Now 1.6 s in total. The tenth gem lands after 0.45 + 1.05 = 1.5 s at the latest, so the
        // flight must be over.
        game.Run(0.5f);
        EXPECT_EQ(gm.GetVisualData().GetGemCount(), before + c.amount);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(gems.Animating());
    }

    // A second flight while one runs snaps the counter to the balance first.
    gems.AnimateAndAdd(20, {}, true);
    // Shorter than the 0.85 s a gem needs at least, so all 20 are still in the air when the second
    // flight starts.
    game.Run(0.3f);
    gems.AnimateAndAdd(5, {}, true);
    // The balance already holds both amounts. The counter lacks only the new 5, so the 20 in
    // flight were added to it at once.
    EXPECT_EQ(gm.GetVisualData().GetGemCount(), gm.GetData().GetGemCount() - 5);

    LogCapture log;
    bool called = false;
    gems.AnimateAndAdd(0, [&] { called = true; }, true);
    EXPECT_TRUE(log.Contains("Trying to animate zero amount"));
    game.Run(1.5f);
    // An amount of zero is logged and dropped together with its callback, so code that waits for
    // the callback must not pass zero.
    EXPECT_FALSE(called);
}

TEST(VictoryFlowTest, TheGemIncomePopupCreditsAtOnceFliesAfterItsDelayAndClosesWhenTheGemsLand) {
    GameHarness game({.levels = {DropLevel("Drop A")}});
    ASSERT_TRUE(game.started);
    GameManager& gm = game.Manager();
    GemsIncomePanel& income = game.GetScene().GetService<GemsIncomePanel>();
    int done = 0;
    income.AnimateAndAdd(120, 0.5f, [&] { ++done; }, true);
    EXPECT_TRUE(income.IsShowing());
    EXPECT_EQ(gm.GetData().GetGemCount(), 120);
    // Ends 0.05 s before the delay does, when the balance has already been credited but the
    // counter has not moved.
    game.Run(0.45f);
    EXPECT_EQ(gm.GetVisualData().GetGemCount(), 0) << "nothing flies before the delay";
    game.Run(1.7f);
    EXPECT_EQ(gm.GetVisualData().GetGemCount(), 120);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(income.IsShowing());
    // Crediting again when the gems land would make this 240.
    EXPECT_EQ(gm.GetData().GetGemCount(), 120) << "credited once";
}

}  // namespace
}  // namespace df
