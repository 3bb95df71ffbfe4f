// Fans, speed strips, trampolines and destuck zones on small scenes of their own.
#include <gtest/gtest.h>

#include <cmath>

#include "DeviceTestUtil.h"
#include "devices/fields/BallDestuckZone.h"
#include "devices/fields/BallFan.h"
#include "devices/fields/SpeedUpBalls.h"
#include "devices/fields/Trampoline.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Template.h"
#include "shell/GameContent.h"

namespace df {
namespace {

using test::MakeBox;
using test::MakeGameBall;
using test::StepFrames;

/// A fan at `at` turned by `degrees`, its zone a capsule 2 wide and 6 long in front of it
/// (height 4.4, width 2).
BallFan* MakeFan(Scene& scene, Vec2 at, float degrees = 0.0f) {
    GameObject* g = scene.CreateObject("Fan");
    g->GetTransform().SetPosition({at.x, at.y, 0});
    g->GetTransform().SetLocalEulerAngles({0, 0, degrees});
    // The offset of 3 is half the length of 6, so the capsule starts at the fan itself and reaches
    // 6 along its local y axis.
    auto* capsule = g->AddComponent<CapsuleCollider2D>();
    capsule->SetSize({2, 6});
    capsule->SetOffset({0, 3});
    capsule->SetIsTrigger(true);
    GameObject* blades = scene.CreateObject("Blades", &g->GetTransform());
    auto* fan = g->AddComponent<BallFan>();
    // Fluctuation is off so that the force depends on position alone; the tests that need it turn
    // it on themselves. The capsule and blades must be in place before the pending starts run.
    fan->FluctuationAmount = 0.0f;
    fan->Mesh = blades;
    scene.RunPendingStarts();
    return fan;
}

// The reach is the capsule's length less 0.8 of its width, 6 - 1.6 = 4.4. Strength is the product
// of two linear falloffs: along it is 1 - 2.2 / 4.4 = 0.5 half way, across it is 1 - 0.5 * 1.8 / 2
// = 0.55 a quarter width aside, and both together give 0.275.
TEST(BallFanTest, ZoneComesFromTheCapsuleAndStrengthFallsOffAlongAndAcross) {
    Scene scene;
    BallFan* fan = MakeFan(scene, {0, 0});
    EXPECT_FLOAT_EQ(fan->Height(), 6.0f - 0.8f * 2.0f);
    EXPECT_FLOAT_EQ(fan->Width(), 2.0f);
    struct Case {
        Vec2 at;
        float strength;  // share of Power
        const char* what;
    };
    const Case cases[] = {
        {{0, 0.001f}, 1.0f, "on the axis at the fan: full strength"},
        {{0, 2.2f}, 0.5f, "half way along"},
        {{0, 4.4f}, 0.0f, "at the end of the reach"},
        {{0, 5.0f}, 0.0f, "beyond it"},
        {{0, -0.5f}, 1.0f, "behind the blades the along falloff is clamped at full"},
        {{0.5f, 0.0f}, 0.55f, "a quarter width aside"},
        {{1.0f / 1.8f * 2.0f, 0.0f}, 0.0f, "width / 1.8 to the side"},
        {{0.5f, 2.2f}, 0.275f, "aside and along multiply"},
    };
    for (const Case& c : cases) {
        // Only the length is compared here, because the direction has a rule of its own, checked
        // after the loop. The first case sits at 0.001 and not at 0, so that its offset from the
        // fan has a direction.
        Vec2 f = fan->ForceAt(c.at, 0.0);
        EXPECT_NEAR(f.Length(), c.strength * fan->Power, 0.01f * fan->Power) << c.what;
    }
    // The push leans outwards: x of the offset is cut to a fifth.
    Vec2 f = fan->ForceAt({0.5f, 0.5f}, 0.0);
    // An offset of (0.5, 0.5) pushes along (0.1, 0.5), so the sideways part is a fifth of the
    // forward part.
    EXPECT_NEAR(f.x / f.y, 0.1f / 0.5f, 1e-4f);
    // The fluctuation scales the force by 1 + 0.4 * sin(4 t). At t = pi / 8 the sine peaks, which
    // gives 1.4 times the power.
    fan->FluctuationAmount = 0.4f;
    double quarter = kPi / 8.0;  // sin(4 t) = 1
    EXPECT_NEAR(fan->ForceAt({0, 0.001f}, quarter).Length(), 1.4f * fan->Power, 0.5f);
}

TEST(BallFanTest, ATurnedFanBlowsAlongItsOwnAxisAndItsBladesTurnOnceASecond) {
    Scene scene;
    BallFan* fan = MakeFan(scene, {10, 0}, 90.0f);  // y axis now points to -x
    // The point lies 2 along the turned axis, so the strength is 1 - 2 / 4.4 = 0.55 of the power,
    // pointing to -x. A fan that ignored its rotation would push along y here.
    Vec2 f = fan->ForceAt({8, 0}, 0.0);
    EXPECT_LT(f.x, -0.49f * fan->Power);
    EXPECT_NEAR(f.y, 0.0f, 1e-3f);

    Transform& blades = fan->Mesh->GetTransform();
    for (int i = 0; i < 15; ++i) scene.Frame(1.0f / 60.0f);
    EXPECT_NEAR(blades.LocalEulerAngles().z, 90.0f, 0.5f) << "a quarter turn in a quarter second";
}

TEST(BallFanTest, BallsInTheZoneRiseAndLeaveTheZoneAndGoneBallsAreSkipped) {
    Scene scene;
    BallFan* fan = MakeFan(scene, {0, 0});
    fan->Power = 30.0f;  // a ball weighs 1 kg: three times gravity at the blades
    Ball* lifted = MakeGameBall(scene, {0, 0.5f}, "Lifted");
    Ball* doomed = MakeGameBall(scene, {0.3f, 1.0f}, "Doomed");
    MakeBox(scene, {30, 0}, {1, 1}, false);
    StepFrames(scene, 2);
    ASSERT_EQ(fan->BallsInZone().size(), 2u);
    GameObject::Destroy(&doomed->GetGameObject());
    // Push and gravity balance near y = 3, where 30 * (1 - y / 4.4) is about 9.8. The ball is
    // lifted towards that height and may swing past it, hence the wide bounds of 2 and 5.
    StepFrames(scene, 40);
    EXPECT_GT(lifted->GetTransform().Position().y, 2.0f) << "pushed up against gravity";
    EXPECT_LT(lifted->GetTransform().Position().y, 5.0f) << "the push dies out before the end of the capsule";
    // An empty zone also passes, as the lifted ball may be outside it at that moment. A leftover
    // entry for the destroyed ball would fail.
    for (const auto& h : fan->BallsInZone()) EXPECT_TRUE(h.Get() == lifted);
}

TEST(SpeedUpBallsTest, PushesBodiesAlongMinusItsYAxisAndIgnoresBodilessColliders) {
    struct Case {
        float degrees;
        Vec2 push;
    };
    // Turning the strip by 90 degrees points its y axis to -x, so the push goes to +x; -90 mirrors
    // that. Its long side of 4 then lies along the floor, where the ball rests.
    for (Case c : {Case{90, {1, 0}}, Case{-90, {-1, 0}}}) {
        Scene scene;
        MakeBox(scene, {0, -0.5f}, {20, 1}, false, 0, "Floor");
        GameObject* strip = MakeBox(scene, {0, 0.3f}, {0.6f, 4}, true, c.degrees, "Strip");
        strip->AddComponent<SpeedUpBalls>();
        Ball* ball = MakeGameBall(scene, {0, 0.15f});
        GameObject* post = MakeBox(scene, {0.5f, 3}, {0.1f, 0.1f}, false, 0, "Post");
        // The callback is called by hand with a collider that has no rigidbody, and it must return
        // without touching anything.
        strip->GetComponent<SpeedUpBalls>()->OnTriggerStay2D(*post->GetComponent<Collider2D>());  // no body: nothing
        StepFrames(scene, 10);
        Vec2 v = ball->Rigidbody()->Velocity();
        EXPECT_GT(Vec2::Dot(v, c.push), 2.0f) << "strip turned " << c.degrees;
        // The cross product of the unit velocity and the push is the sine of the angle between
        // them, so 0.1 allows about 6 degrees.
        EXPECT_LT(std::fabs(Vec2::Cross(v.Normalized(), c.push)), 0.1f);
    }
}

/// A trampoline pad facing along `degrees`, 2 wide.
Trampoline* MakePad(Scene& scene, Vec2 at, float degrees, bool center) {
    GameObject* g = MakeBox(scene, at, {2, 0.2f}, false, degrees, center ? "Centre" : "Side");
    auto* rb = g->AddComponent<Rigidbody2D>();
    // A kinematic body is not moved by the balls that hit it, so a pad's position changes only
    // through its own dip.
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    auto* t = g->AddComponent<Trampoline>();
    t->centerPart = center;
    return t;
}

// The incoming velocity is mirrored and then raised to at least 12. For (3, -4) the mirror image
// is (3, 4) with length 5, and scaling by 12 / 5 gives (7.2, 9.6). A velocity already pointing up
// the axis is first treated as coming down, and a zero one has no direction, so the axis itself is
// used.
TEST(TrampolineTest, BouncesAtLeastTwelveReflectedAboutItsAxis) {
    Scene scene;
    Trampoline* flat = MakePad(scene, {0, 0}, 0, true);
    Trampoline* tilted = MakePad(scene, {10, 0}, -45, true);  // axis up and to the right
    scene.RunPendingStarts();
    struct Case {
        Trampoline* pad;
        Vec2 in;
        Vec2 out;
        const char* what;
    };
    const Case cases[] = {
        {flat, {0, -3}, {0, 12}, "a slow ball leaves at 12"},
        {flat, {3, -4}, {7.2f, 9.6f}, "slow and slanted: its direction, raised to 12"},
        {flat, {5, -20}, {5, 20}, "a fast one keeps its speed"},
        {flat, {5, 20}, {5, 20}, "moving upwards into it counts as moving down"},
        {flat, {0, 0}, {0, 12}, "at rest on it: straight up its axis"},
        {tilted, {0, -20}, {20, 0}, "a tilted pad turns a fall sideways"},
        {tilted, {0, -1}, {12, 0}, "and still gives 12"},
    };
    for (const Case& c : cases) {
        Vec2 r = c.pad->BounceVelocity(c.in);
        EXPECT_NEAR(r.x, c.out.x, 1e-3f) << c.what;
        EXPECT_NEAR(r.y, c.out.y, 1e-3f) << c.what;
    }
}

TEST(TrampolineTest, ADroppedBallLeavesUpwardsAndTheCentreDipsThenSpringsBack) {
    Scene scene;
    Trampoline* centre = MakePad(scene, {0, 0}, 0, true);
    Trampoline* side = MakePad(scene, {4, 0}, 0, false);
    // Side parts pass their hits on to this target, and only the centre moves.
    side->vibrationTarget = centre;
    scene.RunPendingStarts();
    EXPECT_NEAR(centre->MaxBottomPosition().y, -0.2f, 1e-5f);
    EXPECT_NEAR(centre->MaxTopPosition().y, 0.15f, 1e-5f);

    // The ball drops at x = 4 onto the side pad, which spans 3 to 5. The centre ends at 1 and is
    // not touched, so its dip can only come from the hit passed on.
    Ball* ball = MakeGameBall(scene, {4, 1.0f});
    float best = 0;
    bool dipped = false;
    for (int i = 0; i < 30; ++i) {
        StepFrames(scene, 1);
        best = std::max(best, ball->Rigidbody()->Velocity().y);
        // The dip lasts only about 0.1 s, so it is looked for after every frame and not just at
        // the end.
        dipped = dipped || centre->DownTime() > 0.0f;
    }
    EXPECT_GE(best, 11.9f) << "the side pad bounced it";
    EXPECT_TRUE(dipped) << "and passed the hit to the centre";
    EXPECT_NEAR(side->GetTransform().Position().y, 0.0f, 1e-5f) << "side parts never move";

    // A hit during the spring back does not start a new dip.
    Scene quiet;
    Trampoline* pad = MakePad(quiet, {0, 0}, 0, true);
    quiet.RunPendingStarts();
    pad->TryVibrate();
    float lowest = 0;
    for (int i = 0; i < 10; ++i) {  // 0.2 s: down phase over, up phase running
        StepFrames(quiet, 1);
        lowest = std::min(lowest, pad->GetTransform().Position().y);
    }
    EXPECT_NEAR(lowest, -0.2f, 0.01f) << "2 units per second reach the bottom in 0.1 s";
    ASSERT_GT(pad->UpTime(), 0.0f);
    float up = pad->UpTime();
    // This second hit comes during the spring back and must leave both timers as they were.
    pad->TryVibrate();
    EXPECT_EQ(pad->UpTime(), up);
    EXPECT_LE(pad->DownTime(), 0.0f);
    StepFrames(quiet, 40);
    EXPECT_NEAR(pad->GetTransform().Position().y, 0.0f, 1e-3f) << "back at rest";
}

TEST(TrampolineTest, TheContactLeftOverFromAThrowDoesNotTurnTheBallAgain) {
    Scene scene;
    Trampoline* centre = MakePad(scene, {0, 0}, -30, true);
    Trampoline* side = MakePad(scene, {3, 0}, -30, false);
    side->vibrationTarget = centre;
    // The ball is placed far from both pads so that the simulation reports no contacts of its own;
    // each one is handed over below.
    Ball* ball = MakeGameBall(scene, {20, 5});
    scene.RunPendingStarts();
    Rigidbody2D* rb = ball->Rigidbody();
    Collision2D hit;
    hit.rigidbody = rb;
    // The relative velocity is the opposite of the ball's own, so a fall at 10 reads as (0, 10).
    // Mirrored about an axis 30 degrees right of vertical it becomes (8.66, 5), and raised to 12
    // it is about (10.4, 6).
    hit.relativeVelocity = {0, 10};  // the ball falls at 10 onto the pad
    centre->OnCollisionEnter2D(hit);
    Vec2 thrown = rb->Velocity();
    EXPECT_GT(thrown.x, 8.0f);
    StepFrames(scene, 1);
    // Read again after the step because gravity has changed the velocity since the throw, and the
    // comparison below is exact.
    thrown = rb->Velocity();
    hit.relativeVelocity = -thrown;  // still reported touching, now flying off
    centre->OnCollisionStay2D(hit);
    side->OnCollisionStay2D(hit);  // and grazing the next part of the same bed
    EXPECT_EQ(rb->Velocity(), thrown) << "reflected once, not once per report";
    // Two more frames separate the leftover contact from a new one. The ball then counts as
    // resting on the bed and is thrown along the axis at 12.
    StepFrames(scene, 2);
    hit.relativeVelocity = {0, 0};  // later it rests on the bed again: thrown again
    side->OnCollisionStay2D(hit);
    EXPECT_GE(rb->Velocity().Length(), 11.99f);
}

// The zone spans y from -1 to 1. The ball falls through it and the crate, which has no Ball
// component, enters beside it, so one run covers entering, staying and leaving.
TEST(BallDestuckZoneTest, ContinuousCollisionInsideOnlyAndForAnyBody) {
    Scene scene;
    MakeBox(scene, {0, 0}, {2, 2}, true, 0, "Zone")->AddComponent<BallDestuckZone>();
    Ball* ball = MakeGameBall(scene, {0, 1.4f});
    GameObject* crate = MakeBox(scene, {0.6f, 1.6f}, {0.3f, 0.3f}, false, 0, "Crate");
    crate->AddComponent<Rigidbody2D>();
    Rigidbody2D* rb = ball->Rigidbody();
    EXPECT_FALSE(rb->ContinuousCollision());
    bool wasOn = false, crateOn = false;
    for (int i = 0; i < 60; ++i) {
        StepFrames(scene, 1);
        float y = ball->GetTransform().Position().y;
        // The ball is checked only between -0.7 and 0.7, well inside the zone, so the frames on
        // which it crosses an edge do not matter.
        if (y < 0.7f && y > -0.7f) wasOn = wasOn || rb->ContinuousCollision();
        crateOn = crateOn || crate->GetComponent<Rigidbody2D>()->ContinuousCollision();
    }
    EXPECT_TRUE(wasOn);
    EXPECT_TRUE(crateOn);
    EXPECT_LT(ball->GetTransform().Position().y, -1.5f);
    EXPECT_FALSE(rb->ContinuousCollision()) << "switched back once it left";
}

}  // namespace
}  // namespace df

namespace df {
namespace {

TEST(TrampolineTest, TheShippedTemplateThrowsABallDroppedOnAnyPartOfItsBedAlongItsAxis) {
    // The game's content is registered first, so that the shipped template can be loaded by its
    // path.
    GameContent::Register();
    auto t = Resources::Load("Devices/Trampoline");
    ASSERT_TRUE(t);
    const Vec2 axis{std::sin(20.0f * kDeg2Rad), std::cos(20.0f * kDeg2Rad)};  // turned 20 degrees clockwise
    // Each drop gets a fresh scene, so a bed still moving from one throw cannot affect the next.
    // The three positions spread over the width of the bed.
    for (float x : {-0.8f, 0.0f, 0.8f}) {
        Scene scene;
        scene.Instantiate(*t, {0, 0, 0}, Quat::Euler(0, 0, -20));
        Ball* ball = MakeGameBall(scene, {x, 3});
        Vec2 best;
        // The loop ends early if the ball loses its body, which would leave no velocity to read.
        for (int i = 0; i < 60 && ball->Rigidbody(); ++i) {
            StepFrames(scene, 1);
            Vec2 v = ball->Rigidbody()->Velocity();
            // The whole vector is kept from the frame with the greatest upward speed, right after
            // the throw. Both its length and its direction are checked, and gravity would bend it
            // on later frames.
            if (v.y > best.y) best = v;
        }
        EXPECT_GE(best.Length(), 11.9f) << "dropped at " << x;
        // A fall straight down leaves mirrored about the axis: twice its tilt from the vertical.
        EXPECT_NEAR(best.x / best.Length(), std::sin(40.0f * kDeg2Rad), 0.05f) << "dropped at " << x;
        (void)axis;
    }
}

}  // namespace
}  // namespace df
