/*
 * Places boxes, balls and outlines at known spots and compares what the world's casts and overlap
 * queries report with distances worked out by hand. Most queries run without a single step, since
 * they read the placed colliders directly. The joint tests do step the scene, 50 steps to the
 * second, and check angles, limits and what happens once a joint is switched off or loses its
 * connected body.
 */
#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"
#include "platform/physics/FixedJoint2D.h"
#include "platform/physics/HingeJoint2D.h"

namespace df {
namespace {

using test::MakeBall;
using test::Steps;

GameObject* MakeBox(Scene& scene, const char* name, Vec2 pos, int layer, Vec2 size = {0.5f, 0.5f}) {
    GameObject* go = scene.CreateObject(name);
    go->SetLayer(layer);
    go->GetTransform().SetPosition({pos, 0});
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    return go;
}

TEST(PhysicsQueryTest, CircleSweepCollectsEveryColliderOnTheLayerAlongItsPath) {
    Scene scene;
    PhysicsWorld& world = scene.GetSystem<PhysicsWorld>();
    // Created out of order along the path, so the expected names also prove that hits come back
    // sorted by distance. Near's lower edge is at y=0.05, within the circle's 0.3 reach, while
    // OffPath's is at 1.75.
    MakeBox(scene, "Far", {6, 0}, 10);
    MakeBox(scene, "Near", {2, 0.3f}, 10);
    MakeBox(scene, "Mid", {4, -0.3f}, 10);
    MakeBox(scene, "OtherLayer", {3, 0}, 3);
    MakeBox(scene, "OffPath", {4, 2}, 10);
    MakeBox(scene, "Behind", {-2, 0}, 10);
    // A concave ground piece the sweep passes over; it is hit only where the circle reaches.
    test::MakeGround(scene, {{8, -3}, {9, -3}, {9, 0.1f}, {8.5f, -1}, {8, 0.1f}}, "Notch", 10);

    // The mask has one bit per layer, so 1u << 10 selects layer 10 alone. The circle's centre ends
    // at x=8.4, past the Notch piece's left edge at x=8.
    std::vector<RaycastHit2D> hits = world.CircleCastAll({0, 0}, 0.3f, {1, 0}, 8.4f, 1u << 10);
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.collider->GetGameObject().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Near", "Mid", "Far", "Notch"}));
    ASSERT_EQ(hits.size(), 4u);
    // Distance is how far the centre travels before the circle touches: 2 - 0.25 - 0.3 = 1.45. The
    // circle really meets Near's corner, slightly above its centre line, which adds about 0.004
    // and tilts the normal a little, hence the tolerances.
    EXPECT_NEAR(hits[0].distance, 2.0f - 0.25f - 0.3f, 0.02f);
    EXPECT_NEAR(hits[0].fraction, hits[0].distance / 8.4f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 0.02f);
    EXPECT_NEAR(hits[0].point.x, 1.75f, 0.02f);

    // Zero length: an overlap test at the origin.
    hits = world.CircleCastAll({2, 0}, 0.3f, {1, 0}, 0.0f, 1u << 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider->GetGameObject().Name(), "Near");
    EXPECT_EQ(world.OverlapCircleAll({3, 0}, 0.3f, 1u << 3).size(), 1u);
    // The circle spans x from 2.7 to 3.3, between Near's right face at 2.25 and Mid's left face at
    // 3.75.
    EXPECT_EQ(world.OverlapCircleAll({3, 0}, 0.3f, 1u << 10).size(), 0u);
    // Inside a solid ground outline, far from any of its edges.
    EXPECT_EQ(world.OverlapCircleAll({8.5f, -2.5f}, 0.1f, 1u << 10).size(), 1u);
    EXPECT_NE(world.OverlapPoint({8.5f, -2.5f}), nullptr);
    EXPECT_EQ(world.OverlapPoint({8.5f, -0.5f}), nullptr);  // in the notch
}

TEST(PhysicsQueryTest, RaycastFindsFirstAndAllHits) {
    Scene scene;
    PhysicsWorld& world = scene.GetSystem<PhysicsWorld>();
    MakeBox(scene, "A", {2, 0}, 0);
    MakeBox(scene, "B", {4, 0}, 0);
    RaycastHit2D hit = world.Raycast({0, 0}, {1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "A");
    // A's left face is at 2 - 0.25 = 1.75, which is also why the ray of length 1 below falls
    // short.
    EXPECT_NEAR(hit.distance, 1.75f, 0.01f);
    EXPECT_EQ(world.RaycastAll({0, 0}, {1, 0}, 10.0f).size(), 2u);
    EXPECT_FALSE(world.Raycast({0, 0}, {1, 0}, 1.0f));
    EXPECT_FALSE(world.Raycast({0, 0}, {0, 0}, 1.0f));  // no direction: no hit, no failure
    // Both boxes are on layer 0, and the mask lets through layer 5 alone.
    EXPECT_FALSE(world.Raycast({0, 0}, {1, 0}, 10.0f, 1u << 5));
}

// Builds an arm whose origin lies at one end: 2 long and shifted by 1, it spans x=0 to 2 from the
// pivot. Its weight therefore turns it about a hinge at the origin.
GameObject* MakeWheel(Scene& scene, bool mirrored) {
    GameObject* wheel = scene.CreateObject("Wheel");
    wheel->GetTransform().SetPosition({0, 3, 0});
    if (mirrored) wheel->GetTransform().SetLocalScale({-1, 1, 1});
    wheel->AddComponent<Rigidbody2D>();
    auto* box = wheel->AddComponent<BoxCollider2D>();
    box->SetSize({2.0f, 0.2f});
    box->SetOffset({1.0f, 0.0f});  // an arm sticking out to the right (left when mirrored)
    return wheel;
}

TEST(PhysicsQueryTest, NothingToFallOntoLooksUnderTheBodyWhereverItsSidewaysMotionTakesIt) {
    struct Case {
        const char* name;
        float vx;     // the ball's sideways speed
        Vec2 box;     // a box's centre; NaN: none
        bool trigger;
        bool expected;
    };
    // NaN marks a row without a box; it never equals itself, so the loop tests it with isnan.
    const float none = std::nanf("");
    // Triggers and boxes level with the ball count as something to fall onto. Drift counts by
    // direction, not by a computed landing point: falling 40 m takes under 3 s, in which 0.5 m/s
    // covers about 1.4 m, yet a box at x=30 on that side still counts.
    const Case cases[] = {
        {"empty world", 0.0f, {none, none}, false, true},
        {"a box far below", 0.0f, {0, -40}, false, false},
        {"a trigger far below", 0.0f, {0.1f, -40}, true, false},
        {"a box wholly above", 0.0f, {0, 3}, false, true},
        {"a box level with the ball", 0.0f, {0, 0.1f}, false, false},
        {"a box far below, off to one side of a ball falling straight", 0.0f, {5, -40}, false, true},
        {"a box far below on the side the ball drifts to", 0.5f, {30, -40}, false, false},
        {"a box far below on the side the ball drifts from", -0.5f, {30, -40}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        PhysicsWorld& world = scene.GetSystem<PhysicsWorld>();
        GameObject* ball = MakeBall(scene, {0, 0}, 0.3f);
        ball->GetComponent<Rigidbody2D>()->SetVelocity({c.vx, -1});
        // A child collider of the ball belongs to it and is never in the way.
        GameObject* tail = scene.CreateObject("Tail", &ball->GetTransform());
        // Straight below the ball, so counting it would turn every expected true into false.
        tail->GetTransform().SetLocalPosition({0, -2, 0});
        tail->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
        if (!std::isnan(c.box.x)) MakeBox(scene, "Box", c.box, 0)->GetComponent<BoxCollider2D>()->SetIsTrigger(c.trigger);
        EXPECT_EQ(world.NothingToFallOnto(*ball->GetComponent<Rigidbody2D>()), c.expected);
    }
    Scene scene;
    PhysicsWorld& world = scene.GetSystem<PhysicsWorld>();
    GameObject* ball = MakeBall(scene, {0, 0});
    ball->GetComponent<Rigidbody2D>()->SetSimulated(false);
    EXPECT_FALSE(world.NothingToFallOnto(*ball->GetComponent<Rigidbody2D>())) << "a body that takes part in nothing";
}

// No connected body is set, so the hinge holds the wheel to a fixed point of the world. Fifty
// steps of 0.02 s at 90 degrees per second give the expected 90 degrees.
TEST(PhysicsJointTest, HingeMotorTurnsAtItsSpeed) {
    Scene scene;
    GameObject* wheel = MakeWheel(scene, false);
    // Keeps the arm's off-centre weight from working against the motor.
    wheel->GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    auto* hinge = wheel->AddComponent<HingeJoint2D>();
    hinge->SetUseMotor(true);
    hinge->SetMotorSpeed(90.0f);
    hinge->SetMaxMotorTorque(1000.0f);
    Steps(scene, 50);
    EXPECT_NEAR(hinge->JointAngle(), 90.0f, 3.0f);
    EXPECT_NEAR(hinge->JointSpeed(), 90.0f, 1.0f);
    EXPECT_NEAR(wheel->GetTransform().Position().y, 3.0f, 1e-3f);  // pinned at its origin
    // Switched off, it lets go: the wheel falls once gravity is back.
    wheel->GetComponent<Rigidbody2D>()->SetGravityScale(1.0f);
    hinge->SetEnabled(false);
    Steps(scene, 25);
    EXPECT_LT(wheel->GetTransform().Position().y, 2.5f);
}

TEST(PhysicsJointTest, HingeLimitsHoldAlsoWhenMirrored) {
    for (bool mirrored : {false, true}) {
        Scene scene;
        GameObject* wheel = MakeWheel(scene, mirrored);
        auto* hinge = wheel->AddComponent<HingeJoint2D>();
        hinge->SetUseLimits(true);
        hinge->SetLimits(-30.0f, 20.0f);
        // Gravity pulls the arm down: clockwise when it points right, the other way mirrored.
        Steps(scene, 150);
        // The body's rotation is measured in the world, the joint angle in the object's own sense.
        // Mirroring flips the first and leaves the second, so the lower limit of -30 shows as +30
        // in the world.
        float worldAngle = wheel->GetComponent<Rigidbody2D>()->Rotation();
        EXPECT_NEAR(hinge->JointAngle(), -30.0f, 1.5f) << "mirrored " << mirrored;
        EXPECT_NEAR(worldAngle, mirrored ? 30.0f : -30.0f, 1.5f) << "mirrored " << mirrored;
        // A motor pushing the other way stops at the upper limit.
        hinge->SetUseMotor(true);
        // From -30 to 20 is 50 degrees, under half a second at this speed; the rest of the 100
        // steps presses against the limit.
        hinge->SetMotorSpeed(120.0f);
        hinge->SetMaxMotorTorque(500.0f);
        Steps(scene, 100);
        EXPECT_NEAR(hinge->JointAngle(), 20.0f, 1.5f) << "mirrored " << mirrored;
    }
}

TEST(PhysicsJointTest, FixedJointCarriesTheConnectedBody) {
    Scene scene;
    GameObject* base = scene.CreateObject("Base");
    auto* baseRb = base->AddComponent<Rigidbody2D>();
    // A kinematic body is moved neither by gravity nor by the load, so the base keeps exactly the
    // velocity given below.
    baseRb->SetBodyType(RigidbodyType2D::Kinematic);
    base->AddComponent<BoxCollider2D>();
    GameObject* load = MakeBall(scene, {1, 0}, 0.2f);
    auto* weld = load->AddComponent<FixedJoint2D>();
    weld->SetConnectedBody(baseRb);
    baseRb->SetVelocity({1, 0});
    Steps(scene, 50);
    // One second at 1 m/s carries the load from x=1 to 2, and the unchanged height shows the weld
    // bearing its weight.
    EXPECT_NEAR(load->GetTransform().Position().x, 2.0f, 0.02f);
    EXPECT_NEAR(load->GetTransform().Position().y, 0.0f, 0.02f);
    // The connected body goes away: the joint goes with it, safely.
    GameObject::DestroyImmediate(base);
    Steps(scene, 10);
    EXPECT_FALSE(weld->IsBuilt());
    // Free again, the ball drops about 0.2 m in ten steps.
    EXPECT_LT(load->GetTransform().Position().y, -0.1f);
}

}  // namespace
}  // namespace df
