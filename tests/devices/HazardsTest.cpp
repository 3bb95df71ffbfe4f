// Teleports, spikes, torque triggers and wobbling objects on small scenes of their own.
#include <gtest/gtest.h>

#include <cmath>

#include "DeviceTestUtil.h"
#include "devices/fields/ApplyTorqueOnHit.h"
#include "devices/fields/ShakeOnHit.h"
#include "devices/fields/Spikes.h"
#include "devices/fields/Teleport.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Template.h"
#include "shell/GameContent.h"

namespace df {
namespace {

using test::MakeBox;
using test::MakeGameBall;
using test::StepFrames;

// The entrance is a trigger box 1.2 wide around the origin and the exit a bare object at (10, 5),
// so a ball's position alone tells which end it is at.
struct TeleportScene {
    Scene scene;
    Teleport* teleport = nullptr;
    AudioSource* sound = nullptr;
    GameObject* exit = nullptr;

    TeleportScene() {
        GameObject* entry = MakeBox(scene, {0, 0}, {1.2f, 1.2f}, true, 0, "Entry");
        exit = scene.CreateObject("Exit");
        exit->GetTransform().SetPosition({10, 5, 0});
        sound = entry->AddComponent<AudioSource>();
        sound->SetClipName("teleport");
        teleport = entry->AddComponent<Teleport>();
        teleport->OtherEnd = exit;
        teleport->SuckInSound = sound;
    }
    // Counts root objects only, by exact name. A copy keeps the name of its ball, so during one
    // transfer "Ball" counts 2, and 0 means that both are gone.
    int Objects(const char* name) {
        int n = 0;
        for (GameObject* g : scene.RootObjects()) n += g->Name() == name ? 1 : 0;
        return n;
    }
};

TEST(TeleportTest, TheBallIsAtTheExitAtOnceGrowingWhileItsCopyShrinksIntoTheEntrance) {
    TeleportScene t;
    Handle<Ball> ball(MakeGameBall(t.scene, {0, 1.0f}));
    int frames = 0;
    while (t.teleport->TransfersRunning() == 0 && frames++ < 60) StepFrames(t.scene, 1);
    ASSERT_EQ(t.teleport->TransfersRunning(), 1);
    EXPECT_NEAR(ball->GetTransform().Position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(ball->GetTransform().Position().y, 5.0f, 1e-4f);
    EXPECT_TRUE(t.sound->IsPlaying());
    EXPECT_GE(t.sound->Pitch(), 0.9f);
    EXPECT_LE(t.sound->Pitch(), 1.1f);
    ASSERT_EQ(t.Objects("Ball"), 2) << "the ball and its copy";
    GameObject* clone = nullptr;
    for (GameObject* g : t.scene.RootObjects())
        if (g->Name() == "Ball" && g != &ball->GetGameObject()) clone = g;
    ASSERT_NE(clone, nullptr);
    // The copy is destroyed when the transfer ends. The raw pointer would dangle then, while the
    // handle turns false.
    Handle<GameObject> copy(clone);
    EXPECT_FALSE(clone->GetComponent<Ball>()->Enabled()) << "the copy is no ball any more";
    EXPECT_TRUE(t.teleport->IsTeleporting(*clone));
    EXPECT_LT(ball->Rigidbody()->GravityScale(), 0.01f) << "floating while it grows";

    // Entering again during the transfer does nothing; the copy is ignored as well.
    t.teleport->OnTriggerEnter2D(*ball->GetGameObject().GetComponent<Collider2D>());
    t.teleport->OnTriggerEnter2D(*clone->GetComponent<Collider2D>());
    EXPECT_EQ(t.teleport->TransfersRunning(), 1);

    // The ball's full scale is 0.3, so these start values only ask that the ball has some size and
    // the copy less than 1 on the first pass. From the second pass on, each frame is compared with
    // the one before.
    float lastBall = 0.0f, lastCopy = 1.0f;
    for (int i = 0; i < 10; ++i) {
        StepFrames(t.scene, 1);
        ASSERT_TRUE(copy);
        float b = ball->GetTransform().LocalScale().x, c = copy->GetTransform().LocalScale().x;
        EXPECT_GT(b, lastBall);
        EXPECT_LT(c, lastCopy);
        lastBall = b;
        lastCopy = c;
    }
    EXPECT_LT(Vec2::Distance(copy->GetTransform().Position().xy(), {0, 0}), 1.0f) << "drawn into the entrance";
    // Ten frames ran in the loop, so this makes 26, or 0.52 s, just past the end of the transfer.
    StepFrames(t.scene, 16);  // 0.5 s in all at 0.02 s a frame
    EXPECT_FALSE(copy);
    EXPECT_EQ(t.teleport->TransfersRunning(), 0);
    EXPECT_FLOAT_EQ(ball->GetTransform().LocalScale().x, 0.3f);
    EXPECT_EQ(ball->Rigidbody()->GravityScale(), 1.0f);
    EXPECT_EQ(ball->Rigidbody()->LinearDrag(), 1.0f);
}

TEST(TeleportTest, TransfersRunSideBySideAndATrailPausesAcrossTheJump) {
    TeleportScene t;
    // Both balls start at the same height and within the box's half width of 0.6, so the second
    // enters while the first one's transfer of half a second is still running.
    Handle<Ball> plain(MakeGameBall(t.scene, {-0.3f, 0.9f}));
    Handle<Ball> trailed(MakeGameBall(t.scene, {0.3f, 0.9f}, "Trailed"));
    // The trail sits on a child of the ball, so the teleport has to look for it below the ball and
    // not just on it.
    GameObject* trailObject = t.scene.CreateObject("Trail", &trailed->GetTransform());
    Handle<TrailRenderer> trail(trailObject->AddComponent<TrailRenderer>());
    int frames = 0;
    while (t.teleport->TransfersRunning() < 2 && frames++ < 60) StepFrames(t.scene, 1);
    ASSERT_EQ(t.teleport->TransfersRunning(), 2);
    EXPECT_FALSE(trail->emitting);
    // Switching emission off is not enough: points laid down before the jump would still be joined
    // to the exit, so they are cleared too.
    EXPECT_EQ(trail->PositionCount(), 0) << "no streak across the level";
    StepFrames(t.scene, 30);
    EXPECT_EQ(t.teleport->TransfersRunning(), 0);
    EXPECT_TRUE(trail->emitting);
    EXPECT_GT(plain->GetTransform().Position().x, 9.0f);
    EXPECT_GT(trailed->GetTransform().Position().x, 9.0f);

    // A ball gone in the middle of its transfer takes its copy with it.
    TeleportScene u;
    // The frame counter carries on from the first loop, which used at most 60, so at least 60 of
    // the 120 are left for this ball.
    Handle<Ball> lost(MakeGameBall(u.scene, {0, 0.9f}));
    while (u.teleport->TransfersRunning() == 0 && frames++ < 120) StepFrames(u.scene, 1);
    GameObject::Destroy(&lost->GetGameObject());
    StepFrames(u.scene, 2);
    EXPECT_EQ(u.teleport->TransfersRunning(), 0);
    // The copy bears the same name, so zero covers the ball and its copy.
    EXPECT_EQ(u.Objects("Ball"), 0);
}

TEST(SpikesTest, RingForAnythingButBurstOnlyBalls) {
    Scene scene;
    GameObject* spikes = MakeBox(scene, {0, 0}, {3, 0.5f}, true, 0, "Spikes");
    auto* sound = spikes->AddComponent<AudioSource>();
    sound->SetClipName("spikes");
    auto* spikesComponent = spikes->AddComponent<Spikes>();
    spikesComponent->DestroyedSound = sound;
    GameObject* shards = scene.CreateObject("Shards");
    auto* burst = shards->AddComponent<ParticleSystem>();
    // With no start of its own and no steady emission, the particles counted later come from the
    // burst the spikes set off.
    burst->playOnAwake = false;
    burst->emissionRate = 0;
    spikesComponent->BurstEffect = burst;
    GameObject* crate = MakeBox(scene, {-1, 0.8f}, {0.3f, 0.3f}, false, 0, "Crate");
    crate->AddComponent<Rigidbody2D>();
    Handle<GameObject> crateHandle(crate);
    int frames = 0;
    while (!sound->IsPlaying() && frames++ < 40) StepFrames(scene, 1);
    EXPECT_TRUE(sound->IsPlaying()) << "a crate rings the spikes";
    StepFrames(scene, 20);
    EXPECT_TRUE(crateHandle) << "but it is no ball";
    EXPECT_EQ(burst->ParticleCount(), 0);
    // y 0.3 is close to the spikes' upper edge at 0.25; a solid box would have held the crate's
    // centre at 0.25 + 0.15 = 0.4.
    EXPECT_LT(crate->GetTransform().Position().y, 0.3f) << "it fell through them";
    // Silenced so that the check at the end hears the ball and not the crate.
    sound->Stop();

    // Two units from the crate. The frame counter is shared, so about 40 of the 80 frames remain
    // for the ball.
    Handle<Ball> ball(MakeGameBall(scene, {1, 0.8f}));
    while (ball && frames++ < 80) StepFrames(scene, 1);
    EXPECT_FALSE(ball) << "burst";
    EXPECT_GT(burst->ParticleCount(), 0) << "shards where it burst";
    EXPECT_NEAR(shards->GetTransform().Position().x, 1.0f, 0.3f);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_GE(sound->Pitch(), 0.9f);
    EXPECT_LE(sound->Pitch(), 1.1f);
}

TEST(ApplyTorqueOnHitTest, TheFirstBallStartsTheHingeMotorOnceMirroredWithItsGroup) {
    for (float mirror : {1.0f, -1.0f}) {
        Scene scene;
        GameObject* gate = MakeBox(scene, {5, 0}, {2, 0.2f}, false, 0, "Gate");
        auto* body = gate->AddComponent<Rigidbody2D>();
        // Without gravity the gate stays level until the motor turns it, so the joint angle
        // measured below is the motor's doing alone.
        body->SetGravityScale(0.0f);
        auto* hinge = gate->AddComponent<HingeJoint2D>();
        hinge->SetAnchor({-1, 0});
        GameObject* group = scene.CreateObject("Group");
        group->GetTransform().SetLocalScale({mirror, 1, 1});
        GameObject* trigger = MakeBox(scene, {0, 0}, {1, 1}, true, 0, "Trigger");
        trigger->GetTransform().SetParent(&group->GetTransform());
        auto* torque = trigger->AddComponent<ApplyTorqueOnHit>();
        torque->Target = body;
        torque->Torque = 4.0f;
        Handle<GameObject> armed(trigger);
        MakeGameBall(scene, {-0.2f, 0.8f});
        MakeGameBall(scene, {0.2f, 0.8f}, "Second");
        StepFrames(scene, 30);
        EXPECT_FALSE(armed) << "fired once and gone";
        EXPECT_TRUE(hinge->UseMotor());
        // The speed is the torque times 23 with the sign of the group's x scale: 4 * 23 = 92, or
        // -92 in the mirrored group.
        EXPECT_FLOAT_EQ(hinge->MotorSpeed(), 4.0f * 23.0f * mirror);
        EXPECT_FLOAT_EQ(hinge->MaxMotorTorque(), 10000.0f);
        EXPECT_GT(hinge->JointAngle() * mirror, 10.0f) << "counter-clockwise, or clockwise from a mirrored group";
    }
}

TEST(ApplyTorqueOnHitTest, AMirroredGateDeviceSwingsAsTheMirrorImageOfTheShippedOne) {
    // The whole device mirrored, hinge included, swings the other way in the world.
    GameContent::Register();
    auto device = Resources::Load("Devices/Torque Gate");
    ASSERT_TRUE(device);
    for (float mirror : {1.0f, -1.0f}) {
        Scene scene;
        GameObject* root = scene.Instantiate(*device, {0, 0, 0}, Quat::Identity());
        root->GetTransform().SetLocalScale({mirror, 1, 1});
        Transform* look = root->GetTransform().Find("Gate/Look");
        ASSERT_NE(look, nullptr);
        EXPECT_NEAR(look->Position().x, 1.2f * mirror, 0.05f) << "closed: lying on its stop";
        // x 0 lies on the mirror axis, so the same drop hits the sensor in both runs.
        MakeGameBall(scene, {0, 3.2f});  // falls through the sensor, 2.5 above the hinge
        StepFrames(scene, 60);
        EXPECT_GT(look->Position().y, 0.8f) << "swung up and open, mirrored " << mirror;
        EXPECT_LT(std::fabs(look->Position().x), 0.5f);
    }
}

TEST(ShakeOnHitTest, LandingsTiltItInProportionCappedAndTheWobbleDiesOut) {
    Scene scene;
    GameObject* shelf = MakeBox(scene, {0, 0}, {3, 0.3f}, false, 0, "Shelf");
    auto* shake = shelf->AddComponent<ShakeOnHit>();
    // Hit is called by hand below, before any frame has run, so pending starts are run here first.
    scene.RunPendingStarts();
    struct Case {
        Vec2 incoming;
        float angle;
        const char* what;
    };
    // One component takes the hits in this order with no frame between them, so the tilt adds up
    // and does not decay: 0, then 20 / 10 = 2, then 2 + 30 / 10 = 5, then 5 + 20 = 25, cut to 10.
    // Reordering the rows changes the expected angles.
    const Case cases[] = {
        {{0, 4}, 0.0f, "leaving upwards is no landing"},
        {{3, -20}, 2.0f, "a tenth of the downward speed"},
        {{0, -30}, 5.0f, "adds up"},
        {{0, -200}, 10.0f, "capped at 10"},
    };
    for (const Case& c : cases) {
        shake->Hit(c.incoming);
        EXPECT_FLOAT_EQ(shake->Angle(), c.angle) << c.what;
        if (c.angle > 0) {
            // A landing also sets the speed back towards level, at -5 times the new tilt: -10, -25
            // and -50.
            EXPECT_FLOAT_EQ(shake->AngularSpeed(), -5.0f * c.angle) << c.what;
        }
    }
    for (int i = 0; i < 6; ++i) scene.Frame(1.0f / 60.0f);
    EXPECT_LT(shelf->GetTransform().LocalPosition().y, 0.0f) << "dipped";
    for (int i = 0; i < 600; ++i) scene.Frame(1.0f / 60.0f);
    EXPECT_NEAR(shake->Angle(), 0.0f, 0.01f);
    EXPECT_NEAR(shelf->GetTransform().LocalPosition().y, 0.0f, 1e-4f);

    // A ball dropped on it sets it wobbling through the contact.
    Scene drop;
    GameObject* plank = MakeBox(drop, {0, 0}, {3, 0.3f}, false, 0, "Plank");
    auto* wobble = plank->AddComponent<ShakeOnHit>();
    MakeGameBall(drop, {0, 2});
    // The plank swings back after the landing, so the largest tilt is kept. By the tenth rule, 0.4
    // is a landing at 4 units a second.
    float most = 0;
    for (int i = 0; i < 50; ++i) {
        StepFrames(drop, 1);
        most = std::max(most, wobble->Angle());
    }
    EXPECT_GT(most, 0.4f);
}

}  // namespace
}  // namespace df
