/*
 * Plays small levels built from JSON to check how pits swallow balls, how a screw turns and how a
 * drill, once hit by a falling ball, bores down through sand, gravel and breakables. Levels go
 * through Play, which adds a spawner and starts the harness; the test then advances simulated time
 * and reads components or asks whether a point is still sand. Objects that the run may destroy are
 * held through handles, which turn false once the object is gone. Only the screw's phase is
 * checked without a level, as it is computed from a time passed in.
 */
#include <gtest/gtest.h>

#include <set>

#include "balls/Ball.h"
#include "events/ScreenState.h"
#include "ground/BombInteractionComponent.h"
#include "ground/DeviceFixtures.h"
#include "ground/Drill.h"
#include "ground/Hole.h"
#include "ground/SmallDrill.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Template.h"

namespace df {
namespace {

using test::BallJson;
using test::GameHarness;
using test::LevelSpec;
using test::Num;

/// A screen manager stand-in that tests open and close.
struct FakeScreens : ScreenState {
    // Tests flip this directly in the middle of a run; it starts closed, so registering the
    // service alone holds nothing still.
    bool open = false;
    bool IsScreenOpen() const override { return open; }
};

// The spec is taken by value, so the spawner goes into this copy, after the test's own children.
// Its height follows the level's top: a top of 10 puts it at 9.3, off to the side at x 1.3, away
// from the devices at x 0.
GameHarness Play(LevelSpec spec) {
    spec.children.push_back(test::SpawnerJson(1.3f, spec.top - 0.7f, 3, 0, 0.2f, 0.6f));
    return GameHarness({.levels = {std::move(spec)}});
}

// A pit in an open pocket at (0, 6) with both looks; a ball waits above it.
std::string PitJson(float x, float y) {
    // The looks are referenced by paths starting with Pit, so the object's name and those paths
    // must change together. The pocket's radius of 1.0 is wider than the trigger's 0.45: for a pit
    // at y 6 the sand is open up to y 7, so a ball centred at 6.6 starts in free space.
    return R"({"name": "Pit", "position": [)" + Num(x) + "," + Num(y) + R"(, 0], "components": [
        {"type": "Hole", "Spikes": {"ref": "Pit/Spikes"}, "Blender": {"ref": "Pit/Blender"}},
        {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.45}, {"type": "HoleInGround", "radius": 1.0}],
        "children": [{"name": "Spikes"}, {"name": "Blender"}]})";
}

// Gives null both when the level has no object of that name and when the object has no Ball, so
// callers check the result or the handle made from it.
Ball* FindBall(GameHarness& game, const std::string& name) {
    Transform* t = game.CurrentLevel().GetTransform().Find(name);
    return t ? t->GetGameObject().GetComponent<Ball>() : nullptr;
}

TEST(HoleTest, APitPullsABallInShrinksItAndBurstsIt) {
    GameHarness game = Play({"Pit", 10.0f, 3.0f, 4.0f, {PitJson(0, 6), BallJson("Victim", 0.0f, 6.6f)}});
    Hole* pit = game.GetScene().FindObjectOfType<Hole>();
    ASSERT_NE(pit, nullptr);
    // The pit destroys the ball during this test, so a raw pointer kept until the last checks
    // would dangle.
    Handle<Ball> ball(FindBall(game, "Victim"));
    ASSERT_TRUE(ball);
    // Stopping at the first step that counts the ball leaves the sequence freshly started, so the
    // trigger call below arrives in the middle of it.
    ASSERT_TRUE(game.RunUntil([&] { return pit->FallingBallCount() == 1; }, 1.0f));
    // Leaving and coming back during the sequence does not start a second one.
    pit->OnTriggerEnter2D(*ball->GetGameObject().GetComponent<Collider2D>());
    EXPECT_EQ(pit->FallingBallCount(), 1u);
    float s0 = 0.3f;
    // About half of the 0.6 s sequence: late enough for the scale to be under 0.27, early enough
    // for the ball to exist. The further 0.5 s below brings the total to 0.8 s, past the burst.
    game.Run(0.3f);
    ASSERT_TRUE(ball) << "a swallowed ball lasts about 0.6 s";
    EXPECT_LT(ball->GetTransform().LocalScale().x, s0 * 0.9f);
    EXPECT_LT(Vec2::Distance(ball->GetTransform().Position().xy(), {0, 6}), 0.3f) << "pulled to the centre";
    EXPECT_FLOAT_EQ(ball->Rigidbody()->GravityScale(), 0.0f);
    game.Run(0.5f);
    EXPECT_FALSE(ball) << "burst and gone";
    EXPECT_EQ(pit->FallingBallCount(), 0u);
}

TEST(HoleTest, TheLookIsStablePerLevelAndBothLooksOccur) {
    std::set<int> looks;
    // A set drops duplicates, so it equals {0, 1} only if both looks turn up among these levels
    // and no other value does.
    for (int level = 0; level < 40; ++level) {
        EXPECT_EQ(Hole::LookFor(level), Hole::LookFor(level));
        looks.insert(Hole::LookFor(level));
    }
    EXPECT_EQ(looks, (std::set<int>{0, 1}));
    // In a level, exactly the look that belongs to it stays visible, replay after replay.
    for (int replay = 0; replay < 2; ++replay) {
        // Each replay builds a new harness, so a look that stays the same comes from the level
        // index and not from state left by the previous round.
        GameHarness game = Play({"Pit", 10.0f, 3.0f, 4.0f, {PitJson(0, 6)}});
        Hole* pit = game.GetScene().FindObjectOfType<Hole>();
        bool blender = Hole::LookFor(CurrentLevelIndex(*pit)) == 1;
        EXPECT_EQ(pit->Blender->ActiveSelf(), blender);
        EXPECT_EQ(pit->Spikes->ActiveSelf(), !blender);
    }
}

TEST(HoleTest, PitsAndScrewsStopTurningBehindAScreenButPitsStillSwallow) {
    std::string screw = R"({"name": "Screw", "position": [1, 8, 0], "components": [{"type": "Drill", "Helix": {"ref": "Screw/Helix"},
        "Colliders": {"ref": "Screw/Colliders"}, "Speed": 1}], "children": [{"name": "Helix"}, {"name": "Colliders"}]})";
    GameHarness game = Play({"Pit", 10.0f, 3.0f, 4.0f, {PitJson(0, 6), BallJson("Victim", 0.0f, 6.6f), screw}});
    FakeScreens screens;
    game.GetScene().RegisterService<ScreenState>(screens);
    Hole* pit = game.GetScene().FindObjectOfType<Hole>();
    Drill* drill = game.GetScene().FindObjectOfType<Drill>();
    game.Run(0.1f);
    // Just one look is active in a level, and which one depends on the level index, so the test
    // follows whichever is visible.
    GameObject* look = pit->Spikes->ActiveSelf() ? pit->Spikes.Get() : pit->Blender.Get();
    Quat turning = look->GetTransform().LocalRotation();
    game.Run(0.1f);
    // At 200 degrees a second, 0.1 s turns the look by about 20 degrees, so the limit of 5 leaves
    // room for step timing.
    EXPECT_GT(Quat::Angle(turning, look->GetTransform().LocalRotation()), 5.0f) << "200 degrees a second";
    // Read after the screw has been running and just before the screen opens, so it is the height
    // at which the colliders must stay held.
    Vec3 colliders = drill->Colliders->GetTransform().LocalPosition();
    screens.open = true;
    Quat held = look->GetTransform().LocalRotation();
    Handle<Ball> ball(FindBall(game, "Victim"));
    game.Run(1.0f);
    EXPECT_LT(Quat::Angle(held, look->GetTransform().LocalRotation()), 0.01f);
    EXPECT_EQ(drill->Colliders->GetTransform().LocalPosition().y, colliders.y);
    EXPECT_FALSE(ball) << "swallowing goes on behind the screen";
    screens.open = false;
    game.Run(0.1f);
    EXPECT_NE(drill->Colliders->GetTransform().LocalPosition().y, colliders.y);
    // Locals are destroyed in reverse order, so screens goes before game; unregistering here keeps
    // the scene from holding a service that no longer exists while it is torn down.
    game.GetScene().UnregisterService<ScreenState>(screens);
}

TEST(DrillTest, TheScrewsCollidersStepOneThreadPerTurnAndJumpBack) {
    // At a speed of 0.5 a turn takes 2 s, so at 0.5 s a quarter is done and the phase is 1 - 0.25
    // = 0.75. A whole number of turns gives 0 and not 1, because the range includes 0 and excludes
    // 1.
    Drill drill;
    drill.Speed = 0.5f;
    struct Case {
        double time;
        float phase;
    };
    // Phase runs down from 1 towards 0 over each turn: the threads carry balls down.
    for (Case c : {Case{0.0, 0.0f}, Case{0.5, 0.75f}, Case{1.0, 0.5f}, Case{1.5, 0.25f}, Case{2.0, 0.0f}, Case{3.0, 0.5f}})
        EXPECT_NEAR(drill.PhaseAt(c.time), c.phase, 1e-5f) << "at " << c.time;
    // The step does not divide the 2 s turn, so the samples fall at varying distances on both
    // sides of each wrap, where a rounding slip could yield 1 or a negative phase.
    for (double t = 0; t < 10; t += 0.013) {
        float p = drill.PhaseAt(t);
        EXPECT_GE(p, 0.0f);
        EXPECT_LT(p, 1.0f);
    }
}

// A drill bit hanging in the sand of a tall level, a ball dropped on it through a shaft.
struct DrillLevel {
    // The level must be running before the drill can be looked up, so the search is in the body,
    // after game has been initialised.
    explicit DrillLevel(float explodeIn, std::vector<std::string> extra = {}, bool triggerCircle = true)
        : game(Play(Spec(explodeIn, std::move(extra), triggerCircle))) {
        drill = game.GetScene().FindObjectOfType<SmallDrill>();
    }
    // Static because it runs in the initialiser list, before the members exist.
    static LevelSpec Spec(float explodeIn, std::vector<std::string> extra, bool triggerCircle) {
        // The drill's own pocket is centred at y 22.6 with radius 0.7, so it reaches up to 23.3,
        // while the shaft reaches down to 22.7. The two overlap, which gives the ball at 23.4 an
        // open way to the capsule's top at 22.45. Moving one of these pieces means checking the
        // others.
        extra.push_back(R"({"name": "Drill", "position": [0, 22, 0], "components": [{"type": "Rigidbody2D", "bodyType": 1},
            {"type": "SmallDrill", "DigCircles": [{"ref": "Drill/Dig"}], "ExplodeIn": )" +
                        Num(explodeIn) + R"(, "Mesh": {"ref": "Drill/Mesh"}},
            {"type": "CapsuleCollider2D", "size": [0.5, 0.9]}, {"type": "HoleInGround", "radius": 0.7, "offset": [0, 0.6]}],
            "children": [{"name": "Dig", "position": [0, -0.3, 0], "components": [{"type": "CircleCollider2D", "isTrigger": )" +
                        std::string(triggerCircle ? "true" : "false") + R"(, "radius": 0.35}]},
                         {"name": "Mesh"}]})");
        extra.push_back(BallJson("Hammer", 0.0f, 23.4f, 0.4f));
        extra.push_back(R"({"name": "Shaft", "position": [0, 23.3, 0], "components": [{"type": "HoleInGround", "radius": 0.6}]})");
        return {"Drill", 25.0f, 3.0f, 4.0f, std::move(extra)};
    }
    GameHarness game;
    SmallDrill* drill = nullptr;
};

TEST(SmallDrillTest, AHitStartsItAndItsSpeedStaysWithinItsLimits) {
    DrillLevel level(3.0f);
    ASSERT_NE(level.drill, nullptr);
    Handle<SmallDrill> drill(level.drill);
    EXPECT_FALSE(drill->DiggingActive);
    ASSERT_TRUE(level.game.RunUntil([&] { return drill->DiggingActive; }, 2.0f)) << "the falling ball hits it";
    float top = 0.0f;
    bool sawEnd = false;
    Vec3 start = drill->GetTransform().Position();
    // The limits are checked at every evaluation, not just at the end. A speed of 0 alone cannot
    // end the run, since the drill may have it before speeding up, so the end phase must have been
    // seen first; sawEnd remembers it even if the phase passes.
    level.game.RunUntil(
        [&] {
            top = std::max(top, drill->FallingSpeed());
            EXPECT_GE(drill->FallingSpeed(), 0.0f);
            EXPECT_LE(drill->FallingSpeed(), SmallDrill::MaxFallingSpeed + 1e-5f);
            sawEnd = sawEnd || drill->InEndPhase();
            return sawEnd && drill->FallingSpeed() == 0.0f;
        },
        6.0f);
    EXPECT_NEAR(top, SmallDrill::MaxFallingSpeed, 1e-4f) << "2 units/s^2 for 3 s reaches the limit of 4";
    EXPECT_TRUE(sawEnd);
    EXPECT_EQ(drill->FallingSpeed(), 0.0f) << "it slows to a halt and stays there";
    Animator* anim = drill->GetGameObject().GetComponent<Animator>();
    EXPECT_TRUE(anim == nullptr || anim->Enabled());
    // Reaching 4 at 2 units/s^2 takes 2 s and 4 units, the third second at the limit adds 4, and
    // stopping at 4 units/s^2 takes 16 / 8 = 2 units.
    float travelled = start.y - drill->GetTransform().Position().y;
    // 4 (speeding up) + 4 (at the limit) + 2 (slowing at 4 units/s^2), give or take a step.
    EXPECT_NEAR(travelled, 10.0f, 0.3f);
    // Samples the middle of the channel every half unit, keeping clear of both ends, where the
    // tolerance on the distance could matter.
    for (float y = start.y - 1.0f; y > start.y - travelled + 0.5f; y -= 0.5f) EXPECT_FALSE(level.game.IsSand({0, y})) << y;
    EXPECT_TRUE(level.game.IsSand({1.2f, start.y - 5.0f})) << "only its own channel";
}

TEST(SmallDrillTest, ItBoresThroughGravelThatPreCutHolesRespect) {
    // Gravel from 19 to 20.5 lies across the drill's way; a pre-cut disc inside it cuts nothing.
    DrillLevel level(1.5f, {test::GravelJson(19.75f, 1.5f),
                            R"({"name": "Pocket", "position": [1.3, 19.75, 0], "components": [{"type": "HoleInGround", "radius": 0.4}]})"});
    // Checked before the drill is down at the gravel. The pocket spans 19.35 to 20.15, wholly
    // inside the band, so sand at its centre means the gravel stopped the cut.
    level.game.Run(0.2f);
    EXPECT_TRUE(level.game.IsSand({1.3f, 19.75f})) << "a pre-cut hole respects gravel";
    Handle<SmallDrill> drill(level.drill);
    ASSERT_TRUE(level.game.RunUntil([&] { return drill->InEndPhase() && drill->FallingSpeed() == 0.0f; }, 5.0f));
    // In 1.5 s the drill reaches speed 3 over 2.25 units, then slows over 9 / 8 = 1.125, ending
    // near 18.6, below the gravel's lower edge at 19.
    EXPECT_LT(drill->GetTransform().Position().y, 19.0f);
    EXPECT_FALSE(level.game.IsSand({0.0f, 19.2f})) << "the drill's cut ignores gravel";
    EXPECT_FALSE(level.game.IsSand({0.0f, 20.2f}));
}

TEST(SmallDrillTest, TheShippedDrillBurstsAwayAtTheEndOfItsRun) {
    GameHarness game = Play({"Drill", 25.0f, 3.0f, 4.0f,
                             {BallJson("Hammer", 0.0f, 23.6f, 0.4f),
                              R"({"name": "Shaft", "position": [0, 23.3, 0], "components": [{"type": "HoleInGround", "radius": 0.6}]})"}});
    auto t = Resources::Load("Devices/Small Drill");
    ASSERT_NE(t, nullptr);
    Handle<GameObject> drill(game.GetScene().Instantiate(*t, {0, 22, 0}, Quat::Identity(), &game.CurrentLevel().GetTransform()));
    ASSERT_TRUE(drill);
    Vec3 last = drill->GetTransform().Position();
    game.RunUntil([&] {
        // Updated only while the drill exists, so after its removal this still holds the last
        // position seen, which the checks below need.
        if (drill) last = drill->GetTransform().Position();
        return !drill;
    }, 8.0f);
    EXPECT_FALSE(drill) << "its end animation takes it away";
    EXPECT_LT(last.y, 22.0f - 8.0f) << "after boring on for its three seconds";
    EXPECT_FALSE(game.IsSand({0, last.y})) << "leaving its last spot open";
}

TEST(SmallDrillTest, ADigCircleThatIsNoTriggerOnlyWarns) {
    LogCapture log;
    // The capture has to exist before the level, because the warning is already expected once the
    // level is built, before any time is run.
    DrillLevel level(1.0f, {}, false);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Maybe this dig circle collider should be marked as trigger?"), 1);
    Handle<SmallDrill> drill(level.drill);
    Vec3 start = drill->GetTransform().Position();
    ASSERT_TRUE(level.game.RunUntil([&] { return drill->DiggingActive; }, 2.0f));
    // One second from rest at 2 units/s^2 covers about 1 unit, twice what the check asks for.
    level.game.Run(1.0f);
    EXPECT_LT(drill->GetTransform().Position().y, start.y - 0.5f) << "it digs all the same";
}

TEST(SmallDrillTest, ItActsAsABlastOnBreakablesInItsWay) {
    std::string crate = R"({"name": "Crate", "position": [0, 19.5, 0], "scale": [1.2, 0.3, 1], "components": [
        {"type": "BoxCollider2D", "size": [1, 1]}, {"type": "BombInteractionComponent"}]})";
    std::string aside = R"({"name": "Aside", "position": [1.6, 19.5, 0], "scale": [0.5, 0.3, 1], "components": [
        {"type": "BoxCollider2D", "size": [1, 1]}, {"type": "BombInteractionComponent"}]})";
    // The crate spans x -0.6 to 0.6, across the dig circle's reach of 0.35 either side of the
    // middle, whereas the other one starts at x 1.35. A run of 1.5 s carries the drill past both
    // at y 19.5, so only the sideways distance tells them apart.
    DrillLevel level(1.5f, {crate, aside});
    Transform& root = level.game.CurrentLevel().GetTransform();
    Handle<GameObject> inWay(&root.Find("Crate")->GetGameObject());
    Handle<GameObject> beside(&root.Find("Aside")->GetGameObject());
    // Long enough for the ball's fall, the 1.5 s of digging and the slowing down, so the second
    // crate is judged after the drill has gone by.
    level.game.Run(4.0f);
    EXPECT_FALSE(inWay) << "removed as the drill passed";
    EXPECT_TRUE(beside) << "out of the dig circles' reach";
}

}  // namespace
}  // namespace df
