// Doors, buttons, scales, chains, flippers and the small contact components on scenes of their own.
#include <gtest/gtest.h>

#include <cmath>

#include "DeviceTestUtil.h"
#include "balls/BallsCounter.h"
#include "devices/mechanisms/CatapultJointFixer.h"
#include "devices/mechanisms/Chain.h"
#include "devices/mechanisms/CollisionEventsListener.h"
#include "devices/mechanisms/CollisionSoundPlayer.h"
#include "devices/mechanisms/Door.h"
#include "devices/mechanisms/Flipper.h"
#include "devices/mechanisms/PressButton.h"
#include "devices/mechanisms/RigidbodyActivator.h"
#include "devices/mechanisms/ScalesButton.h"
#include "ground/PlankDestroyer.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/FixedJoint2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace df {
namespace {

using test::MakeBox;
using test::MakeGameBall;
using test::StepFrames;

AudioSource* MakeSound(GameObject& on, const char* clip) {
    auto* s = on.AddComponent<AudioSource>();
    s->SetClipName(clip);
    return s;
}

/// Counts how often something was set off.
class CountingTarget : public Activatable {
public:
    void Activate() override { ++activations; }
    int activations = 0;
};

// The root is scaled by half, while WingX reads local positions. The offsets checked, 2 closed and
// 5 open, are therefore in the door's own units and half as far in the world.
struct DoorScene {
    Scene scene;
    GameObject* root = nullptr;
    Door* door = nullptr;
    AudioSource* sound = nullptr;

    explicit DoorScene(bool withRight = true) {
        root = scene.CreateObject("Door");
        root->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
        for (const char* wing : {"Left", "Right"}) {
            if (!withRight && std::string(wing) == "Right") continue;
            GameObject* w = scene.CreateObject(wing, &root->GetTransform());
            w->GetTransform().SetLocalPosition({wing[0] == 'L' ? -2.0f : 2.0f, 0, 0});
        }
        sound = MakeSound(*root, "whoosh");
        // Nothing hands the wings to the door: it finds them itself among the root's children,
        // which are in place by now.
        door = root->AddComponent<Door>();
        door->OpenSound = sound;
    }
    // Takes the wing for granted, so ask only for one that was built.
    float WingX(const char* name) { return root->GetTransform().Find(name)->LocalPosition().x; }
};

TEST(DoorTest, OpenedWingsGlideApartNoFasterThanFourAndStayOpenWhenOpenedAgain) {
    DoorScene d;
    StepFrames(d.scene, 30);
    EXPECT_FLOAT_EQ(d.WingX("Left"), -2.0f) << "a closed door holds its wings together";
    EXPECT_FLOAT_EQ(d.WingX("Right"), 2.0f);

    d.door->Activate();
    EXPECT_TRUE(d.door->Open);
    EXPECT_TRUE(d.sound->IsPlaying());
    float last = d.WingX("Right");
    // A wing may move 4 * 0.02 = 0.08 in a step. After the 20 frames below it is at most 1.6
    // further out, at 3.6 of 5, so the second Activate comes while the wings are still gliding.
    const float dt = d.scene.GetTime().FixedDeltaTime();
    for (int i = 0; i < 20; ++i) {
        StepFrames(d.scene, 1);
        float x = d.WingX("Right");
        EXPECT_GE(x, last);
        EXPECT_LE(x - last, Door::MaxSpeed * dt + 1e-4f) << "frame " << i;
        EXPECT_NEAR(d.WingX("Left"), -x, 1e-4f) << "the wings move as mirror images";
        last = x;
    }
    float midway = d.sound->Time();
    EXPECT_GT(midway, 0.0f);

    d.door->Activate();
    EXPECT_TRUE(d.door->Open) << "opening an open door keeps it open";
    EXPECT_TRUE(d.sound->IsPlaying());
    EXPECT_LT(d.sound->Time(), midway) << "and plays its sound again from the start";
    // Three seconds, ample for the 3 units each wing has to travel.
    StepFrames(d.scene, 150);
    EXPECT_NEAR(d.WingX("Left"), -5.0f, 0.01f);
    EXPECT_NEAR(d.WingX("Right"), 5.0f, 0.01f);
}

TEST(DoorTest, ADoorMissingAWingStillOpensTheOther) {
    DoorScene d(false);
    d.door->Activate();
    StepFrames(d.scene, 150);
    EXPECT_NEAR(d.WingX("Left"), -5.0f, 0.01f);
}

TEST(PressButtonTest, TheFirstBallPressesItOnceSinkingItAlongItsOwnAxis) {
    struct Case {
        float degrees;
        bool withTarget;
    };
    // The tilted button shows that it sinks along its own axis and not straight down; the last one
    // has no target and must still press, click and sink.
    for (Case c : {Case{0, true}, Case{30, true}, Case{0, false}}) {
        Scene scene;
        GameObject* button = MakeBox(scene, {0, 0}, {1.0f, 0.3f}, false, c.degrees, "Button");
        AudioSource* sound = MakeSound(*button, "click");
        auto* press = button->AddComponent<PressButton>();
        press->PushSound = sound;
        GameObject* targetObject = scene.CreateObject("Target");
        auto* target = targetObject->AddComponent<CountingTarget>();
        if (c.withTarget) press->Target = target;
        // Pressing removes the component but leaves the button object, so the handle watches the
        // component and the button can still be measured afterwards.
        Handle<PressButton> pressHandle(press);
        Vec3 before = button->GetTransform().Position();
        Vec3 down = -button->GetTransform().Up();

        // A crate is no ball: it lands on the button and nothing happens.
        GameObject* crate = MakeBox(scene, {0.3f, 0.5f}, {0.25f, 0.25f}, false, 0, "Crate");
        crate->AddComponent<Rigidbody2D>();
        StepFrames(scene, 40);
        ASSERT_TRUE(pressHandle) << c.degrees;
        EXPECT_FALSE(sound->IsPlaying());
        GameObject::Destroy(crate);

        MakeGameBall(scene, {-0.2f, 0.6f});
        MakeGameBall(scene, {0.2f, 0.6f}, "Second");
        int frames = 0;
        while (pressHandle && frames++ < 40) StepFrames(scene, 1);
        EXPECT_FALSE(pressHandle) << "it works once";
        EXPECT_TRUE(sound->IsPlaying());
        StepFrames(scene, 30);
        EXPECT_EQ(target->activations, c.withTarget ? 1 : 0);
        Vec3 moved = button->GetTransform().Position() - before;
        // The dot product alone would let sideways drift pass. With the length equal to the same
        // depth, the whole movement must lie along the down axis, also at 30 degrees.
        EXPECT_NEAR(Vec3::Dot(moved, down), PressButton::PressDepth, 1e-4f) << c.degrees;
        EXPECT_NEAR(moved.Length(), PressButton::PressDepth, 1e-4f);
    }
}

struct ScalesScene {
    Scene scene;
    ScalesButton* scales = nullptr;
    BallsCounter* basket = nullptr;
    GameObject* belt = nullptr;
    GameObject* gear = nullptr;
    GameObject* floor = nullptr;
    CountingTarget* target = nullptr;
    std::vector<Ball*> balls;

    ScalesScene() {
        GameObject* root = scene.CreateObject("Scales");
        root->GetTransform().SetPosition({0, 5, 0});
        GameObject* basketObject = MakeBox(scene, {0, 5}, {2, 1}, true, 0, "Basket");
        // The basket is placed in the world first and keeps that place when parented, so its local
        // y starts at 0 and Sink can read the depth straight from it.
        basketObject->GetTransform().SetParent(&root->GetTransform());
        basket = basketObject->AddComponent<BallsCounter>();
        floor = MakeBox(scene, {0, 4.4f}, {2, 0.2f}, false, 0, "Floor");
        // A child of the basket while shut, so the floor sinks along with it.
        floor->GetTransform().SetParent(&basketObject->GetTransform());
        belt = scene.CreateObject("Belt", &root->GetTransform());
        gear = scene.CreateObject("Gear", &root->GetTransform());
        target = scene.CreateObject("Gate")->AddComponent<CountingTarget>();
        scales = root->AddComponent<ScalesButton>();
        scales->Basket = basket;
        scales->Belt = belt;
        scales->Gear = gear;
        scales->Doors = {Handle<GameObject>(floor)};
        scales->Target = target;
        // Balls far off, fed to the basket by hand so the count is exact.
        for (int i = 0; i < 12; ++i) {
            Ball* b = MakeGameBall(scene, {50.0f + static_cast<float>(i), 0});
            // Kinematic, so they stay put at x 50 and beyond and do not reach the basket through
            // physics.
            b->Rigidbody()->SetBodyType(RigidbodyType2D::Kinematic);
            balls.push_back(b);
        }
    }
    // Enters the first n of the 12 balls, so n must not be above 12. A second call would enter the
    // same balls again.
    void Put(int n) {
        for (int i = 0; i < n; ++i) basket->OnTriggerEnter2D(*balls[static_cast<size_t>(i)]->GetGameObject().GetComponent<Collider2D>());
    }
    // Sends an exit for all 12 balls, also for those that were never put in.
    void TakeAll() {
        for (Ball* b : balls) basket->OnTriggerExit2D(*b->GetGameObject().GetComponent<Collider2D>());
    }
    float Sink() { return -basket->GetTransform().LocalPosition().y; }
};

TEST(ScalesButtonTest, EightOfTenSinkTheBasketButStayShut) {
    ScalesScene s;
    s.scales->BallsToOpen = 10;
    s.Put(8);
    StepFrames(s.scene, 100);
    EXPECT_FALSE(s.scales->Opened());
    EXPECT_NEAR(s.scales->SmoothedBallsInBasket(), 8.0f, 0.01f);
    // 8 of 10 is 0.8 of the full 1.5, so 1.2. The belt's z scale is then 100 * 1.2 + 300 = 420.
    EXPECT_NEAR(s.Sink(), 1.5f * 0.8f, 0.01f) << "1.5 units when full";
    EXPECT_NEAR(s.belt->GetTransform().LocalScale().z, 100 * 1.2f + 300, 1.0f);
    EXPECT_FLOAT_EQ(s.belt->GetTransform().LocalScale().x, 100.0f);
    // 4 degrees a ball: at 8 that is 32 - 90 = -58. The live smoothed count goes in, so its small
    // remaining lag does not count as an error, and the rotations are compared by the angle
    // between them because different Euler angles can stand for the same one.
    Quat expected = Quat::Euler(4 * s.scales->SmoothedBallsInBasket() - 90, 90, -90);
    EXPECT_LT(Quat::Angle(s.gear->GetTransform().LocalRotation(), expected), 0.1f);
    EXPECT_EQ(s.target->activations, 0);
    EXPECT_EQ(s.floor->GetComponent<Rigidbody2D>(), nullptr);
}

TEST(ScalesButtonTest, OpenAtOneShortOfBallsToOpenAndHoldFullWhateverTheBasketHolds) {
    ScalesScene s;
    s.scales->BallsToOpen = 10;
    s.Put(10);
    // -1 stands for not open yet. Stepping one frame at a time catches the smoothed count in the
    // frame of opening; a longer run would only show the value it settles on.
    float smoothedAtOpen = -1;
    for (int i = 0; i < 100 && smoothedAtOpen < 0; ++i) {
        StepFrames(s.scene, 1);
        if (s.scales->Opened()) smoothedAtOpen = s.scales->SmoothedBallsInBasket();
    }
    ASSERT_GE(smoothedAtOpen, 0);
    EXPECT_GE(smoothedAtOpen, 9.0f);
    EXPECT_LT(smoothedAtOpen, 9.5f) << "as soon as the smoothed count reaches nine, before the basket settles";
    EXPECT_EQ(s.target->activations, 1);

    // The basket's floor drops away as a breakable plank, no longer moving with the basket.
    EXPECT_EQ(s.floor->GetTransform().Parent(), &s.scales->GetTransform());
    auto* body = s.floor->GetComponent<Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Mass(), ScalesButton::DoorMass);
    EXPECT_NE(s.floor->GetComponent<PlankDestroyer>(), nullptr);
    Vec3 floorAt = s.floor->GetTransform().Position();
    EXPECT_NEAR(floorAt.x, 0.0f, 1e-4f) << "keeping its place in the world";

    // The basket is emptied after opening, so the 10 read below can only come from holding the
    // count.
    s.TakeAll();
    StepFrames(s.scene, 100);
    EXPECT_NEAR(s.scales->SmoothedBallsInBasket(), 10.0f, 0.01f) << "held at BallsToOpen once open";
    EXPECT_NEAR(s.Sink(), 1.5f, 0.01f);
    EXPECT_EQ(s.target->activations, 1) << "it opens once";
    EXPECT_LT(s.floor->GetTransform().Position().y, floorAt.y - 1.0f) << "the floor fell";
}

TEST(ScalesButtonTest, MoreBallsThanNeededCountAsBallsToOpenAndGoneBallsDoNotWeigh) {
    ScalesScene s;
    s.scales->BallsToOpen = 4;
    s.Put(2);
    // The test sends no exit for the destroyed ball, so the count has to leave it out by itself: 2
    // put in, 1 counted.
    GameObject::Destroy(&s.balls[0]->GetGameObject());
    StepFrames(s.scene, 100);
    EXPECT_NEAR(s.scales->SmoothedBallsInBasket(), 1.0f, 0.01f) << "a burst ball weighs nothing";
    EXPECT_FALSE(s.scales->Opened());

    ScalesScene t;
    t.scales->BallsToOpen = 4;
    // Both are optional, and the opening must go through without them.
    t.scales->Target = {};
    t.scales->Doors.clear();
    t.Put(12);
    StepFrames(t.scene, 3);
    // 12 balls are in the basket but the count is capped at 4; otherwise it could overshoot on the
    // way and sink too deep.
    EXPECT_LE(t.scales->SmoothedBallsInBasket(), 4.0f);
    StepFrames(t.scene, 100);
    EXPECT_TRUE(t.scales->Opened()) << "scales without target or doors still open";
    EXPECT_NEAR(t.Sink(), 1.5f, 0.01f) << "never sinking past full";
}

/// Three links in a row, welded one to the next; the first one is welded to the world.
struct ChainScene {
    Scene scene;
    Chain* chain = nullptr;
    AudioSource* sound = nullptr;
    std::vector<GameObject*> links;
    std::vector<FixedJoint2D*> welds;

    ChainScene() {
        GameObject* root = scene.CreateObject("Chain");
        sound = MakeSound(*root, "plank_crack");
        // Centres at x 0, 0.5 and 1. Each weld sits at its link's left end, 0.25 back, which is
        // the right end of the link before: for link 1 that is 0.5 - 0.25 = 0.25.
        for (int i = 0; i < 3; ++i) {
            GameObject* link = MakeBox(scene, {0.5f * static_cast<float>(i), 0}, {0.5f, 0.1f}, false, 0, "Link");
            link->GetTransform().SetParent(&root->GetTransform());
            auto* body = link->AddComponent<Rigidbody2D>();
            // Kinematic, so a link stays at the angle a test gives it and neither gravity nor the
            // welds move it.
            body->SetBodyType(RigidbodyType2D::Kinematic);
            auto* weld = link->AddComponent<FixedJoint2D>();
            if (i > 0) weld->SetConnectedBody(links.back()->GetComponent<Rigidbody2D>());
            weld->SetAnchor({-0.25f, 0});
            welds.push_back(weld);
            links.push_back(link);
        }
        chain = root->AddComponent<Chain>();
        chain->BreakSound = sound;
    }
    // The links are siblings, so turning one leaves the others as they were. It does change the
    // angle at two joints, its own and that of the next link.
    void Bend(int link, float degrees) {
        links[static_cast<size_t>(link)]->GetTransform().SetEulerAngles({0, 0, degrees});
    }
};

TEST(ChainTest, DormantUntilItsFirstFrameThenLive) {
    ChainScene c;
    // The links are out of the simulation as soon as the chain is added, before a frame has run.
    for (GameObject* link : c.links) EXPECT_FALSE(link->GetComponent<Rigidbody2D>()->Simulated());
    c.Bend(2, -90);  // already strained before it comes alive: the first frame checks nothing
    StepFrames(c.scene, 1);
    EXPECT_TRUE(c.chain->Activated());
    for (GameObject* link : c.links) EXPECT_TRUE(link->GetComponent<Rigidbody2D>()->Simulated());
    EXPECT_FALSE(c.chain->Broken());
}

TEST(ChainTest, OnlyAPositiveBendPastBreakAngleSnapsIt) {
    struct Case {
        float connectedMinusOwn;
        bool breaks;
    };
    // The angle is that of the connected link minus the link's own, wrapped to half a turn either
    // way: 200 becomes -160 and holds, -200 becomes 160 and snaps. 24 and 26 lie on either side of
    // the break angle.
    for (Case k : {Case{26, true}, Case{24, false}, Case{-26, false}, Case{-90, false}, Case{200, false}, Case{-200, true}}) {
        ChainScene c;
        // This frame wakes the chain; strain is checked from the next one on.
        StepFrames(c.scene, 1);
        c.Bend(2, -k.connectedMinusOwn);  // the last link bent against the one it hangs on
        StepFrames(c.scene, 2);
        EXPECT_EQ(c.chain->Broken(), k.breaks) << k.connectedMinusOwn;
        EXPECT_EQ(c.sound->IsPlaying(), k.breaks) << k.connectedMinusOwn;
    }
}

TEST(ChainTest, ASnapReweldsTheOtherJointsAndEveryLinkShrinksAwayAfterATenthOfASecond) {
    ChainScene c;
    StepFrames(c.scene, 1);
    // The connected link is at 0, so this gives 0 - (-30) = 30, past the break angle at the last
    // joint.
    c.Bend(2, -30);
    StepFrames(c.scene, 2);
    ASSERT_TRUE(c.chain->Broken());
    // Taken while the links exist, since the raw pointers in the scene dangle once the links are
    // gone.
    std::vector<Handle<GameObject>> links(c.links.begin(), c.links.end());
    EXPECT_TRUE(c.welds[0]->Enabled()) << "the weld to the world holds";
    EXPECT_EQ(c.links[0]->GetComponents<FixedJoint2D>().size(), 1u);
    EXPECT_FALSE(c.welds[1]->Enabled());
    EXPECT_FALSE(c.welds[2]->Enabled());
    // The old weld stays on the link, switched off, and the new one comes second with the same
    // body and anchor.
    auto fresh = c.links[1]->GetComponents<FixedJoint2D>();
    ASSERT_EQ(fresh.size(), 2u) << "the unbroken joint is replaced by a new weld";
    EXPECT_TRUE(fresh[1]->Enabled());
    EXPECT_EQ(fresh[1]->ConnectedBody().Get(), c.links[0]->GetComponent<Rigidbody2D>());
    EXPECT_EQ(fresh[1]->Anchor(), c.welds[1]->Anchor());
    EXPECT_EQ(c.links[2]->GetComponents<FixedJoint2D>().size(), 1u) << "the snapped joint stays off";
    EXPECT_FLOAT_EQ(c.links[0]->GetComponent<Rigidbody2D>()->LinearDrag(), 1.0f);
    EXPECT_FLOAT_EQ(c.links[1]->GetComponent<Rigidbody2D>()->LinearDrag(), 1.0f);
    for (GameObject* link : c.links) {
        auto* plank = link->GetComponent<PlankDestroyer>();
        ASSERT_NE(plank, nullptr);
        EXPECT_EQ(plank->BreakSound.Get(), c.sound);
        EXPECT_FALSE(plank->AnimationPlaying());
    }

    c.Bend(1, -60);  // no more checks once snapped
    StepFrames(c.scene, 5);  // 0.1 s
    for (GameObject* link : c.links) EXPECT_TRUE(link->GetComponent<PlankDestroyer>()->AnimationPlaying());
    StepFrames(c.scene, 25);
    EXPECT_LT(c.links[0]->GetTransform().LocalScale().x, 0.9f) << "shrinking";
    StepFrames(c.scene, 50);
    for (auto& h : links) EXPECT_FALSE(h) << "gone";
}

struct FlipperScene {
    Scene scene;
    GameObject* paddle = nullptr;
    Flipper* flipper = nullptr;
    CollisionEventsListener* listener = nullptr;

    explicit FlipperScene(float mirror = 1.0f) {
        GameObject* root = scene.CreateObject("Flipper Root");
        root->GetTransform().SetLocalScale({mirror, 1, 1});
        paddle = scene.CreateObject("Paddle", &root->GetTransform());
        // The box reaches from x 0 to 2, so the paddle turns about its end and not its middle.
        auto* box = paddle->AddComponent<BoxCollider2D>();
        box->SetSize({2.0f, 0.2f});
        box->SetOffset({1.0f, 0});
        paddle->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        listener = paddle->AddComponent<CollisionEventsListener>();
        flipper = paddle->AddComponent<Flipper>();
        flipper->eventsListener = listener;
    }
    float Angle() { return paddle->GetComponent<Rigidbody2D>()->Rotation(); }
    /// A contact reported by the listener, as the physics would.
    void Hit(Ball& ball) {
        // Only the body and its collider are filled in. Going through the listener's event takes
        // the same way into the flipper as a real contact, without needing the ball to be near.
        Collision2D contact;
        contact.rigidbody = ball.Rigidbody();
        contact.collider = ball.GetGameObject().GetComponent<Collider2D>();
        listener->OnEnter.Invoke(contact);
    }
};

TEST(FlipperTest, ALandingBallKicksItTenDegreesAStepForAQuarterSecondThenItReturns) {
    for (float mirror : {1.0f, -1.0f}) {
        FlipperScene f(mirror);
        StepFrames(f.scene, 5);
        EXPECT_NEAR(f.Angle(), 0.0f, 1e-3f);
        MakeGameBall(f.scene, {1.5f * mirror, 1.0f});
        int frames = 0;
        while (!f.flipper->Kicking() && frames++ < 60) StepFrames(f.scene, 1);
        ASSERT_TRUE(f.flipper->Kicking()) << mirror;
        // One reading a step, with the mirror sign taken out. Entries 0 to 2 climb 10, 20, 30, the
        // paddle then holds at 30 up to entry 12, and 13 to 15 come back 20, 10, 0. The fall
        // starts after 13 steps, 0.26 s, the first step count to reach 0.25 s.
        std::vector<float> angles;
        for (int i = 0; i < 16; ++i) {
            StepFrames(f.scene, 1);
            angles.push_back(f.Angle() * mirror);
        }
        EXPECT_NEAR(angles[0], 10.0f, 0.05f) << "mirrored flippers kick the other way";
        EXPECT_NEAR(angles[1], 20.0f, 0.05f);
        EXPECT_NEAR(angles[2], 30.0f, 0.05f);
        EXPECT_NEAR(angles[12], 30.0f, 0.05f) << "held up for 0.25 s";
        EXPECT_NEAR(angles[13], 20.0f, 0.05f) << "then back at the same pace";
        EXPECT_NEAR(angles[15], 0.0f, 0.05f);
    }
}

TEST(FlipperTest, AHitMidKickLeavesNoFasterThanFifteenAndNoKickStartsBeforeTheReturnEnds) {
    struct Case {
        float speed;
        bool midKick;
        float expected;
    };
    // Only a ball that hits during a kick and is faster than 15 is slowed: 20 becomes 15, 14
    // stays, and 20 stays when the paddle was at rest.
    for (Case c : {Case{20, true, 15}, Case{14, true, 14}, Case{20, false, 20}}) {
        FlipperScene f;
        // Far from the paddle and weightless, so its velocity changes only through the calls made
        // here.
        Ball* ball = MakeGameBall(f.scene, {30, 0});
        ball->Rigidbody()->SetGravityScale(0);
        StepFrames(f.scene, 1);
        if (c.midKick) {
            f.Hit(*ball);
            StepFrames(f.scene, 2);
        }
        ball->Rigidbody()->SetVelocity({0, c.speed});
        f.Hit(*ball);
        EXPECT_NEAR(ball->Rigidbody()->Velocity().Length(), c.expected, 1e-3f) << c.speed << " " << c.midKick;
    }

    FlipperScene f;
    Ball* ball = MakeGameBall(f.scene, {30, 0});
    ball->Rigidbody()->SetGravityScale(0);
    StepFrames(f.scene, 1);
    f.Hit(*ball);
    // The kick holds for about 13 steps and the return is over by about the 16th, so step 14 falls
    // between the two.
    StepFrames(f.scene, 14);  // kicked and on its way back
    EXPECT_FALSE(f.flipper->Kicking());
    f.Hit(*ball);
    StepFrames(f.scene, 1);
    EXPECT_FALSE(f.flipper->Kicking()) << "still returning";
    StepFrames(f.scene, 13);
    f.Hit(*ball);
    StepFrames(f.scene, 1);
    EXPECT_TRUE(f.flipper->Kicking()) << "back at rest, it kicks again";
}

TEST(CollisionSoundPlayerTest, TheHitSpeedPicksTheSoundAndAPlayingOneIsLeftAlone) {
    Scene scene;
    GameObject* rock = MakeBox(scene, {0, 0}, {1, 1}, false, 0, "Rock");
    auto* player = rock->AddComponent<CollisionSoundPlayer>();
    AudioSource* low = MakeSound(*rock, "ball_hit_0");
    AudioSource* high = MakeSound(*rock, "ball_hit_2");
    player->CollisionLow = low;
    player->CollisionHigh = high;
    struct Case {
        float speed;
        AudioSource* sound;
    };
    // Below 3 is low, from 5 up is high, and 3 up to 5 belongs to the middle sound, which this
    // test leaves unset: nullptr, and no sound at all.
    for (Case c : {Case{2.9f, low}, Case{3.0f, nullptr}, Case{4.9f, nullptr}, Case{5.0f, high}, Case{12, high}}) {
        // Both are stopped first, as a sound left over from the last case would be taken for this
        // one's.
        low->Stop();
        high->Stop();
        Collision2D hit;
        hit.relativeVelocity = {0, -c.speed};
        player->OnCollisionEnter2D(hit);
        EXPECT_EQ(player->SoundFor(c.speed), c.sound) << c.speed;
        EXPECT_EQ(low->IsPlaying(), c.sound == low) << c.speed << ": the middle sound was left empty";
        EXPECT_EQ(high->IsPlaying(), c.sound == high) << c.speed;
        if (c.sound) {
            EXPECT_GE(c.sound->Pitch(), 0.9f);
            EXPECT_LE(c.sound->Pitch(), 1.1f);
        }
    }
    high->Play();
    // Moves the sound off its start so that a restart would show in Time.
    scene.Frame(0.05f);
    float t = high->Time();
    Collision2D hard;
    hard.relativeVelocity = {8, 0};
    player->OnCollisionEnter2D(hard);
    EXPECT_FLOAT_EQ(high->Time(), t) << "a sound still playing is not restarted";
}

TEST(RigidbodyActivatorTest, HeldStillUntilTheFirstTouchThenFallsFreely) {
    Scene scene;
    GameObject* crate = scene.CreateObject("Crate");
    crate->GetTransform().SetPosition({0, 0, 0});
    auto* body = crate->AddComponent<Rigidbody2D>();
    // This speed must be lost when the activator holds the body, or the crate would drift off and
    // the x check below would fail.
    body->SetVelocity({3, 3});
    crate->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    Handle<RigidbodyActivator> activator(crate->AddComponent<RigidbodyActivator>());
    EXPECT_TRUE(body->IsKinematic());
    StepFrames(scene, 30);
    EXPECT_NEAR(body->Position().y, 0.0f, 1e-4f) << "gravity does not move it";
    EXPECT_NEAR(body->Position().x, 0.0f, 1e-4f);

    MakeGameBall(scene, {0.2f, 1.0f});
    int frames = 0;
    while (activator && frames++ < 60) StepFrames(scene, 1);
    EXPECT_FALSE(activator) << "woken by the ball and removed";
    EXPECT_TRUE(body->IsDynamic());
    StepFrames(scene, 20);
    EXPECT_LT(body->Position().y, -0.5f);
}

TEST(CatapultJointFixerTest, AMirroredCatapultSwingsWithinItsMirroredLimits) {
    // The arm, hinged at the origin, is kicked upwards on its free end; its limits stop it at 40 degrees.
    for (float mirror : {1.0f, -1.0f}) {
        Scene scene;
        // Without gravity the arm moves only by the two kicks.
        scene.GetSystem<PhysicsWorld>().SetGravity({0, 0});
        GameObject* root = scene.CreateObject("Catapult");
        root->GetTransform().SetLocalScale({mirror, 1, 1});
        GameObject* arm = scene.CreateObject("Arm", &root->GetTransform());
        auto* box = arm->AddComponent<BoxCollider2D>();
        box->SetSize({2.0f, 0.2f});
        box->SetOffset({1.0f, 0});
        auto* body = arm->AddComponent<Rigidbody2D>();
        auto* hinge = arm->AddComponent<HingeJoint2D>();
        hinge->SetLimits(-5, 40);
        hinge->SetUseLimits(true);
        arm->AddComponent<CatapultJointFixer>();
        // One step for the fixer to adapt the limits before the kick. In the mirrored run -5 to 40
        // has to act as -40 to 5.
        StepFrames(scene, 1);
        // 600 degrees a second over 0.6 s would be 360 degrees, so ending near 40 shows that the
        // limit stopped the arm.
        body->SetAngularVelocity(600.0f * mirror);
        StepFrames(scene, 30);
        float up = body->Rotation() * mirror;
        EXPECT_GT(up, 30.0f) << mirror;
        EXPECT_LT(up, 42.0f) << mirror;
        body->SetAngularVelocity(-600.0f * mirror);
        StepFrames(scene, 30);
        // The bounds of 42 and -7 leave the limits of 40 and -5 two degrees to give.
        float down = body->Rotation() * mirror;
        EXPECT_LT(down, 0.0f) << mirror;
        EXPECT_GT(down, -7.0f) << mirror;
    }
}

}  // namespace
}  // namespace df
