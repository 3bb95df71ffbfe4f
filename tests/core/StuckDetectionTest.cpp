#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "balls/Ball.h"
#include "balls/BallsCounter.h"
#include "balls/BallsManager.h"
#include "balls/ForceCompleteBallsFiller.h"
#include "core/ForceRestartController.h"
#include "core/GameHarness.h"
#include "platform/input/Haptics.h"
#include "platform/scene/GameObject.h"
#include "progress/GameData.h"
#include "ui/ForceRestartPanel.h"
#include "sdk/LocalMavlo.h"
#include "sdk/Mavlo.h"
#include "sdk/StandInAdvertPanel.h"
#include "ui/GameUIManager.h"
#include "ui/InGameHud.h"

namespace df {
namespace {

using test::GameHarness;
using test::LevelSpec;

/// Five balls resting in a pocket high in the sand, nowhere near the truck.
LevelSpec RestingLevel() { return {"Resting", 10.0f, 3.0f, 4.0f, {test::SpawnerJson(0, 9, 5, 0, 0.4f, 0.9f)}}; }
/// Five balls that drop straight into the truck through a thin lid.
LevelSpec DropLevel() { return {"Drop", 12.0f, 11.0f, 4.0f, {test::SpawnerJson(0, 4, 5, 3, 0.5f, 0)}}; }

// Wraps a harness that runs exactly one level and adds the moves these tests share. The balls must
// have settled before Scratch if the idle time is to be measured from the drag alone.
struct Stuck {
    explicit Stuck(LevelSpec level) : game({.levels = {level}}) {}
    GameHarness game;
    GameUIManager& Ui() { return *game.GetScene().FindService<GameUIManager>(); }
    bool PanelShown() { return Ui().IsForceRestartPanelShowing(); }
    /// A short scratch in a corner of the sand, far from the balls: a drag that changes nothing.
    void Scratch() {
        // Each touch event gets a frame of its own, so the game sees a press, a movement of 0.1 on
        // both axes and a release as separate steps of one drag.
        game.Down(0, {1.6f, 3.6f});
        game.Frame();
        game.Move(0, {1.7f, 3.7f});
        game.Frame();
        game.Up(0, {1.7f, 3.7f});
        game.Frame();
    }
    /// Seconds of play until the panel shows (or `limit` passes: then -1).
    float SecondsUntilPanel(float limit) {
        // Time is counted in whole harness frames, so results are only exact to one frame and
        // callers compare with a tolerance. A panel that is already showing gives 0 without
        // running a frame, while -1 is returned as a literal and can be compared exactly.
        float t = 0;
        for (; t < limit && !PanelShown(); t += GameHarness::kDt) game.Frame();
        return PanelShown() ? t : -1.0f;
    }
    void LoseAllBallsButOne() {
        // The balls are gathered before any is destroyed, so the walk over ActiveBalls is finished
        // by the time Destroy runs. The destroying loop starts at index 1, which spares the first
        // ball found and does nothing when there are none or just one.
        std::vector<GameObject*> doomed;
        for (const auto& [id, h] : game.GetScene().FindService<BallsManager>()->ActiveBalls)
            if (Ball* b = h.Get()) doomed.push_back(&b->GetGameObject());
        for (size_t i = 1; i < doomed.size(); ++i) GameObject::Destroy(doomed[i]);
        game.Frame();
    }
};

// Idle time only counts once a drag has armed it, and cancelling the panel disarms it again: 12
// seconds without a drag give nothing, a scratch gives the panel after 5, cancelling gives 8 quiet
// seconds, and a second scratch brings it back after another 5.
TEST(StuckDetectionTest, NothingCountsUntilTheFirstDragThenFiveIdleSecondsOfferTheRestart) {
    Stuck s(RestingLevel());
    s.game.Run(1.0f);  // the balls come to rest in their pocket
    EXPECT_EQ(s.SecondsUntilPanel(12.0f), -1.0f) << "no drag yet: resting balls never time out";

    s.Scratch();
    float shown = s.SecondsUntilPanel(8.0f);
    EXPECT_NEAR(shown, 5.0f, 0.1f);
    EXPECT_FALSE(s.Ui().ForceCompleteOffered()) << "no ball is in the truck yet";

    // Keep playing: nothing more until the player drags again.
    s.Ui().GetForceRestartPanel()->OnCancel();
    s.game.Run(0.5f);
    EXPECT_FALSE(s.PanelShown()) << "the panel fades out and hides itself";
    EXPECT_EQ(s.SecondsUntilPanel(8.0f), -1.0f);
    s.Scratch();
    EXPECT_NEAR(s.SecondsUntilPanel(8.0f), 5.0f, 0.1f);
}

TEST(StuckDetectionTest, ABallInTheTruckTurnsTheTimeoutIntoTheCompleteOffer) {
    Stuck s(DropLevel());
    ASSERT_TRUE(s.game.RunUntil([&] { return s.game.CurrentLevel().FinishBucket->GetTotalContactedBalls() > 0; }, 4.0f));
    // The extra two seconds let the remaining balls come to rest, so that the idle time starts
    // with the scratch and 5.5 seconds are enough to pass the five-second mark.
    s.game.Run(2.0f);
    s.Scratch();
    s.game.Run(5.5f);
    EXPECT_TRUE(s.Ui().ForceCompleteOffered());
    EXPECT_FALSE(s.PanelShown());
}

// Two timers are told apart by their length. The first wait must end within 0.2 s, which the
// five-second idle timer cannot do; after a cancel and a new drag the wait is back to about 5 s,
// which shows that the short timer did not fire again.
TEST(StuckDetectionTest, AnImpossibleLevelOffersTheRestartAfterATenthOnlyOnceUntilPossibleAgain) {
    Stuck s(RestingLevel());
    s.game.Run(1.0f);
    s.Scratch();
    s.LoseAllBallsButOne();  // one ball left, two needed
    ASSERT_TRUE(s.game.CurrentLevel().IsImpossibleToCompleteLevel());
    float shown = s.SecondsUntilPanel(1.0f);
    EXPECT_GT(shown, 0.0f);
    EXPECT_LT(shown, 0.2f);

    s.Ui().GetForceRestartPanel()->OnCancel();
    s.game.Run(0.5f);
    s.Scratch();
    // Still impossible: the short timer stays off, only the idle timers can fire now.
    float again = s.SecondsUntilPanel(8.0f);
    EXPECT_NEAR(again, 5.0f, 0.1f);
}

TEST(StuckDetectionTest, TheBackKeyOpensTheWayOutAtOnceAndConfirmRestartsTheLevel) {
    Stuck s(RestingLevel());
    s.game.Run(0.5f);
    s.game.Input().Feed({InputEvent::Kind::BackKey, 0, {}, {}});
    s.game.Frame();
    EXPECT_TRUE(s.PanelShown()) << "no drag needed for the back key";

    // The handle is taken before the confirm because it turns false when its level is destroyed,
    // and that is the proof of a real restart. The level goes during the following frame, not
    // inside OnConfirm.
    Handle<Level> before(&s.game.CurrentLevel());
    s.Ui().GetForceRestartPanel()->OnConfirm();
    EXPECT_FALSE(s.PanelShown()) << "hidden at once, no fade";
    s.game.Frame();
    EXPECT_FALSE(before) << "the stuck level is gone";
    EXPECT_TRUE(s.game.Manager().sessionData.LevelRestarted);
    // The drag flag is clear after the restart, so the new attempt waits for its own first drag
    // before idle time counts.
    EXPECT_FALSE(s.game.Manager().GetForceRestartController().InputReceived());
}

TEST(StuckDetectionTest, ForcedCompletionDropsTheOwedBallsFifteenASecondIntoTheTruck) {
    GameHarness game({.catalogue = {"Level 3"}, .fallback = {"Level 3"}});
    ASSERT_TRUE(game.started);
    Level& level = game.CurrentLevel();
    ASSERT_NE(level.BallsFiller, nullptr);
    game.Run(0.5f);
    // Read before the completion starts, as the count in the truck grows once the filler works.
    // The test needs more than ten owed balls to measure a rate: 11 would take 10 / 15 = 0.67 s,
    // far more than the 0.05 s tolerance.
    int owed = level.BallsOnStart - level.FinishBucket->GetTotalContactedBalls();
    ASSERT_GT(owed, 10);
    game.Manager().ForceCompleteLevel();
    float seconds = 0;
    // The five-second cap keeps a filler that stalls from hanging the test.
    while (level.BallsFiller->BallsLeft() > 0 && seconds < 5.0f) {
        game.Frame();
        seconds += GameHarness::kDt;
    }
    // The first ball comes on the next frame, then one every 1/15 s.
    EXPECT_NEAR(seconds, static_cast<float>(owed - 1) / 15.0f, 0.05f) << owed << " balls owed";
    // BallsLeft reaching zero only means that the last ball was released. It still has to fall and
    // touch the bucket, hence the separate wait.
    bool filled = game.RunUntil([&] { return level.FinishBucket->GetTotalContactedBalls() >= level.BallsOnStart; }, 6.0f);
    EXPECT_TRUE(filled) << "the filler drops them all into the truck: " << level.FinishBucket->GetTotalContactedBalls()
                        << " of " << level.BallsOnStart;
}

// Follows the offer from end to end: one ball in, five idle seconds, the button, the advert, the
// filler, and finally a tap that ends the level. Each stage asserts its own result before the next
// one relies on it.
TEST(StuckDetectionTest, AStalledLevelWithABallInIsCompletedThroughTheAdvertAndTheFiller) {
    // One ball drops straight into the truck; nine wait in a pocket the player never opens.
    LevelSpec level{"One In", 10.0f, 3.0f, 4.0f,
                    {test::SpawnerJson(0, 2.7f, 1, 0, 0.1f, 0), test::SpawnerJson(0, 9, 9, 0, 0.4f, 0.9f),
                     R"({"name": "Balls Filler", "position": [0, 2.7, 0], "components": [{"type": "ForceCompleteBallsFiller", "ballTemplate": "Balls/Ball"}]})"}};
    Stuck s(level);
    Mavlo::Implementation().SetStandInAdverts(true);
    Level& current = s.game.CurrentLevel();
    ASSERT_TRUE(s.game.RunUntil([&] { return current.FinishBucket->GetTotalContactedBalls() == 1; }, 3.0f));
    s.game.Run(1.0f);  // it comes to rest in the truck
    s.Scratch();
    InGameHud& hud = *s.game.GetScene().FindObjectOfType<InGameHud>();
    // The two runs bracket the threshold: 4.5 s after the scratch the button must be hidden, and
    // at 4.5 + 0.7 = 5.2 s it must be there.
    s.game.Run(4.5f);
    EXPECT_FALSE(hud.CompleteButtonShown()) << "not before five idle seconds";
    s.game.Run(0.7f);
    EXPECT_TRUE(s.Ui().ForceCompleteOffered());
    EXPECT_TRUE(s.game.Manager().GetForceRestartController().FirstBallCollected());
    ASSERT_TRUE(hud.CompleteButtonShown());
    EXPECT_FALSE(s.PanelShown());

    hud.OnCompleteClick();
    s.game.Frame();
    StandInAdvertPanel& advert = *s.game.GetScene().FindObjectOfType<StandInAdvertPanel>();
    ASSERT_TRUE(advert.IsPlaying());
    // The advert is played past its full length before it is closed, so the completion is earned
    // and not skipped.
    s.game.Run(advert.duration + 0.1f);
    advert.Close();
    EXPECT_TRUE(s.game.RunUntil([&] { return current.FinishBucket->GetTotalContactedBalls() >= current.BallsOnStart; }, 4.0f))
        << current.FinishBucket->GetTotalContactedBalls() << " of " << current.BallsOnStart;
    ASSERT_TRUE(s.game.RunUntil([&] { return current.IsEverythingSettled(); }, 4.0f));
    Vec3 truck = current.FinishBucket->GetTransform().Position();
    // A full truck does not finish the level in this test until it is tapped. The tap waits for
    // IsEverythingSettled and lands 0.6 above the truck's position, read only now that things are
    // at rest.
    s.game.Down(0, {truck.x, truck.y + 0.6f});
    s.game.Up(0, {truck.x, truck.y + 0.6f});
    EXPECT_TRUE(s.game.RunUntil([&] { return s.game.Manager().GetState() != GameManager::State::Playing; }, 2.0f))
        << "the filled truck finishes the level";
}

// Every shipped level: bought completion right at the start, before any digging, fills the truck.
class ForcedCompletionOfEveryLevel : public testing::TestWithParam<std::string> {};

// No frames are run before the completion, so the balls owed are counted against an untouched
// level.
TEST_P(ForcedCompletionOfEveryLevel, FillsTheTruck) {
    GameHarness game({.catalogue = {GetParam()}, .fallback = {GetParam()}});
    ASSERT_TRUE(game.started);
    Level& level = game.CurrentLevel();
    ASSERT_NE(level.BallsFiller, nullptr);
    int owed = level.BallsOnStart - level.FinishBucket->GetTotalContactedBalls();
    game.Manager().ForceCompleteLevel();
    // The time allowed grows with the debt: 45 owed balls get 45 / 15 = 3 s of dropping plus 3 s
    // for the last ones to fall and settle.
    float seconds = static_cast<float>(owed) / 15.0f + 3.0f;
    EXPECT_TRUE(game.RunUntil([&] { return level.FinishBucket->GetTotalContactedBalls() >= level.BallsOnStart; }, seconds))
        << level.FinishBucket->GetTotalContactedBalls() << " of " << level.BallsOnStart << " balls in the truck";
}

// Runs while the tests are being registered, before any of them starts, so adding a level file
// adds a test without touching the code.
std::vector<std::string> ShippedLevels() {
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(std::string(DUNEFALL_SOURCE_DIR) + "/assets/Levels"))
        if (f.path().extension() == ".json") names.push_back(f.path().stem().string());
    // Directory order is unspecified, and sorting keeps the test order the same on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

// GoogleTest accepts only letters, digits and underscores in these names, so "Level 3" becomes
// "Level3". File names must still differ once their other characters are dropped, because
// duplicate test names are rejected.
INSTANTIATE_TEST_SUITE_P(Levels, ForcedCompletionOfEveryLevel, testing::ValuesIn(ShippedLevels()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             std::string name;
                             for (char c : param.param)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

// A step is felt only when it is higher than those before it. In the second case 2 gives 80 ms,
// the following 1 and 2 give nothing, 3 gives 120 ms and the repeated 3 is silent.
TEST(StuckDetectionTest, StarHapticsFollowTheVibrationSettingAndAreFeltOncePerStep) {
    struct Case {
        bool vibration;
        std::vector<int> steps;
        std::vector<int> felt;  // milliseconds asked of the motor, in order
    };
    const std::vector<Case> cases = {
        {true, {0, 1, 2, 3}, {50, 50, 80, 120}},
        {true, {2, 1, 2, 3, 3}, {80, 120}},
        {false, {0, 1, 2, 3}, {}},
    };
    for (const Case& c : cases) {
        Stuck s(RestingLevel());
        // The setting can only be flipped, so it is read first and toggled just when it differs
        // from the case.
        if (s.game.Manager().GetData().VibrationOn() != c.vibration) s.game.Manager().GetData().ToggleVibrationOn();
        std::vector<int> felt;
        Haptics::SetBackend([&](int ms) {
            felt.push_back(ms);
            return true;
        });
        LevelFinishFeedbackController feedback;
        for (int step : c.steps) feedback.TryFeedback(step);
        // The backend holds a reference to this iteration's vector and must be cleared before that
        // vector goes out of scope.
        Haptics::SetBackend({});
        EXPECT_EQ(felt, c.felt) << "vibration " << c.vibration;
    }
}

}  // namespace
}  // namespace df
