// The ball shop as a player meets it on the whole game run headless: taps on its cells and
// buttons, swipes between its pages, and the clock through the random reveal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "balls/Ball.h"
#include "balls/BallsMaterialManager.h"
#include "core/GameHarness.h"
#include "persistence/MavloGameConfig.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progress/BallsData.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "progress/SubscriptionLocalData.h"
#include "shop/ScrollingContainer.h"
#include "shop/Shop.h"
#include "shop/ShopVipPageController.h"
#include "ui/GameUIManager.h"
#include "ui/InGameHud.h"
#include "ui/MainMenuPanel.h"
#include "ui/Popups.h"
#include "ui/UiDriving.h"

namespace df {
namespace {

using test::CentreOf;
using test::GameHarness;
using test::DropLevel;
using test::LevelSpec;
using test::Tap;
using test::Ui;
using test::UiObject;
using Look = Shop::CellLook;

/// Two levels, starting on the second so the menu (and its Balls button) opens first.
GameHarness::Options MenuFirst(std::function<void(MavloGameConfig&)> config = {}) {
    // The index counts from zero, so 1 starts on "Drop B". An empty `config` leaves the harness
    // settings as they are.
    return {.levels = {DropLevel("Drop A"), DropLevel("Drop B"), DropLevel("Drop C")}, .config = std::move(config), .startIndex = 1};
}

GameData& Progress(GameHarness& game) { return game.Manager().GetData(); }

/// A finger drags across the pager by `dx` screen pixels in `steps` frames.
void Swipe(GameHarness& game, float dx, int steps) {
    // A negative `dx` moves the finger left and so towards later pages. For the same distance,
    // fewer steps make a faster finger, which is how the tests tell a flick from a slow drag.
    game.Frame();
    Vec2 from = CentreOf(game, "Shop/Frame/Pages");
    game.Input().Feed({InputEvent::Kind::FingerDown, 0, from, {}});
    game.Frame();
    for (int i = 1; i <= steps; ++i) {
        // Each position is worked out from the starting point and not added to the last one, so
        // rounding does not build up and the final move lands at the full `dx`.
        game.Input().Feed({InputEvent::Kind::FingerMove, 0, from + Vec2{dx * static_cast<float>(i) / static_cast<float>(steps), 0}, {}});
        game.Frame();
    }
    // The finger lifts where the last move left it, so the release itself adds no movement.
    game.Input().Feed({InputEvent::Kind::FingerUp, 0, from + Vec2{dx, 0}, {}});
    game.Frame();
    game.Run(0.6f);  // the content settles on its page
}

// Nine skins share a page: 0 to 8, 9 to 17 and 18 to 26. Ball 12 gives 12 / 9 = 1, so its path
// runs through "Balls 2". The id must lie between 0 and 26, since the page name is looked up
// without a check. The pager's own index is one higher, because its page 0 holds the VIP effects.
std::string CellPath(int id) {
    const char* pages[] = {"Balls 1", "Balls 2", "Chest Balls"};
    return std::string("Shop/Frame/Pages/Content/") + pages[id / 9] + "/Grid/Ball " + std::to_string(id);
}

const std::string kBuy = "Shop/Frame/Gems Panel/Buy Holder/Buy";

/// Opens the shop from the menu's Balls button and turns to `page`.
Shop& OpenShop(GameHarness& game, int page) {
    // Gives the menu time to come up before its button is tapped.
    game.Run(0.3f);
    Tap(game, "Safe Area/Main Menu/Balls");
    Shop& shop = *Ui(game).GetShop();
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(shop.GetGameObject().ActiveSelf()) << "the Balls button opens the shop";
    // Pager pages are 0 for the VIP effects, 1 and 2 for the skins sold for gems, and 3 for the
    // chest skins. Turning instantly spares the caller the wait for the slide.
    shop.Pager()->OpenPageInstantly(page);
    game.Frame();
    return shop;
}

// Marks skins as owned without paying. The tests call it after the harness is built and before the
// shop opens, so the cells and the price start out right.
void Own(std::initializer_list<int> ids) {
    for (int id : ids) GameLogicUtil::SetBallOwned(id);
}

// Follows one purchase from the tap to the balls in a level. The gems and the ownership change at
// the tap, while the selection, the look of the cell and the next price are checked once the
// lights have stopped.
TEST(ShopTest, ABuyRevealsAnUnownedSkinForTheRulesPriceAndTheNextLevelsBallsWearItAfterARestart) {
    GameHarness game(MenuFirst());
    ASSERT_TRUE(game.started);
    Progress(game).SetGemCount(1000);
    Shop& shop = OpenShop(game, 1);
    EXPECT_EQ(shop.PriceText(), "125");
    EXPECT_EQ(shop.GemsShown(), "1000");

    Tap(game, kBuy);
    // 1000 less the base price of 125 leaves 875.
    EXPECT_EQ(Progress(game).GetGemCount(), 875) << "the first random skin costs the base price";
    EXPECT_TRUE(Progress(game).GetBallsData()->FindBall(4).IsOwned()) << "skin 4 opens first";
    EXPECT_EQ(shop.GemsShown(), "875");
    EXPECT_TRUE(shop.IsRevealing());
    EXPECT_TRUE(shop.InputBlocked());
    EXPECT_EQ(shop.CellShown(4), Look::Locked) << "the won cell stays locked while the lights run";
    // The balance would still cover another skin, so only the block on input during the reveal can
    // stop this tap.
    Tap(game, kBuy);
    EXPECT_EQ(Progress(game).GetGemCount(), 875) << "no second purchase during the reveal";
    EXPECT_EQ(GameLogicUtil::GetSelectedBallId(), 0) << "selected when the lights stop";

    // Long enough for the whole run of lights to finish.
    game.Run(3.0f);
    EXPECT_FALSE(shop.IsRevealing());
    EXPECT_FALSE(shop.InputBlocked());
    const std::vector<int>& lights = shop.RevealLights();
    ASSERT_EQ(lights.size(), 19u) << "eighteen random lights, then the won cell";
    EXPECT_EQ(lights.back(), 4);
    // The pairs include the last random light and the won cell, so the final step must also move
    // to a different cell.
    for (size_t i = 1; i < lights.size(); ++i) EXPECT_NE(lights[i], lights[i - 1]) << "light " << i << " lit the same cell twice";
    for (int cell : lights) EXPECT_FALSE(cell == 0) << "skin 0 is owned, so its cell never lights";
    EXPECT_EQ(shop.CellShown(4), Look::Selected);
    EXPECT_TRUE(shop.CellIconShown(4));
    // Skin 0 was selected at the start; it falls back to merely owned when skin 4 takes over.
    EXPECT_EQ(shop.CellShown(0), Look::Bought);
    EXPECT_EQ(GameLogicUtil::GetSelectedBallId(), 4);
    EXPECT_EQ(shop.PriceText(), "250") << "each skin bought raises the next price";

    // Tapping the selected skin again goes to play; the next level's balls wear it.
    Tap(game, CellPath(4));
    EXPECT_FALSE(shop.GetGameObject().ActiveSelf());
    EXPECT_TRUE(Ui(game).GetInGameHud()->IsShown());
    EXPECT_FALSE(Ui(game).GetMainMenu()->IsActive());
    game.Manager().GoToLevelOffset(0, false);
    game.Run(1.5f);
    auto& materials = game.GetScene().GetService<BallsMaterialManager>();
    std::vector<Ball*> balls = game.GetScene().FindObjectsOfType<Ball>(true);
    // Without this check the loop below would pass on a level with no balls at all.
    ASSERT_FALSE(balls.empty());
    // Compares addresses, so each ball must point at the manager's own entry for skin 4 and not at
    // an equal copy.
    for (Ball* b : balls) EXPECT_EQ(b->Style(), &materials.ballStyles[4]);

    // A restart reads the store afresh.
    Data::BallsData reread;
    // A new object, separate from the one the running game holds, so these values can only come
    // from what was saved.
    EXPECT_EQ(reread.GetSelectedBall().id, 4);
    EXPECT_TRUE(reread.FindBall(4).IsOwned());
    // Skin 2 was not bought, which shows that the store does not simply report everything as
    // owned.
    EXPECT_FALSE(reread.FindBall(2).IsOwned());
}

// The button is shown while the open page has a skin left to sell, and it is usable when the
// balance also covers the price.
TEST(ShopTest, TheBuyButtonFollowsThePagesStockAndTheBalance) {
    struct Case {
        const char* what;
        int page;
        // Skins owned on top of skin 0, which the player has from the start.
        std::vector<int> owned;
        int gems;
        bool shown, usable;
        // Null where the button is hidden, and the price is then not checked.
        const char* price;
        bool buyPump, adsPump;
    };
    // Together with skin 0 these fill the first page. The second list stops at 16, so skin 17 is
    // the only one of the second page left to sell.
    std::vector<int> firstPage = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> mostOfPageTwo = {9, 10, 11, 12, 13, 14, 15, 16};
    // Prices follow the number of skins already bought: 125 for the first and 125 more for each
    // one after it. Eight bought gives 9 x 125 = 1125, and sixteen gives 17 x 125 = 2125. In these
    // cases just one of the two buttons asks for attention: Buy when a purchase is possible, Free
    // Gems otherwise, even with 5000 gems on a page that is sold out.
    const Case cases[] = {
        {"fresh and poor: visible, disabled, advert offered", 1, {}, 0, true, false, "125", false, true},
        {"exactly the price: usable, urged", 1, {}, 125, true, true, "125", true, false},
        {"one short of the price", 1, {}, 124, true, false, "125", false, true},
        {"the first page sold out: hidden", 1, firstPage, 5000, false, false, nullptr, false, true},
        {"the first page sold out, the second still sells", 2, firstPage, 5000, true, true, "1125", true, false},
        {"one skin left in the shop: the top price", 2, [&] {
             std::vector<int> v = firstPage;
             v.insert(v.end(), mostOfPageTwo.begin(), mostOfPageTwo.end());
             return v;
         }(), 2125, true, true, "2125", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new game for each case, so skins and gems from one do not carry over to the next.
        GameHarness game(MenuFirst());
        for (int id : c.owned) GameLogicUtil::SetBallOwned(id);
        Progress(game).SetGemCount(c.gems);
        Shop& shop = OpenShop(game, c.page);
        EXPECT_EQ(shop.ShownBottomPanel(), Shop::BottomPanel::Gems);
        EXPECT_EQ(shop.BuyButtonShown(), c.shown);
        EXPECT_EQ(shop.BuyButtonUsable(), c.usable);
        if (c.price) {
            EXPECT_EQ(shop.PriceText(), c.price);
        }
        EXPECT_EQ(shop.BuyAttention(), c.buyPump);
        EXPECT_EQ(shop.FreeGemsAttention(), c.adsPump);
        // Only for the cases where the button is visible but the gems fall short.
        if (c.shown && !c.usable) {
            Tap(game, kBuy);
            EXPECT_EQ(Progress(game).GetGemCount(), c.gems) << "a disabled button takes nothing";
            LogCapture log;
            log.SetSilent(true);
            // Calls the purchase directly, past the disabled button, to reach its own check of the
            // balance. The log capture starts after the tap, so the one error counted comes from
            // this call.
            shop.BuyRandom();
            EXPECT_EQ(log.Count(LogLevel::Error, "Not enough gems for ball"), 1);
            EXPECT_FALSE(shop.IsRevealing());
            EXPECT_FALSE(shop.FreeGemsAttention()) << "the player has acted";
        }
    }
}

TEST(ShopTest, TheLastSkinOfAPageOpensAtOnceWithoutTheLights) {
    GameHarness game(MenuFirst());
    // Leaves 7 as the only unowned skin on the page. Seven bought so far puts the price at 8 x 125
    // = 1000.
    Own({1, 2, 3, 4, 5, 6, 8});
    Progress(game).SetGemCount(5000);
    Shop& shop = OpenShop(game, 1);
    EXPECT_EQ(shop.PriceText(), "1000");
    Tap(game, kBuy);
    // With one candidate there is nothing to draw between, so the skin is opened and selected
    // within the tap and no lights are recorded.
    EXPECT_FALSE(shop.IsRevealing());
    EXPECT_TRUE(shop.RevealLights().empty());
    EXPECT_EQ(shop.CellShown(7), Look::Selected);
    EXPECT_EQ(GameLogicUtil::GetSelectedBallId(), 7);
    EXPECT_EQ(Progress(game).GetGemCount(), 4000);
    EXPECT_FALSE(shop.BuyButtonShown()) << "nothing left to sell on this page";
}

TEST(ShopTest, TappingCellsSelectsOwnedSkinsOnlyAndTheSelectedOneAgainPlays) {
    GameHarness game(MenuFirst());
    // One owned skin on each of the two gem pages, so the selection can later move from one page
    // to the other.
    Own({3, 12});
    Shop& shop = OpenShop(game, 1);
    EXPECT_EQ(shop.CellShown(0), Look::Selected);
    EXPECT_EQ(shop.CellShown(3), Look::Bought);
    EXPECT_EQ(shop.CellShown(5), Look::Locked);
    EXPECT_FALSE(shop.CellIconShown(5));

    Tap(game, CellPath(5));
    EXPECT_EQ(GameLogicUtil::GetSelectedBallId(), 0) << "a locked skin only wobbles";
    EXPECT_EQ(shop.CellShown(5), Look::Locked);

    Tap(game, CellPath(3));
    EXPECT_EQ(GameLogicUtil::GetSelectedBallId(), 3);
    EXPECT_EQ(shop.CellShown(3), Look::Selected);
    EXPECT_EQ(shop.CellShown(0), Look::Bought);
    EXPECT_TRUE(shop.GetGameObject().ActiveSelf()) << "another owned skin only changes the selection";

    Tap(game, "Shop/Frame/Next");
    ASSERT_EQ(shop.CurrentPage(), 2);
    // The tap goes to a position on the screen, so the cell has to arrive there first.
    game.Run(0.6f);  // the page slides in
    Tap(game, CellPath(12));
    EXPECT_EQ(shop.CellShown(12), Look::Selected);
    EXPECT_EQ(shop.CellShown(3), Look::Bought) << "the old selection on another page lets go";

    // Capturing starts after skin 12 was selected, so the advert entry must come from the second
    // tap, the one that leaves the shop to play.
    LogCapture log;
    log.SetSilent(true);
    Tap(game, CellPath(12));
    EXPECT_TRUE(log.Contains("ad_interstitial_shop_balls_selected"));
    EXPECT_FALSE(shop.GetGameObject().ActiveSelf());
    EXPECT_TRUE(Ui(game).GetInGameHud()->IsShown());
    EXPECT_FALSE(Ui(game).IsScreenOpen());
}

TEST(ShopTest, HomeGoesBackToTheMenu) {
    GameHarness game(MenuFirst());
    Shop& shop = OpenShop(game, 1);
    LogCapture log;
    log.SetSilent(true);
    Tap(game, "Shop/Frame/Top Bar/Home");
    EXPECT_TRUE(log.Contains("ad_interstitial_shop_closed"));
    EXPECT_FALSE(shop.GetGameObject().ActiveSelf());
    // The shop is gone right after the tap, but the menu is given half a second to come back
    // before it is checked.
    game.Run(0.5f);
    EXPECT_TRUE(Ui(game).GetMainMenu()->IsActive());
    EXPECT_FALSE(Ui(game).GetInGameHud()->IsShown());
}

TEST(ShopTest, SwipesTurnOnePageAtATimeAndTheTitleAndBottomPanelFollow) {
    GameHarness game(MenuFirst());
    Shop& shop = OpenShop(game, 0);
    ScrollingContainer& pager = *shop.Pager();
    EXPECT_EQ(shop.TitleKey(), "shop_screen_vip_effects_title");
    EXPECT_EQ(shop.ShownBottomPanel(), Shop::BottomPanel::Vip);
    EXPECT_TRUE(pager.DotActive(0));
    // The pager measures in canvas units and Swipe in screen pixels, so the width is scaled here.
    // The check of ContentX further down stays in canvas units and uses the page width unscaled.
    float width = pager.PageWidth() * Ui(game).GetCanvas()->ScaleFactor();
    struct Step {
        const char* what;
        float dx;  // screen pixels
        int steps;
        int page;
    };
    // The swipes run one after another on the same shop, each starting from the page the last one
    // left: 0, 0, 1, 2, 3, 3, 2. Reordering them changes the expected pages. The flick covers only
    // a quarter of a page but does so in 2 frames, so its speed turns the page where the slow drag
    // of a tenth over 30 frames does not.
    const Step steps[] = {
        {"a slow short drag springs back", -0.1f * width, 30, 0},
        {"over half a page turns it", -0.6f * width, 20, 1},
        {"a quick short flick turns it too", -0.25f * width, 2, 2},
        {"a drag over two pages turns only one", -2.0f * width, 30, 3},
        {"no page beyond the last", -0.8f * width, 20, 3},
        {"back towards the first", 0.7f * width, 20, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Swipe(game, s.dx, s.steps);
        EXPECT_EQ(shop.CurrentPage(), s.page);
        // Checks the four dots each time, so a dot left on from the previous page fails as well.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(pager.DotActive(i), i == s.page) << "dot " << i;
        // The content moves left by one page width per page, so page 2 rests at minus two widths;
        // two units of slack are allowed.
        EXPECT_NEAR(pager.ContentX(), -pager.PageWidth() * static_cast<float>(s.page), 2.0f) << "settled on the page";
    }
    EXPECT_EQ(shop.TitleKey(), "shop_screen_title");
    EXPECT_EQ(shop.ShownBottomPanel(), Shop::BottomPanel::Gems);
    Tap(game, "Shop/Frame/Next");
    EXPECT_EQ(shop.CurrentPage(), 3);
    EXPECT_EQ(shop.ShownBottomPanel(), Shop::BottomPanel::Keys);
    EXPECT_FALSE(UiObject(game, "Shop/Frame/Next")->ActiveSelf()) << "no next on the last page";
    // The swipes pass over the cells, and the selected skin among them would close the shop if a
    // release counted as a tap.
    EXPECT_TRUE(shop.GetGameObject().ActiveSelf()) << "a swipe taps no cell";
}

TEST(ShopTest, TheKeysPanelShowsTheKeysHeldUntilEveryChestSkinIsOwned) {
    struct Case {
        int keys;
        bool allChestSkins;
        bool panel;
        int shown;
    };
    // The last case has keys but nothing left to win with them, so the panel is hidden and its
    // count is not checked.
    const Case cases[] = {{0, false, true, 0}, {2, false, true, 2}, {3, false, true, 3}, {2, true, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.keys) + " keys" + (c.allChestSkins ? ", every chest skin owned" : ""));
        GameHarness game(MenuFirst());
        Progress(game).SetKeysAmount(c.keys);
        if (c.allChestSkins)
            for (int id = 18; id < 27; ++id) GameLogicUtil::SetBallOwned(id);
        Shop& shop = OpenShop(game, 3);
        EXPECT_EQ(shop.KeysPanelShown(), c.panel);
        if (c.panel) {
            EXPECT_EQ(shop.KeysShown(), c.shown);
        }
    }
}

TEST(ShopTest, AVictoryOpensTheShopOnTheFirstBallPage) {
    GameHarness game(MenuFirst());
    // Starts on the chest page, so landing on page 1 later cannot be the pager simply staying
    // where it was.
    Shop& shop = OpenShop(game, 3);
    Tap(game, "Shop/Frame/Top Bar/Home");
    // The request is made while the shop is closed and is used up by the next show.
    shop.ForceBallsPageOnShow();
    // Opens the shop through the screen manager and not through the menu's button, so OpenShop's
    // own page turn does not interfere.
    Ui(game).GetScreenManager().ShowScreen(GameUIManager::ScreenKeyShop, GameUIManager::TransitionKeyInstant, false);
    EXPECT_EQ(shop.CurrentPage(), 1);
    Tap(game, "Shop/Frame/Top Bar/Home");
    // Moves the pager while the shop is hidden. The second show must leave it on 2, which proves
    // that the request did not survive the first.
    shop.Pager()->OpenPageInstantly(2);
    Ui(game).GetScreenManager().ShowScreen(GameUIManager::ScreenKeyShop, GameUIManager::TransitionKeyInstant, false);
    EXPECT_EQ(shop.CurrentPage(), 2) << "only once: the pager stays where it was";
}

TEST(ShopTest, FreeGemsAnswerTruthfullyWhenNoAdvertCanBeShown) {
    GameHarness game(MenuFirst());
    // Less than the 125 a first skin costs, so the shop draws attention to the free gems.
    Progress(game).SetGemCount(40);
    Shop& shop = OpenShop(game, 1);
    EXPECT_TRUE(shop.FreeGemsAttention());
    EXPECT_EQ(UiObject(game, "Shop/Frame/Gems Panel/Free Gems/Amount")->GetComponent<Label>()->text, "+ 25");
    Tap(game, "Shop/Frame/Gems Panel/Free Gems");
    EXPECT_EQ(Progress(game).GetGemCount(), 40) << "no advert, no gems";
    EXPECT_TRUE(Ui(game).GetInteractionBlocker()->GetGameObject().ActiveSelf()) << "the player is told";
    // The tap counts as a response even though no gems were given, so the button stops asking for
    // attention.
    EXPECT_FALSE(shop.FreeGemsAttention());
}

TEST(ShopTest, APreviewedLockedEffectShowsTheSubscriptionDaysItNeeds) {
    GameHarness game(MenuFirst());
    SubscriptionLocalData& sub = Progress(game).GetSubscriptionData();
    sub.SetState(true);
    sub.SetSubscriptionDays(2);
    // Has to follow the two setters, since the unlocks depend on the subscription days. Two days
    // open the effect on tile 0 but not the one on tile 2, which needs seven.
    GameLogicUtil::CheckBallEffectsForUnlock();
    Shop& shop = OpenShop(game, 0);
    ShopVipPageController& vip = *shop.VipPage();
    ASSERT_NE(vip.Item(0), nullptr);
    EXPECT_TRUE(vip.Item(0)->IsSelected()) << "the first unlocked effect is selected";
    EXPECT_FALSE(vip.VipButtonShown()) << "already VIP";

    Tap(game, "Shop/Frame/Pages/Content/VIP/Layout/Tiles/Tile 2");
    EXPECT_TRUE(vip.Item(2)->IsPreviewing());
    EXPECT_FALSE(vip.Item(2)->IsSelected());
    EXPECT_TRUE(vip.PreviewLockShown());
    EXPECT_TRUE(vip.LockDescriptionShown());
    // Looks only for the digit, so the wording around the number is free to change.
    EXPECT_NE(vip.LockDescriptionText().find('7'), std::string::npos) << vip.LockDescriptionText();
    // Two of the seven days have passed, so the bar stands at about 0.286.
    EXPECT_NEAR(vip.ProgressFill(), 2.0f / 7.0f, 1e-4f);
    EXPECT_TRUE(vip.Item(0)->IsSelected()) << "previewing a locked effect keeps the selection";

    // Tile -1 stands for no effect. Unlike a locked tile it can be selected, and doing so clears
    // the stored choice.
    Tap(game, "Shop/Frame/Pages/Content/VIP/Layout/Tiles/Tile -1");
    EXPECT_TRUE(vip.Item(-1)->IsSelected());
    EXPECT_TRUE(vip.PreviewNoEffectShown());
    EXPECT_FALSE(vip.LockDescriptionShown());
    EXPECT_FALSE(Progress(game).GetBallEffectsData()->HasSelectedEffect()) << "the empty tile takes the effect off";

    // The empty tile has just taken the effect off, so this first tap selects it again and only
    // the second one starts play.
    Tap(game, "Shop/Frame/Pages/Content/VIP/Layout/Tiles/Tile 0");
    EXPECT_EQ(Progress(game).GetBallEffectsData()->GetSelectedEffect(), vip.Item(0)->GetData());
    Tap(game, "Shop/Frame/Pages/Content/VIP/Layout/Tiles/Tile 0");
    EXPECT_FALSE(shop.GetGameObject().ActiveSelf()) << "the selected effect tapped again plays";
}

// The button needs VIP to be enabled in the config and the player not to be VIP yet; the earlier
// preview test covers the second condition.
TEST(ShopTest, WithoutVipTheVipButtonStaysHiddenAndAVipButtonSaysThereIsNoOfferYet) {
    {
        // The inner block ends this game before the next one is built, so the two are never alive
        // together.
        GameHarness game(MenuFirst([](MavloGameConfig& c) { c.vipEnabled = 0; }));
        Shop& shop = OpenShop(game, 0);
        EXPECT_FALSE(shop.VipPage()->VipButtonShown());
    }
    GameHarness game(MenuFirst());
    Shop& shop = OpenShop(game, 0);
    // Stops the test here if the button is missing, because the tap below needs it.
    ASSERT_TRUE(shop.VipPage()->VipButtonShown());
    Tap(game, "Shop/Frame/VIP Panel/VIP Holder/VIP");
    // The tap is answered by the interaction blocker, and the shop stays open beneath it.
    EXPECT_TRUE(Ui(game).GetInteractionBlocker()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(shop.GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace df
