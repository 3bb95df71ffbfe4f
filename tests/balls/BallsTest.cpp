/*
 * Plays small scenes on a sand level and checks how balls wake one another, how the finish truck
 * counts them, and how a level totals the balls it holds. Balls placed from C++ sit around x 30,
 * clear of the level, while those written as JSON are children of the level and so enter its
 * totals. Contacts come either from running the physics for a while or from calling the truck's
 * trigger methods directly. Where a ball may vanish during a run, the test keeps a Handle and
 * tests it before use.
 */
#include <gtest/gtest.h>

#include "balls/Ball.h"
#include "balls/BallCountHelper.h"
#include "balls/BallsCounter.h"
#include "balls/BallsManager.h"
#include "support/LevelScene.h"
#include "devices/containers/HoleWithBalls.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"

namespace df {
namespace {

using test::LevelScene;
using test::LevelSpec;
using State = Ball::BallState;

LevelSpec SandWith(std::vector<std::string> children) { return {"Sand", 10.0f, 3.0f, 4.0f, std::move(children)}; }

/// A ball copied from the game's ball template, away from the level (x 30), in `state`.
Ball* MakeBall(LevelScene& game, Vec2 at, State state, Transform* parent = nullptr) {
    // The state is set before the ball is handed to the manager, so it is registered in the state
    // the test asked for.
    auto t = Resources::Load("Balls/Ball");
    GameObject* g = game.GetScene().Instantiate(*t, {at.x, at.y, 0}, Quat::Identity(), parent);
    Ball* b = g->GetComponent<Ball>();
    b->SetState(state);
    game.Balls().AddBall(*b);
    return b;
}

TEST(BallsTest, AnActiveBallRestingOnAnInactiveOneActivatesItButAnActivatingOneDoesNot) {
    LevelScene game(SandWith({}));
    ASSERT_TRUE(game.Ready()) << game.error;
    Handle<Ball> below(MakeBall(game, {30, 0}, State::Inactive));
    Handle<Ball> above(MakeBall(game, {30, 0.3f}, State::Activating));  // radii 0.15: resting on it
    game.Run(0.5f);
    ASSERT_TRUE(below && above);
    EXPECT_EQ(below->State(), State::Inactive) << "an activating ball activates nobody";
    // Two radii of 0.15 put the centres 0.3 apart when touching; the extra 0.01 is slack for the
    // solver. Without this check the inactive state above could merely mean that the balls had
    // drifted apart.
    EXPECT_LT(Vec2::Distance(above->GetTransform().Position().xy(), below->GetTransform().Position().xy()), 0.31f)
        << "still resting on the inactive ball";

    // No new impact: the contact that has lasted since the start is enough.
    above->SetState(State::Active);
    // A single frame is enough, so the activation has to come from the standing contact and not
    // from a later bounce.
    game.Frame();
    EXPECT_NE(below->State(), State::Inactive);
    EXPECT_TRUE(game.Balls().FindActive(below->GetGameObject()));
    EXPECT_FALSE(game.Balls().FindInactive(below->GetGameObject()));
}

TEST(BallsTest, TouchingOnePocketBallReleasesTheWholePocketAtOnce) {
    LevelScene game(SandWith({}));
    ASSERT_TRUE(game.Ready()) << game.error;
    GameObject* pocket = game.GetScene().CreateObject("Pocket");
    pocket->GetTransform().SetPosition({30, 5, 0});
    std::vector<Handle<Ball>> balls;
    // Centres run from x 29.4 to 30.6 in steps of 0.3, twice the radius, so neighbours just touch.
    // They become children of the pocket before HoleWithBalls is added to it.
    for (int i = 0; i < 5; ++i) balls.emplace_back(MakeBall(game, {29.4f + 0.3f * static_cast<float>(i), 5}, State::Inactive, &pocket->GetTransform()));
    pocket->AddComponent<HoleWithBalls>();
    // It starts 0.8 above the row, which leaves a gap of 0.5 once both radii are taken off.
    MakeBall(game, {29.4f, 5.8f}, State::Active);  // falls onto the leftmost ball only

    auto inactive = [&] {
        int n = 0;
        // A ball that no longer exists counts as not inactive, so losing one lowers the number
        // just as waking one does.
        for (auto& b : balls) n += b && b->State() == State::Inactive ? 1 : 0;
        return n;
    };
    // The run stops the first time the count drops below five, and the next check reads it at that
    // moment. A release spread over several frames would still show one to four inactive balls
    // there.
    ASSERT_TRUE(game.RunUntil([&] { return inactive() < 5; }, 2.0f));
    EXPECT_EQ(inactive(), 0) << "every ball of the pocket goes on the same frame";
    EXPECT_EQ(pocket->GetComponent<HoleWithBalls>(), nullptr);
}

TEST(BallsTest, TheTruckCountsABallOnceAndNothingAfterItStops) {
    LevelScene game(SandWith({}));
    ASSERT_TRUE(game.Ready()) << game.error;
    // The trigger methods are called by hand on balls far from the truck, so the order of entries
    // and exits is exact and does not depend on physics.
    BallsCounter& truck = *game.CurrentLevel().FinishBucket;
    truck.SquashColliders = 0.5f;
    Ball* ball = MakeBall(game, {30, 0}, State::Active);
    auto* circle = ball->GetGameObject().GetComponent<CircleCollider2D>();
    float radius = circle->Radius();

    truck.OnTriggerEnter2D(*circle);
    EXPECT_NEAR(circle->Radius(), radius * 0.5f, 1e-6f);
    truck.OnTriggerExit2D(*circle);
    EXPECT_NEAR(circle->Radius(), radius, 1e-6f);
    EXPECT_TRUE(truck.BallsInZone().empty()) << "it bounced out";
    // The ball goes back in and stays: its collider is now squashed again, which the last check of
    // the test relies on.
    truck.OnTriggerEnter2D(*circle);
    EXPECT_EQ(truck.GetTotalContactedBalls(), 1) << "entering twice counts once";
    EXPECT_EQ(truck.BallsInZone().size(), 1u);

    Ball* mild = MakeBall(game, {31, 0}, State::Active);
    auto* mildCircle = mild->GetGameObject().GetComponent<CircleCollider2D>();
    truck.SquashColliders = 0.95f;
    truck.OnTriggerEnter2D(*mildCircle);
    // Both balls come from the same template, so the first ball's radius serves as the reference.
    // The factor 0.95 is only 0.05 away from 1.
    EXPECT_EQ(mildCircle->Radius(), radius) << "a factor within 0.1 of 1 changes no collider";
    EXPECT_EQ(truck.GetTotalContactedBalls(), 2);

    // Back to a factor that does squash, so an unchanged radius on the late ball can only be due
    // to the stopped counter.
    truck.SquashColliders = 0.5f;
    truck.StopCounter();
    Ball* late = MakeBall(game, {32, 0}, State::Active);
    auto* lateCircle = late->GetGameObject().GetComponent<CircleCollider2D>();
    truck.OnTriggerEnter2D(*lateCircle);
    EXPECT_EQ(truck.GetTotalContactedBalls(), 2);
    EXPECT_EQ(lateCircle->Radius(), radius);
    // The first ball is still inside from its second entry. After the stop its exit neither
    // removes it from the zone nor gives its collider the full radius back.
    truck.OnTriggerExit2D(*circle);
    EXPECT_EQ(truck.BallsInZone().size(), 2u) << "a stopped truck no longer tracks exits";
    EXPECT_NEAR(circle->Radius(), radius * 0.5f, 1e-6f);
}

// Builds one ball as JSON for a level's child list. A collider radius of 0.5 at scale 0.3 gives
// 0.15 in the world. `children` is pasted in as it stands, so it must be comma-separated objects;
// when empty the key is left out.
std::string BallJson(const std::string& name, float x, float y, int type, int state, const std::string& children = "") {
    return R"({"name": ")" + name + R"(", "position": [)" + test::Num(x) + ", " + test::Num(y) +
           R"(, 0], "scale": [0.3, 0.3, 0.3], "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.5},
           {"type": "Ball", "ballType": )" + std::to_string(type) + R"(, "currentState": )" + std::to_string(state) + "}]" +
           (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

TEST(BallsTest, ABigBallCountsForTheBallsInsideItAndForTwentyWhileAvailable) {
    std::string inside;
    for (int i = 0; i < 9; ++i) inside += (i ? "," : "") + BallJson("Inner " + std::to_string(i), 0, 0, 0, 2);
    std::string big = BallJson("Big", -1.0f, 11.0f, 2, 2, R"({"name": "Inside", "active": false, "children": [)" + inside + "]}");
    LevelScene game(SandWith({big, BallJson("High", 1.5f, 15.0f, 0, 0), BallJson("Low", 1.5f, 7.0f, 0, 0)}));
    ASSERT_TRUE(game.Ready()) << game.error;
    Level& level = game.CurrentLevel();
    // Nine inner balls plus High and Low make 11; the big ball adds nothing for itself.
    EXPECT_EQ(level.BallsOnStart, 11);
    EXPECT_EQ(BallCountHelper::CountBalls(level.GetGameObject()), 11);
    // The big ball counts 20; the inactive ball above it cannot be reached, the one below can.
    EXPECT_EQ(BallCountHelper::CountAvailableBalls(*level.FinishBucket), 21);
    game.Run(0.5f);
    EXPECT_EQ(BallCountHelper::CountAvailableBalls(*level.FinishBucket), 21);
}

TEST(BallsTest, ASpawnerMakesItsMediumBallsFirstWhenItHasFewerBallsThanThat) {
    // The spawner is given 2 balls and 3 medium ones. The medium number wins, so three balls
    // appear, none of them small, and the level's starting total follows what was made.
    LevelScene game(SandWith({test::SpawnerJson(0, 9, 2, 3, 0.4f, 0.9f)}));
    ASSERT_TRUE(game.Ready()) << game.error;
    Level& level = game.CurrentLevel();
    int medium = 0, small = 0;
    for (Ball* b : level.GetGameObject().GetComponentsInChildren<Ball>()) {
        medium += b->Type() == Ball::BallType::Medium ? 1 : 0;
        small += b->Type() == Ball::BallType::Small ? 1 : 0;
        EXPECT_EQ(b->State(), State::Active);
    }
    EXPECT_EQ(medium, 3);
    EXPECT_EQ(small, 0);
    EXPECT_EQ(level.BallsOnStart, 3);
    EXPECT_EQ(level.BallsToWin, 1);
}

}  // namespace
}  // namespace df
