// The ball gun, the slider and the dial the player drags, tap-to-remove obstacles and the
// parts that turn and move by themselves, on small scenes of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DeviceTestUtil.h"
#include "devices/mechanisms/MachineGun.h"
#include "devices/mechanisms/MachineGunCannon.h"
#include "devices/mechanisms/MachineGunFeeder.h"
#include "devices/mechanisms/Mover.h"
#include "devices/mechanisms/MovingThing.h"
#include "devices/mechanisms/Rotator.h"
#include "devices/mechanisms/RotatingSound.h"
#include "devices/mechanisms/RotatingThing.h"
#include "events/ScreenState.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputRecording.h"
#include "platform/render/LineRenderer.h"
#include "support/LevelScene.h"

namespace df {
namespace {

using test::LevelScene;
using test::LevelSpec;
using test::MakeBox;
using test::MakeGameBall;
using test::StepFrames;

// ---------------------------------------------------------------------------------------------
// Ball gun

constexpr Vec2 kFeeder{30, 4};

// Wires a gun by hand for the tests below: balls put at kFeeder meet the feeder, the gun queues
// them, and the cannon lets them out at its barrel. The raw pointers are borrowed from the scene,
// so they are good only as long as this struct lives.
struct GunScene {
    Scene scene{"Gun", 3};
    MachineGun* gun = nullptr;
    MachineGunCannon* cannon = nullptr;
    GameObject* feeder = nullptr;

    explicit GunScene(int ballsToFullBlast) {
        // Far to the side, so that no fired ball comes down into it again.
        feeder = MakeBox(scene, kFeeder, {1.5f, 1.5f}, true, 0, "Feeder");
        auto* feed = feeder->AddComponent<MachineGunFeeder>();
        GameObject* c = scene.CreateObject("Cannon");
        GameObject* base = scene.CreateObject("Base");
        GameObject* barrel = scene.CreateObject("Barrel");
        base->GetTransform().SetParent(&c->GetTransform(), false);
        barrel->GetTransform().SetParent(&c->GetTransform(), false);
        // The barrel is offset along the cannon's own y axis, which gives the pair a direction to
        // aim along. With both at the same point there would be no line from one to the other.
        barrel->GetTransform().SetLocalPosition({0, 1, 0});
        cannon = c->AddComponent<MachineGunCannon>();
        cannon->baseTransform = base;
        cannon->barrelTransform = barrel;
        GameObject* g = scene.CreateObject("Gun");
        gun = g->AddComponent<MachineGun>();
        gun->feeder = feed;
        gun->cannon = cannon;
        // Set before the scene has run a frame, so the gun sees its references and this count from
        // its first step on.
        gun->ballsToFullBlast = ballsToFullBlast;
    }
};

// Follows two moments for each ball: the shot, seen as a drop in the queue, and the leaving, seen
// as the ball becoming active again. The recoil lies between them, so the two lists are compared
// index by index.
TEST(MachineGunTest, QueuedBallsLeaveAFireIntervalApartEachHalfwayThroughItsRecoil) {
    GunScene g(10);
    std::vector<Handle<Ball>> balls;
    // Puts the balls at x offsets -0.45, -0.15, 0.15 and 0.45 from the feeder's middle, all inside
    // its 1.5 wide box, so that a single step is enough to take in the four of them.
    for (int i = 0; i < 4; ++i) balls.emplace_back(MakeGameBall(g.scene, kFeeder + Vec2{-0.45f + 0.3f * static_cast<float>(i), 0}));
    StepFrames(g.scene, 1);
    ASSERT_EQ(g.gun->QueuedBalls(), 4u) << "every ball that fell into the feeder is held";
    for (auto& b : balls) EXPECT_FALSE(b->GetGameObject().ActiveSelf());

    const float dt = g.scene.GetTime().FixedDeltaTime();
    std::vector<double> shots, leaves;
    std::vector<bool> out(balls.size(), false);
    // The queue length last seen. A drop counts as one shot however large it is, so two balls
    // fired in one frame would leave the shots list short and fail the size check after the loop.
    size_t queued = 4;
    for (int frame = 0; frame < 100 && leaves.size() < balls.size(); ++frame) {
        StepFrames(g.scene, 1);
        double now = g.scene.GetTime().GameTime();
        if (g.gun->QueuedBalls() < queued) {
            queued = g.gun->QueuedBalls();
            shots.push_back(now);
        }
        for (size_t k = 0; k < balls.size(); ++k) {
            Ball* b = balls[k].Get();
            // A ball is looked at only in the first frame in which it is active again. A frame
            // later it has flown on and would no longer match the barrel's position.
            if (!b->GetGameObject().ActiveSelf() || out[k]) continue;
            out[k] = true;
            // Just out: at the barrel's mouth, while the cannon is at the height of its swell.
            EXPECT_NEAR(b->GetTransform().Position().x, g.cannon->BarrelPosition().x, 1e-4f);
            EXPECT_NEAR(b->GetTransform().Position().y, g.cannon->BarrelPosition().y, 1e-4f);
            EXPECT_GT(g.cannon->GetTransform().LocalScale().x, 1.25f);
            EXPECT_LT(g.cannon->GetTransform().LocalScale().y, 0.85f);
            leaves.push_back(now);
        }
    }
    ASSERT_EQ(leaves.size(), 4u);
    ASSERT_EQ(shots.size(), 4u);
    for (size_t i = 0; i < leaves.size(); ++i) {
        // Both times are read once a frame, so either can be late by part of a step. That is why
        // the tolerance is a whole fixed step on top of the rounding.
        EXPECT_NEAR(leaves[i] - shots[i], 0.1, dt + 1e-4) << "ball " << i << " leaves halfway through the 0.2 s recoil";
        if (i > 0) {
            EXPECT_GE(shots[i] - shots[i - 1], 0.2 - 1e-4) << "shot " << i;
        }
    }
    // Twelve steps of 0.02 s are 0.24 s. The last ball left about 0.1 s into its recoil, so the
    // remaining 0.1 s is well over by then.
    StepFrames(g.scene, 12);
    EXPECT_NEAR(g.cannon->GetTransform().LocalScale().x, 1.0f, 1e-6f) << "the recoil is over";
}

// Waits for the ball to become active, reads the aim in that same frame, and checks the velocity
// one step later. The loop gives up at two seconds of game time, so a gun that never fires fails
// the assertion instead of hanging the test.
TEST(MachineGunTest, AFiredBallFliesAlongTheBarrelAtTheFireForce) {
    GunScene g(10);
    Handle<Ball> ball(MakeGameBall(g.scene, kFeeder));
    StepFrames(g.scene, 1);
    while (!ball->GetGameObject().ActiveSelf() && g.scene.GetTime().GameTime() < 2.0) StepFrames(g.scene, 1);
    ASSERT_TRUE(ball->GetGameObject().ActiveSelf());
    // Taken before the next step, because the cannon may turn on afterwards while the ball keeps
    // the direction it was fired in.
    Vec3 aim = g.cannon->BarrelVector();
    EXPECT_NEAR(aim.Length(), 1.0f, 1e-4f);
    StepFrames(g.scene, 1);
    Vec2 v = ball->Rigidbody()->Velocity();
    EXPECT_NEAR(v.Length(), 10.0f, 0.5f) << "fireForce 10 on a ball of mass 1";
    EXPECT_GT(Vec2::Dot(v.Normalized(), aim.xy()), 0.99f);
}

// With two shots to a crossing, the 100 degrees between -50 and 50 are covered in steps of 50.
// Each shot is recognised by the queue getting shorter, and the gun's target and interval are read
// right after it.
TEST(MachineGunTest, TheSweepTurnsAtFiftyDegreesAndEveryTurnFiresTenPercentFaster) {
    // Two shots cross the sweep: from one side it goes 0, the other side, then back.
    GunScene g(2);
    StepFrames(g.scene, 1);
    // The sweep may begin on either side, so the test reads which one it was and derives the
    // expected angles from that instead of fixing a sign.
    const float start = g.gun->TargetAngle();
    ASSERT_NEAR(std::fabs(start), 50.0f, 1e-4f);
    const float side = start < 0 ? 1.0f : -1.0f;  // the sweep heads across from where it starts
    EXPECT_NEAR(g.gun->Direction(), side * 50.0f, 1e-4f);

    struct Shot {
        float target;
        float interval;
    };
    // For a start at -50, side is 1 and the targets run 0, 50, 0, -50, 0, 50. The interval is
    // multiplied by 0.9 with the first shot after each turn: 0.2, then 0.18, then 0.162.
    const std::vector<Shot> expected = {
        {0, 0.2f}, {50 * side, 0.2f}, {0, 0.18f}, {-50 * side, 0.18f}, {0, 0.162f}, {50 * side, 0.162f}};
    std::vector<Handle<Ball>> balls;
    for (size_t i = 0; i < expected.size(); ++i) balls.emplace_back(MakeGameBall(g.scene, kFeeder));
    StepFrames(g.scene, 1);
    size_t queued = g.gun->QueuedBalls();
    ASSERT_EQ(queued, expected.size());
    size_t fired = 0;
    // The frame limit only ends the loop if the gun stops firing. Six shots at these intervals
    // take little more than a second, far less than 400 steps of 0.02 s.
    for (int frame = 0; frame < 400 && fired < expected.size(); ++frame) {
        StepFrames(g.scene, 1);
        if (g.gun->QueuedBalls() == queued) continue;
        queued = g.gun->QueuedBalls();
        EXPECT_NEAR(g.gun->TargetAngle(), expected[fired].target, 1e-3f) << "shot " << fired;
        EXPECT_NEAR(g.gun->fireInterval, expected[fired].interval, 1e-5f) << "shot " << fired;
        ++fired;
    }
    EXPECT_EQ(fired, expected.size());
}

// ---------------------------------------------------------------------------------------------
// Slider and dial, dragged through the same input as digging

// A slider running down from (0, 8.5) to (0, 4.5) across a gravel band at 6-7, with a handle
// and a track line; it digs a hole of radius 0.5 wherever it goes.
std::string SliderJson() {
    // Head starts exactly at From, and the parts refer to each other by their path below the
    // level, so renaming an object here means changing its refs and the Find calls in the tests
    // too.
    return R"({"name": "Slider", "children": [
        {"name": "From", "position": [0, 8.5, 0]},
        {"name": "To", "position": [0, 4.5, 0]},
        {"name": "Track", "components": [{"type": "LineRenderer"}]},
        {"name": "Handle", "position": [0, 8.5, -0.34]},
        {"name": "Head", "position": [0, 8.5, 0], "components": [
          {"type": "Rigidbody2D", "bodyType": 1},
          {"type": "CircleCollider2D", "radius": 0.45, "isTrigger": true},
          {"type": "MovingThing", "MoveFrom": {"ref": "Slider/From"}, "MoveTo": {"ref": "Slider/To"},
           "DragHandle": {"ref": "Slider/Handle"}, "Line": {"ref": "Slider/Track"}, "cutGround": true, "cutRadius": 0.5}]}
      ]})";
}
const char* kGravel = R"({"name": "Gravel", "position": [0, 6.5, 0], "components": [{"type": "GravelZone"}]})";

// One drag checks several things at once: the head stays on its track, moves at its own speed and
// not the finger's, stops at the end, and cuts the ground where it passes while the finger cuts
// nothing.
TEST(SliderTest, DraggedBeyondItsEndItStopsThereCuttingBehindItThroughGravelAndTheDragDigsNothing) {
    LevelScene game(LevelSpec{"Slider", 10.0f, 3.0f, 4.0f, {kGravel, SliderJson()}});
    ASSERT_TRUE(game.Ready()) << game.error;
    GameObject* head = game.CurrentLevel().GetTransform().Find("Slider/Head") ? &game.CurrentLevel().GetTransform().Find("Slider/Head")->GetGameObject() : nullptr;
    ASSERT_NE(head, nullptr);
    auto* line = game.CurrentLevel().GetTransform().Find("Slider/Track")->GetGameObject().GetComponent<LineRenderer>();
    ASSERT_EQ(line->positions.size(), 2u);
    EXPECT_NEAR(line->positions[0].z, -0.34f, 1e-5f) << "the track is drawn in front of the sand";
    EXPECT_FALSE(game.IsSand({0, 8.5f})) << "it starts in a hole of its own";
    EXPECT_TRUE(game.IsSand({0, 6.5f}));

    // Grab it and pull far past its lower end, off to the side of the track.
    game.Down(0, {0, 8.5f});
    game.Frame();
    const Vec2 end{1.6f, 2.6f};
    for (int i = 1; i <= 10; ++i) {
        // Ten equal steps in a straight line. The fifth is at (0.8, 5.55), which is why the point
        // (0.8, 5.5) is probed further down.
        game.Move(0, Vec2::Lerp({0, 8.5f}, end, static_cast<float>(i) / 10.0f));
        game.Frame();
    }
    game.Up(0, end);
    // Five units a second: after 0.3 s of following it is 1.5 below where the drag began.
    const float y0 = head->GetTransform().Position().y;
    game.Run(0.3f);
    EXPECT_NEAR(y0 - head->GetTransform().Position().y, 1.5f, 0.2f);
    // The whole track is 4 units long, 0.8 s at five units a second, so this leaves ample time to
    // reach the end and to show that the head does not run past it.
    game.Run(1.5f);

    Vec3 p = head->GetTransform().Position();
    // The finger ended at x 1.6, but only the part of its movement along the vertical track
    // counts.
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.y, 4.5f, 1e-4f) << "stopped at MoveTo";
    auto* handle = game.CurrentLevel().GetTransform().Find("Slider/Handle");
    EXPECT_NEAR(handle->Position().y, 4.5f, 1e-4f) << "the handle shows where it was pulled to, on its track";
    for (float y : {8.0f, 7.3f, 6.5f, 5.5f, 4.6f}) EXPECT_FALSE(game.IsSand({0, y})) << "cut at y " << y;
    EXPECT_TRUE(game.IsSand({0.8f, 5.5f})) << "the finger's own path stays sand";
    // Just outside the 0.5 radius cut around x 0, and close to the finger's path, which crosses y
    // 7 at about x 0.41. It would be gone if the cut were wider or the finger dug.
    EXPECT_TRUE(game.IsSand({0.55f, 7.0f}));

    // A drag that begins on sand digs as ever.
    game.Down(0, {-1.4f, 9.5f});
    game.Frame();
    game.Move(0, {-1.4f, 8.2f});
    game.Frame();
    game.Up(0, {-1.4f, 8.2f});
    game.Frame();
    // This point lies between the two ends of the stroke, so it shows that the drag dug along its
    // way and that the earlier hold on the slider ended with the finger going up.
    EXPECT_FALSE(game.IsSand({-1.4f, 8.8f}));
}

TEST(SliderTest, ARecordingKeepsTheDragOfItsKnobAndItsReplayMovesTheSliderAlike) {
    // Plays the same level once, either with scripted touches or with those of a recording, and
    // returns where the head ended. Each call builds a game of its own, so nothing carries over
    // from the live run to the replay.
    auto play = [](const InputRecording* replay, InputRecording* record) {
        LevelScene game(LevelSpec{"Slider", 10.0f, 3.0f, 4.0f, {kGravel, SliderJson()}});
        // The result is dropped on purpose: asking for the recorder before the first touch is what
        // matters, so that the finger going down is part of the recording.
        if (record) game.GetScene().GetSystem<TouchRecorder>();
        if (replay) {
            // Frames are run until the next one is the event's own, and only then is the touch
            // handed in. An event of frame 5 is given once the count stands at 4, so it acts in
            // the same frame as it did live.
            for (const auto& e : replay->events) {
                while (game.GetScene().GetTime().FrameCount() + 1 < e.frame) game.Frame();
                game.Touch(e.kind, e.finger, e.at);
            }
        } else {
            game.Down(0, {0, 8.5f});
            game.Frame();
            for (int i = 1; i <= 10; ++i) {
                game.Move(0, {0.1f * static_cast<float>(i), 8.5f - 0.3f * static_cast<float>(i)});
                game.Frame();
            }
            game.Up(0, {1.0f, 5.5f});
        }
        // The finger ends 3 units down the track, which takes 0.6 s at five units a second, so a
        // second is enough for the head to come to rest in both runs.
        game.Run(1.0f);
        if (record) *record = game.GetScene().GetSystem<TouchRecorder>().recording;
        return game.CurrentLevel().GetTransform().Find("Slider/Head")->Position();
    };
    InputRecording recording;
    Vec3 live = play(nullptr, &recording);
    ASSERT_GE(recording.events.size(), 3u) << "the drag of the knob is recorded like a stroke on sand";
    EXPECT_EQ(recording.events.front().kind, InputEvent::Kind::FingerDown);
    EXPECT_NEAR(live.y, 5.5f, 1e-3f);
    Vec3 replayed = play(&recording, nullptr);
    EXPECT_NEAR(replayed.x, live.x, 1e-4f);
    EXPECT_NEAR(replayed.y, live.y, 1e-4f);
}

// A dial at (0, 7) whose knob sits one unit above it, turning between -30 and 30 degrees.
std::string DialJson() {
    // No limits are given here, so the -30 and 30 degrees the tests expect are the component's
    // defaults. The knob's position is relative to the dial and puts it at (0, 8), where the drags
    // begin.
    return R"({"name": "Dial", "position": [0, 7, 0], "components": [
          {"type": "RotatingThing", "DragHandle": {"ref": "Dial/Knob"}, "Line": {"ref": "Dial/Arc"}}],
        "children": [
          {"name": "Knob", "position": [0, 1, 0], "components": [{"type": "CircleCollider2D", "radius": 0.4, "isTrigger": true}]},
          {"name": "Arc", "components": [{"type": "LineRenderer", "dotted": true}]}
      ]})";
}

// Angles are measured from straight up and grow anticlockwise, so a finger to the right asks for a
// negative one. Limits are checked in every frame after the release, not just at the end, to catch
// an overshoot that swings back.
TEST(DialTest, DraggedByItsKnobItTurnsTowardsTheFingerNeverPastItsLimitsAndDigsNothing) {
    struct Case {
        Vec2 finger;
        float angle;
    };
    // Seen from the dial at (0, 7), the finger at (0.5, 8.5) is 0.5 right and 1.5 up, and atan(0.5
    // / 1.5) is 18.4349 degrees, clockwise and so negative. The finger at (-2, 7.3) would ask for
    // about 81 degrees and is held at 30.
    const Case cases[] = {
        {{2.0f, 7.0f}, -30.0f},                  // straight right: clamped at minAngle
        {{-2.0f, 7.3f}, 30.0f},                  // left: clamped at maxAngle
        {{0.5f, 8.5f}, -18.4349f},               // inside the range: pointing at the finger
        {{-1.9f, 3.2f}, 30.0f},                  // below and left, far past the end
    };
    for (const Case& c : cases) {
        LevelScene game(LevelSpec{"Dial", 10.0f, 3.0f, 4.0f, {DialJson()}});
        ASSERT_TRUE(game.Ready()) << game.error;
        auto* dial = game.CurrentLevel().GetGameObject().GetComponentInChildren<RotatingThing>();
        ASSERT_NE(dial, nullptr);
        auto* arc = game.CurrentLevel().GetTransform().Find("Dial/Arc")->GetGameObject().GetComponent<LineRenderer>();
        // The dots stand at -30, -25 and so on up to 25. A thirteenth would fall on 30 itself.
        ASSERT_EQ(arc->positions.size(), 12u) << "a dot every 5 degrees, the last one short of maxAngle";
        EXPECT_NEAR(arc->positions[0].x, std::sin(30.0f * kDeg2Rad), 1e-4f) << "the first dot at minAngle";
        EXPECT_NEAR(arc->positions[0].y, 7.0f + std::cos(30.0f * kDeg2Rad), 1e-4f);
        // Measured before the first touch but after the level has been set up, so whatever was cut
        // at the start does not count against the drag.
        const double sand = game.SandArea();

        game.Down(0, {0, 8});
        game.Frame();
        for (int i = 1; i <= 40; ++i) {
            game.Move(0, Vec2::Lerp({0, 8}, c.finger, static_cast<float>(i) / 40.0f));
            game.Frame();
        }
        game.Up(0, c.finger);
        for (int i = 0; i < 60; ++i) {
            game.Frame();
            EXPECT_GE(dial->Angle(), -30.0f - 1e-3f);
            EXPECT_LE(dial->Angle(), 30.0f + 1e-3f);
        }
        EXPECT_NEAR(dial->targetAngle, c.angle, 1e-3f) << c.finger.x << ", " << c.finger.y;
        EXPECT_NEAR(dial->Angle(), c.angle, 1e-3f);
        // The transform reports angles from 0 to 360, so -30 is expected as 330 and -18.4349 as
        // 341.5651, while 30 stays as it is.
        EXPECT_NEAR(dial->GetTransform().LocalEulerAngles().z, std::fmod(c.angle + 360.0f, 360.0f), 1e-2f);
        EXPECT_DOUBLE_EQ(game.SandArea(), sand) << "dragging the knob digs nothing";
    }
}

TEST(DialTest, ItTurnsAtThreeHundredDegreesASecond) {
    LevelScene game(LevelSpec{"Dial", 10.0f, 3.0f, 4.0f, {DialJson()}});
    auto* dial = game.CurrentLevel().GetGameObject().GetComponentInChildren<RotatingThing>();
    // Setting the target directly leaves the drag out, so only the turning speed is measured: 300
    // degrees a second for 0.05 s is 15 degrees, and a second such frame arrives at 30.
    dial->targetAngle = 30.0f;
    game.Frame(0.05f);
    EXPECT_NEAR(dial->Angle(), 15.0f, 1e-3f);
    game.Frame(0.05f);
    EXPECT_NEAR(dial->Angle(), 30.0f, 1e-3f);
}

// ---------------------------------------------------------------------------------------------
// Tap to remove

TEST(ObstacleClickRemoverTest, ATapRemovesTheObstacleAndLeavesTheSandWhileATapOnSandDigs) {
    // The box spans -0.5 to 0.5 across and 6.5 to 7.5 up, so the tap at (0.2, 7.1) lands inside
    // it.
    std::string rock = R"({"name": "Rock", "position": [0, 7, 0], "components": [
        {"type": "BoxCollider2D", "size": [1, 1]}, {"type": "ObstacleClickRemover"}]})";
    LevelScene game(LevelSpec{"Tap", 10.0f, 3.0f, 4.0f, {rock}});
    ASSERT_TRUE(game.Ready()) << game.error;
    // A handle turns false once its object is destroyed, which a plain pointer could not tell.
    Handle<GameObject> obstacle(&game.CurrentLevel().GetTransform().Find("Rock")->GetGameObject());
    const double sand = game.SandArea();

    game.Down(0, {0.2f, 7.1f});
    game.Frame();
    game.Up(0, {0.2f, 7.1f});
    game.Frame();
    game.Frame();
    EXPECT_FALSE(obstacle) << "tapped away";
    EXPECT_DOUBLE_EQ(game.SandArea(), sand) << "the tap went to the obstacle, not the sand";

    game.Down(0, {0.2f, 7.1f});
    game.Frame();
    game.Up(0, {0.2f, 7.1f});
    game.Frame();
    EXPECT_LT(game.SandArea(), sand) << "where it was, a tap digs now";
}

// ---------------------------------------------------------------------------------------------
// Parts that move by themselves

struct FakeScreens : ScreenState {
    bool open = false;
    bool IsScreenOpen() const override { return open; }
};

TEST(RotatorTest, ItTurnsClockwiseAndStandsStillBehindAScreenOnlyWhenAskedTo) {
    struct Case {
        bool stopWhenUiOpened;
        bool screenOpen;
        bool kinematicBody;
        float degreesInOneSecond;
    };
    // Only an open screen together with the flag stops the turning. Either one alone leaves the
    // full 45 degrees, clockwise and so negative, and a kinematic body changes nothing about that.
    const Case cases[] = {
        {true, false, false, -45.0f}, {true, true, false, 0.0f}, {false, true, false, -45.0f},
        {true, false, true, -45.0f},  {true, true, true, 0.0f},
    };
    for (const Case& c : cases) {
        Scene scene("Rotator", 1);
        FakeScreens screens;
        screens.open = c.screenOpen;
        scene.RegisterService<ScreenState>(screens);
        GameObject* mill = MakeBox(scene, {0, 0}, {2, 0.2f}, false, 10.0f, "Mill");
        if (c.kinematicBody) mill->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        auto* rotator = mill->AddComponent<Rotator>();
        rotator->Speed = 45.0f;
        rotator->StopWhenUiOpened = c.stopWhenUiOpened;
        // Fifty steps of 0.02 s make the one second the expected angles are given for. One step
        // turns 0.9 degrees, which the tolerance of one degree covers.
        StepFrames(scene, 50);
        // The mill starts at 10 degrees and ends near -35, reported as 325. DeltaAngle takes the
        // short way round and gives -45 where a plain subtraction would give 315.
        float turned = Mathf::DeltaAngle(10.0f, mill->GetTransform().EulerAngles().z);
        EXPECT_NEAR(turned, c.degreesInOneSecond, 1.0f)
            << "stop " << c.stopWhenUiOpened << " open " << c.screenOpen << " body " << c.kinematicBody;
    }
}

TEST(RotatorTest, AMillWithAKinematicBodySweepsABallAlongInsteadOfJumpingThroughIt) {
    Scene scene("Mill", 1);
    GameObject* mill = MakeBox(scene, {0, 0}, {3, 0.2f}, false, 0.0f, "Mill");
    mill->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    mill->AddComponent<Rotator>()->Speed = 180.0f;
    Ball* ball = MakeGameBall(scene, {1.2f, -0.26f});
    StepFrames(scene, 5);
    // Turning clockwise, the right arm comes down on the ball under it and knocks it down at
    // the arm's speed (3.8 units a second there), well beyond what gravity gave it.
    Vec2 v = ball->Rigidbody()->Velocity();
    EXPECT_LT(v.y, -2.5f);
}

TEST(MoverTest, ItMovesAlongItsOwnAxesOrTheWorldsAsSet) {
    struct Case {
        Mover::Space space;
        bool kinematicBody;
        Vec2 afterOneSecond;
    };
    const Case cases[] = {
        {Mover::Space::Self, false, {0, 2}},
        {Mover::Space::World, false, {2, 0}},
        {Mover::Space::Self, true, {0, 2}},
    };
    for (const Case& c : cases) {
        Scene scene("Mover", 1);
        // Turned by 90 degrees, the platform's own x axis points up in the world. The same speed
        // of (2, 0, 0) therefore leads to (0, 2) in its own space and to (2, 0) in the world's.
        GameObject* platform = MakeBox(scene, {0, 0}, {2, 0.2f}, false, 90.0f, "Platform");
        if (c.kinematicBody) platform->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        auto* mover = platform->AddComponent<Mover>();
        mover->MoveInSpace = c.space;
        mover->Speed = {2, 0, 0};
        for (int i = 0; i < 60; ++i) scene.Frame(1.0f / 60.0f);
        Vec3 p = platform->GetTransform().Position();
        // A body gets where it is driven at its next step, up to one step behind the frames.
        float tolerance = c.kinematicBody ? 0.07f : 1e-3f;
        EXPECT_NEAR(p.x, c.afterOneSecond.x, tolerance);
        EXPECT_NEAR(p.y, c.afterOneSecond.y, tolerance);
    }
}

TEST(RotatingSoundTest, ClicksInQuickSuccessionFallInPitchAndAPauseRestoresIt) {
    Scene scene("Clicks", 1);
    GameObject* wheel = scene.CreateObject("Wheel");
    auto* click = wheel->AddComponent<AudioSource>();
    click->SetClipName("click");
    auto* sound = wheel->AddComponent<RotatingSound>();
    sound->AngleToClick = 15.0f;
    sound->ClickSound = click;
    auto turnTo = [&](float degrees) {
        wheel->GetTransform().SetLocalEulerAngles({0, 0, degrees});
        scene.Frame(0.1f);
    };
    // Runs one frame at angle 0 first, so that the turns below are measured from there.
    scene.Frame(0.1f);
    struct Step {
        float angle;
        float pitch;  // after the frame; the pitch of the last click
    };
    // Distance counts from the last click, not from the last frame: 20 clicks although the frame
    // before stood at 10, and 70 does not because the last click was at 60.
    const Step steps[] = {
        {10, 1.0f},    // not far enough from 0: no click, the pitch untouched
        {20, 1.0f},    // first click, long after any other: full pitch
        {40, 0.95f},   // 0.1 s later: falls by 0.05
        {60, 0.9f},    //
        {70, 0.9f},    // only 10 degrees on: no click
        {-100, 0.85f}, // a turn the other way clicks as well
    };
    for (const Step& st : steps) {
        turnTo(st.angle);
        EXPECT_NEAR(click->Pitch(), st.pitch, 1e-5f) << "at " << st.angle;
    }
    for (int i = 0; i < 12; ++i) scene.Frame(0.1f);  // 1.2 s without a click
    // From the last click at -100 this is 40 degrees, well over the 15 needed, so it does click
    // and the pitch can show the effect of the pause.
    turnTo(-60);
    EXPECT_NEAR(click->Pitch(), 1.0f, 1e-5f) << "after a pause the next click is at full pitch again";
    EXPECT_TRUE(click->IsPlaying());
}

}  // namespace
}  // namespace df
