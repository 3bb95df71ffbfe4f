#include <gtest/gtest.h>

#include "CityFixture.h"
#include "city/BoostViewController.h"
#include "city/MoneyBagController.h"

namespace df {
namespace {

using test::CityScene;
using test::CityTest;

constexpr float kFrame = 0.1f;

// Steps a schedule frame by frame, moving the clock with it, until `done` or `seconds` pass;
// returns the seconds it took (or -1).
template <typename Controller, typename Done>
float RunUntil(Controller& controller, float seconds, Done done) {
    for (float t = 0; t < seconds; t += kFrame) {
        if (done()) return t;
        Clock::Advance(kFrame);
        controller.Update(kFrame);
    }
    return done() ? seconds : -1.0f;
}

// The four first items: 65 gems a cycle (the tests lower the offer threshold to match).
void EarnEnough(CityScene& scene) {
    for (int slot : {0, 1, 2, 3}) ASSERT_TRUE(scene.Buy(slot, 0));
}

// When the boost offer shows after the top bar set up, from the stored moments of the
// previous offer and activation (seconds before now; absent: never).
TEST_F(CityTest, BoostOfferDelayTable) {
    struct Case {
        const char* name;
        std::optional<int> lastOfferAgo, lastActivationAgo;
        bool rich;         // earns enough for an offer
        float showsAfter;  // -1: not within 2000 seconds
    };
    const Case cases[] = {
        {"fresh: the appear delay", std::nullopt, std::nullopt, true, 5.0f},
        {"an offer a minute ago: 180 seconds apart", 60, std::nullopt, true, 120.0f},
        {"a boost ten minutes ago: 30 minutes apart", 30, 600, true, 1200.0f},
        {"an offer long ago, nothing else: the appear delay", 100000, 100000, true, 5.0f},
        {"moments in the future count as now", -5000, std::nullopt, true, 180.0f},
        {"too little income: never", std::nullopt, std::nullopt, false, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedPrefsStore save;
        ScopedFakeClock at(kStart);
        if (c.lastOfferAgo) save.Store().SetString("CityBoostOfferLastTime", std::to_string(kStart - *c.lastOfferAgo));
        if (c.lastActivationAgo)
            save.Store().SetString("CityBoostActivationLastTime", std::to_string(kStart - *c.lastActivationAgo));
        MavloGameConfig config;
        config.cityBoostOfferMinIdleIncome = 65;  // what the four first items earn
        SetRemote(config);
        CityScene scene(5000);
        EarnEnough(scene);
        if (!c.rich) {
            config.cityBoostOfferMinIdleIncome = 66;
            SetRemote(config);
        }
        BoostViewController boost(&scene.events, [](std::string_view) { return true; });
        boost.Init();
        float shown = RunUntil(boost, 2000, [&] { return boost.IsOfferButtonShown(); });
        if (c.showsAfter < 0)
            EXPECT_LT(shown, 0);
        else
            EXPECT_NEAR(shown, c.showsAfter, 0.15f);
    }
}

TEST_F(CityTest, BoostOfferLifecycle) {
    MavloGameConfig config;
    config.cityBoostOfferMinIdleIncome = 80;
    SetRemote(config);
    CityScene scene(5000);
    EarnEnough(scene);  // 65: not yet
    bool advert = false;
    BoostViewController boost(&scene.events, [&](std::string_view placement) {
        EXPECT_EQ(placement, "ad_rewarded_boost_idle_income");
        return advert;
    });
    boost.Init();
    EXPECT_FALSE(boost.IsOfferEnabled());
    EXPECT_LT(RunUntil(boost, 60, [&] { return boost.IsOfferButtonShown(); }), 0);

    // A purchase that lifts the income to the threshold enables the offer with a fresh delay.
    scene.city->GetConstructionLevel().AddProgress(30);
    ASSERT_TRUE(scene.Buy(2, 1));  // +25: 90
    EXPECT_TRUE(boost.IsOfferEnabled());
    // The advert is not ready: the offer retries every 5 seconds.
    RunUntil(boost, 5.05f, [] { return false; });
    EXPECT_FALSE(boost.IsOfferButtonShown());
    EXPECT_TRUE(boost.IsWaitingForOffer());
    advert = true;
    EXPECT_NEAR(RunUntil(boost, 10, [&] { return boost.IsOfferButtonShown(); }), 5.0f, 0.15f);
    EXPECT_EQ(save().GetString("CityBoostOfferLastTime", ""), std::to_string(Clock::NowUnixSeconds()));

    // Left alone, the offer goes after 15 seconds and the next waits the rest of 180 seconds.
    RunUntil(boost, 7.5f, [] { return false; });
    EXPECT_NEAR(boost.GetOfferFill(), 0.5f, 0.02f);
    EXPECT_NEAR(RunUntil(boost, 20, [&] { return !boost.IsOfferButtonShown(); }), 7.5f, 0.15f);
    EXPECT_NEAR(RunUntil(boost, 400, [&] { return boost.IsOfferButtonShown(); }), 165.0f, 0.2f);

    // Accepted: the boost runs, the slot nearest its income completes, the schedule freezes.
    scene.Slot(1).RefreshIdleIncomeProgress(0.6f);
    boost.OnRewardedResult(true);
    EXPECT_EQ(scene.boosts, 1);
    EXPECT_TRUE(scene.city->IsIdleIncomeBoosted());
    EXPECT_TRUE(boost.IsBoostWidgetShown());
    EXPECT_FALSE(boost.IsOfferButtonShown());
    EXPECT_EQ(scene.Slot(1).GetIdleIncomeLastProgressValue(), 1.0f);
    EXPECT_EQ(save().GetString("CityBoostActivationLastTime", ""), std::to_string(Clock::NowUnixSeconds()));
    RunUntil(boost, 59.5f, [] { return false; });
    EXPECT_TRUE(boost.IsBoostWidgetShown());
    RunUntil(boost, 1, [] { return false; });
    EXPECT_FALSE(boost.IsBoostWidgetShown());
    // The accepted offer's timer stood still while boosted and then ran out; the next offer
    // comes 30 minutes after the activation, 60.5 seconds of which have passed.
    EXPECT_NEAR(RunUntil(boost, 2000, [&] { return boost.IsOfferButtonShown(); }), 1800.0f - 60.5f, 0.2f);
    boost.OnRewardedResult(false);
    EXPECT_EQ(scene.boosts, 1);
}

TEST_F(CityTest, MoneyBagSchedule) {
    CityScene scene(10000);
    bool advert = false;
    MoneyBagController bag([&](std::string_view placement) {
        EXPECT_EQ(placement, "ad_rewarded_money_pig");
        return advert;
    });
    bag.Init();
    EXPECT_FLOAT_EQ(bag.GetTimeToShow(), 0.0f);  // never opened
    advert = true;
    // Below construction level 2 (shown 3) nothing counts.
    EXPECT_LT(RunUntil(bag, 60, [&] { return bag.IsButtonShown(); }), 0);
    scene.city->GetConstructionLevel().AddProgress(105);
    ASSERT_EQ(scene.Level(), 2);
    EXPECT_NEAR(RunUntil(bag, 60, [&] { return bag.IsButtonShown(); }), 0.1f, 0.01f);
    EXPECT_TRUE(bag.IsWorldObjectShown());

    // A failed advert hides it; it comes back only after a recomputation.
    bag.OnRewardedResult(false);
    EXPECT_FALSE(bag.IsButtonShown());
    RunUntil(bag, 0.6f, [] { return false; });
    EXPECT_FALSE(bag.IsWorldObjectShown());
    EXPECT_LT(RunUntil(bag, 60, [&] { return bag.IsButtonShown(); }), 0);
    bag.OnApplicationPause(false);
    EXPECT_GT(RunUntil(bag, 1, [&] { return bag.IsButtonShown(); }), 0);

    // Watched: opened, and the gems arrive 0.4 seconds after the get button.
    int gems = scene.game.GetGemCount();
    bag.OnRewardedResult(true);
    EXPECT_TRUE(bag.IsOpened());
    bag.OnGetButton();
    EXPECT_FALSE(bag.IsOpened());
    EXPECT_FALSE(bag.IsGetButtonInteractable());
    RunUntil(bag, 0.3f, [] { return false; });
    EXPECT_EQ(scene.game.GetGemCount(), gems);
    RunUntil(bag, 0.2f, [] { return false; });
    EXPECT_EQ(scene.game.GetGemCount(), gems + 100);
    EXPECT_EQ(save().GetString("CityBoostActivationLastTime", ""), std::to_string(Clock::NowUnixSeconds()));
    bag.OnGetButton();  // a second tap gives nothing
    // The next bag waits the interval, and not while the advert is missing.
    advert = false;
    RunUntil(bag, 40, [] { return false; });
    EXPECT_FALSE(bag.IsButtonShown());
    advert = true;
    EXPECT_NEAR(RunUntil(bag, 60, [&] { return bag.IsButtonShown(); }), 30.0f, 0.2f);
    EXPECT_EQ(scene.game.GetGemCount(), gems + 100);
}

}  // namespace
}  // namespace df
