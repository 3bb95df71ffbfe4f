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
    MakeBox(scene, "Far", {6, 0}, 10);
    MakeBox(scene, "Near", {2, 0.3f}, 10);
    MakeBox(scene, "Mid", {4, -0.3f}, 10);
    MakeBox(scene, "OtherLayer", {3, 0}, 3);
    MakeBox(scene, "OffPath", {4, 2}, 10);
    MakeBox(scene, "Behind", {-2, 0}, 10);
    // A concave ground piece the sweep passes over; it is hit only where the circle reaches.
    test::MakeGround(scene, {{8, -3}, {9, -3}, {9, 0.1f}, {8.5f, -1}, {8, 0.1f}}, "Notch", 10);

    std::vector<RaycastHit2D> hits = world.CircleCastAll({0, 0}, 0.3f, {1, 0}, 8.4f, 1u << 10);
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.collider->GetGameObject().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Near", "Mid", "Far", "Notch"}));
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_NEAR(hits[0].distance, 2.0f - 0.25f - 0.3f, 0.02f);
    EXPECT_NEAR(hits[0].fraction, hits[0].distance / 8.4f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 0.02f);
    EXPECT_NEAR(hits[0].point.x, 1.75f, 0.02f);

    // Zero length: an overlap test at the origin.
    hits = world.CircleCastAll({2, 0}, 0.3f, {1, 0}, 0.0f, 1u << 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider->GetGameObject().Name(), "Near");
    EXPECT_EQ(world.OverlapCircleAll({3, 0}, 0.3f, 1u << 3).size(), 1u);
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
    EXPECT_NEAR(hit.distance, 1.75f, 0.01f);
    EXPECT_EQ(world.RaycastAll({0, 0}, {1, 0}, 10.0f).size(), 2u);
    EXPECT_FALSE(world.Raycast({0, 0}, {1, 0}, 1.0f));
    EXPECT_FALSE(world.Raycast({0, 0}, {0, 0}, 1.0f));  // no direction: no hit, no failure
    EXPECT_FALSE(world.Raycast({0, 0}, {1, 0}, 10.0f, 1u << 5));
}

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

TEST(PhysicsJointTest, HingeMotorTurnsAtItsSpeed) {
    Scene scene;
    GameObject* wheel = MakeWheel(scene, false);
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
        float worldAngle = wheel->GetComponent<Rigidbody2D>()->Rotation();
        EXPECT_NEAR(hinge->JointAngle(), -30.0f, 1.5f) << "mirrored " << mirrored;
        EXPECT_NEAR(worldAngle, mirrored ? 30.0f : -30.0f, 1.5f) << "mirrored " << mirrored;
        // A motor pushing the other way stops at the upper limit.
        hinge->SetUseMotor(true);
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
    baseRb->SetBodyType(RigidbodyType2D::Kinematic);
    base->AddComponent<BoxCollider2D>();
    GameObject* load = MakeBall(scene, {1, 0}, 0.2f);
    auto* weld = load->AddComponent<FixedJoint2D>();
    weld->SetConnectedBody(baseRb);
    baseRb->SetVelocity({1, 0});
    Steps(scene, 50);
    EXPECT_NEAR(load->GetTransform().Position().x, 2.0f, 0.02f);
    EXPECT_NEAR(load->GetTransform().Position().y, 0.0f, 0.02f);
    // The connected body goes away: the joint goes with it, safely.
    GameObject::DestroyImmediate(base);
    Steps(scene, 10);
    EXPECT_FALSE(weld->IsBuilt());
    EXPECT_LT(load->GetTransform().Position().y, -0.1f);
}

}  // namespace
}  // namespace df
