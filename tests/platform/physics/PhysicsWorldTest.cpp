/*
 * Runs the physics world over whole scenes and checks where bodies end up: resting, falling fast,
 * rolling over seams, and lying on ground that is reshaped beneath them. Further tests cover
 * rebuild cost, repeatability, scaled and mirrored colliders, attachment to bodies, and the
 * exchange between transforms and bodies. Steps advances one fixed step of 0.02 s per call. Tests
 * that query or inspect after changing a transform or parent without stepping call SyncTransforms
 * first, so that the physics side catches up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestUtil.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/FreeBody3D.h"
#include "platform/scene/ComponentRegistry.h"

namespace df {
namespace {

using test::MakeBall;
using test::MakeGround;
using test::Steps;

TEST(PhysicsWorldTest, BallRestsInConcaveBowlForAMinute) {
    Scene scene;
    MakeGround(scene, test::BowlOutline());
    GameObject* ball = MakeBall(scene, {0.33f, -1.0f});  // lands on a seam of the floor
    Steps(scene, 50);
    // One second is enough for the 0.85 m drop, so this is the resting place.
    Vec3 settled = ball->GetTransform().Position();
    EXPECT_NEAR(settled.x, 0.33f, 0.02f);
    EXPECT_NEAR(settled.y, -2.0f + 0.15f, 0.03f);
    for (int second = 0; second < 60; ++second) {
        Steps(scene, 50);
        Vec3 p = ball->GetTransform().Position();
        // Compared with the first resting place rather than the previous second, so a slow creep
        // adds up and fails the test.
        ASSERT_NEAR(p.x, settled.x, 0.005f) << "second " << second;
        ASSERT_NEAR(p.y, settled.y, 0.005f) << "second " << second;
    }
}

TEST(PhysicsWorldTest, FastBallStopsOnThinEdge) {
    // A thin plate as a cut leaves it: 2 cm thick.
    for (float speed : {20.0f, 60.0f, 150.0f}) {
        Scene scene;
        MakeGround(scene, {{-3, 0}, {3, 0}, {3, 0.02f}, {-3, 0.02f}});
        GameObject* ball = MakeBall(scene, {0.0f, 4.0f});
        // At 150 m/s one step covers 3 m, far more than the plate's 0.02 m and the ball's 0.3 m
        // together. Checking positions only at the end of a step could miss the plate altogether.
        ball->GetComponent<Rigidbody2D>()->SetVelocity({0.0f, -speed});
        Steps(scene, 100);
        // A ball that got through would keep falling for the rest of the two seconds and end far
        // below.
        EXPECT_GT(ball->GetTransform().Position().y, 0.02f) << "speed " << speed;
    }
}

TEST(PhysicsWorldTest, BallRollsOverManyShortEdgesWithoutSnagging) {
    // A gentle slope of 400 edges of 2.5 cm each.
    std::vector<Vec2> slope{{-5, -6}, {6, -6}, {6, -1.1f}};
    // Runs from right to left so the outline continues in the order its first three points began.
    // The surface falls from y=-0.5 at x=-5 to y=-1.5 at x=5.
    for (int i = 400; i >= 0; --i) {
        float x = -5.0f + 10.0f * static_cast<float>(i) / 400.0f;
        slope.push_back({x, -0.1f * x - 1.0f});
    }
    Scene scene;
    MakeGround(scene, slope);
    // The surface here is at y=-0.52, so the ball starts about 0.07 above it; the first 40 steps
    // let that small landing pass before anything is measured.
    GameObject* ball = MakeBall(scene, {-4.8f, -0.3f});
    Rigidbody2D* rb = ball->GetComponent<Rigidbody2D>();
    Steps(scene, 40);
    float maxUp = 0.0f;
    float previousSpeedX = rb->Velocity().x;
    int slowdowns = 0;
    for (int i = 0; i < 150; ++i) {
        Steps(scene, 1);
        maxUp = std::max(maxUp, rb->Velocity().y);
        // Going downhill the speed along x should not drop, so a loss of more than 0.05 m/s in one
        // step counts as a catch.
        if (rb->Velocity().x < previousSpeedX - 0.05f) ++slowdowns;
        previousSpeedX = rb->Velocity().x;
    }
    EXPECT_LT(maxUp, 0.05f);  // no hop over a seam
    EXPECT_EQ(slowdowns, 0);  // no catch on a seam
    // Without this, a ball that never moved would pass both checks above.
    EXPECT_GT(ball->GetTransform().Position().x, -2.0f);
}

TEST(PhysicsWorldTest, ReshapingGroundKeepsBallOnUntouchedPart) {
    Scene scene;
    std::vector<Vec2> block{{-6, -3}, {6, -3}, {6, 0}, {-6, 0}};
    GameObject* ground = MakeGround(scene, block);
    auto* poly = ground->GetComponent<PolygonCollider2D>();
    GameObject* ball = MakeBall(scene, {-3.0f, 0.3f});
    Steps(scene, 100);
    float restY = ball->GetTransform().Position().y;
    ASSERT_NEAR(restY, 0.15f, 0.02f);
    // A cut grows at the other end, reshaping the same piece every frame, several times.
    for (int frame = 0; frame < 200; ++frame) {
        // Three outlines are set before one step, each 0.001 deeper than the last, so the collider
        // must cope with being replaced before the world has advanced.
        for (int k = 0; k < 3; ++k) {
            float depth = 0.2f + 0.01f * static_cast<float>(frame) + 0.001f * static_cast<float>(k);
            std::vector<Vec2> cut{{-6, -3}, {6, -3}, {6, 0}};
            for (int i = 0; i <= 16; ++i) {
                // Traces a half ellipse from (3.6, 0) down to depth and up to (2.4, 0), continuing
                // the outline leftwards. The depth ends near 2.19, inside the 3 m block, and the
                // ball at x=-3 is over 5 m away from the cut.
                float t = kPi * static_cast<float>(i) / 16.0f;
                cut.push_back({3.0f + 0.6f * std::cos(t), -depth * std::sin(t)});
            }
            cut.push_back({-6, 0});
            poly->SetPoints(cut);
        }
        Steps(scene, 1);
        // The rest height was taken before the first cut, so a small sink or hop per reshape
        // cannot build up unnoticed.
        ASSERT_NEAR(ball->GetTransform().Position().y, restY, 0.01f) << "frame " << frame;
    }
    EXPECT_NEAR(ball->GetTransform().Position().x, -3.0f, 0.05f);
}

TEST(PhysicsWorldTest, ChangingPartOfAnOutlineRemakesOnlyTheChainsAroundIt) {
    Scene scene;
    PhysicsWorld& world = scene.GetSystem<PhysicsWorld>();
    std::vector<Vec2> bowl = test::BowlOutline();
    GameObject* ground = MakeGround(scene, bowl);
    auto* poly = ground->GetComponent<PolygonCollider2D>();
    // Gets the ground built without a step. The ball does not exist yet, so the count read next is
    // the cost of the ground alone.
    world.SyncTransforms();
    const int64_t wholeOutline = world.FixturesMade();
    ASSERT_GE(wholeOutline, 4) << "a long outline is built as several chains";
    GameObject* ball = MakeBall(scene, {0.0f, -1.5f});
    Steps(scene, 60);
    const float restY = ball->GetTransform().Position().y;
    ASSERT_NEAR(restY, -1.85f, 0.02f);

    // The far bottom corner moves every step; the floor the ball rests on never changes.
    const int64_t before = world.FixturesMade();
    constexpr int kEdits = 20;
    for (int i = 1; i <= kEdits; ++i) {
        bowl[0].x = -6.0f - 0.02f * static_cast<float>(i);
        poly->SetPoints(bowl);
        Steps(scene, 1);
        ASSERT_NEAR(ball->GetTransform().Position().y, restY, 0.005f) << "edit " << i;
    }
    // The moved point lies in one chain and is a ghost point of at most its two neighbours.
    EXPECT_LE(world.FixturesMade() - before, 3 * kEdits);
    // Compares with remaking everything on each edit. For an outline of four chains this allows
    // fewer than 40 fixtures over 20 edits, tighter than the 60 above; from six chains on, the
    // limit above is the stricter or equal one.
    EXPECT_LT(world.FixturesMade() - before, wholeOutline * kEdits / 2);

    // An edit that comes back to an earlier outline, and one that changes the whole of it,
    // both still give a solid floor.
    poly->SetPoints(test::BowlOutline());
    Steps(scene, 5);
    EXPECT_NEAR(ball->GetTransform().Position().y, restY, 0.005f);
    std::vector<Vec2> lower = test::BowlOutline();
    // Moves every point, so no part of the earlier outline can be kept. The floor goes from -2 to
    // -2.5 and the ball must follow it down by 0.5.
    for (Vec2& p : lower) p.y -= 0.5f;
    poly->SetPoints(lower);
    Steps(scene, 60);
    EXPECT_NEAR(ball->GetTransform().Position().y, restY - 0.5f, 0.02f);
    EXPECT_TRUE(poly->OverlapPoint({0.0f, -3.0f}));
    // This point was solid under the old floor at -2 and is open above the new one at -2.5, so it
    // shows that the earlier shape is gone.
    EXPECT_FALSE(poly->OverlapPoint({0.0f, -2.3f}));
}

TEST(PhysicsWorldTest, SameSceneSteppedTwiceGivesIdenticalPositions) {
    // Builds a fresh scene per call, so the two runs share no state. Positions are copied out
    // because the balls end with their scene.
    auto run = [] {
        Scene scene;
        MakeGround(scene, test::BowlOutline());
        std::vector<GameObject*> balls;
        for (int i = 0; i < 40; ++i)
            balls.push_back(MakeBall(scene, {-2.0f + 0.1f * static_cast<float>(i), 1.0f + 0.31f * static_cast<float>(i % 5)}));
        Steps(scene, 300);
        std::vector<Vec3> out;
        for (GameObject* b : balls) out.push_back(b->GetTransform().Position());
        return out;
    };
    std::vector<Vec3> a = run();
    std::vector<Vec3> b = run();
    ASSERT_EQ(a.size(), b.size());
    // Compared without tolerance: any difference, down to the last bit of rounding, fails.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
}

TEST(PhysicsWorldTest, ColliderShapesFollowWorldScale) {
    Scene scene;
    PhysicsWorld& world = scene.GetSystem<PhysicsWorld>();
    // A ball that shrinks gets a smaller circle.
    GameObject* ball = MakeBall(scene, {0, 0}, 0.5f);
    ball->GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    // The point 0.4 from the centre lies inside radius 0.5 but outside the 0.25 left after halving
    // the scale, whereas 0.2 stays inside.
    EXPECT_EQ(world.OverlapPoint({0.4f, 0}), ball->GetComponent<CircleCollider2D>());
    ball->GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    world.SyncTransforms();
    EXPECT_EQ(world.OverlapPoint({0.4f, 0}), nullptr);
    EXPECT_NE(world.OverlapPoint({0.2f, 0}), nullptr);

    // A mirrored chunk mirrors offsets, boxes and polygons of its children.
    GameObject* chunk = scene.CreateObject("Chunk");
    chunk->GetTransform().SetPosition({10, 0, 0});
    GameObject* box = scene.CreateObject("Box", &chunk->GetTransform());
    auto* bc = box->AddComponent<BoxCollider2D>();
    bc->SetSize({1, 1});
    bc->SetOffset({2, 0});
    GameObject* tri = scene.CreateObject("Tri", &chunk->GetTransform());
    tri->AddComponent<PolygonCollider2D>()->SetPoints({{0, 3}, {1, 3}, {0, 4}});
    // The box centre is at 10 + 2 = 12. Mirrored about the chunk's x=10 it moves to 8, and the
    // point 10.2 inside the triangle becomes 9.8.
    EXPECT_EQ(world.OverlapPoint({12, 0}), bc);
    EXPECT_NE(world.OverlapPoint({10.2f, 3.2f}), nullptr);
    chunk->GetTransform().SetLocalScale({-1, 1, 1});
    world.SyncTransforms();
    EXPECT_EQ(world.OverlapPoint({12, 0}), nullptr);
    EXPECT_EQ(world.OverlapPoint({8, 0}), bc);
    EXPECT_EQ(world.OverlapPoint({10.2f, 3.2f}), nullptr);
    EXPECT_NE(world.OverlapPoint({9.8f, 3.2f}), nullptr);
}

// A collider belongs to the nearest fitting body found through its parents, here the one on its
// parent object. The test adds, loses, regains and destroys that body and follows the attachment
// each time.
TEST(PhysicsWorldTest, CollidersReattachWhenBodiesComeAndGo) {
    Scene scene;
    GameObject* parent = scene.CreateObject("Parent");
    GameObject* child = scene.CreateObject("Child", &parent->GetTransform());
    auto* box = child->AddComponent<BoxCollider2D>();
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    auto* rb = parent->AddComponent<Rigidbody2D>();
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    EXPECT_GT(rb->Mass(), 0.0f);
    // Moving the child out from under the body makes it static again.
    child->GetTransform().SetParent(nullptr);
    scene.GetSystem<PhysicsWorld>().SyncTransforms();
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    child->GetTransform().SetParent(&parent->GetTransform());
    scene.GetSystem<PhysicsWorld>().SyncTransforms();
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    // Destroys the body component alone; the parent object, the child and its box live on, and the
    // last check finds the box in the world without a body.
    GameObject::DestroyImmediate(rb);
    scene.GetSystem<PhysicsWorld>().SyncTransforms();
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    EXPECT_EQ(scene.GetSystem<PhysicsWorld>().OverlapPoint(child->GetTransform().Position().xy()), box);
}

TEST(PhysicsWorldTest, TransformsAndBodiesFollowEachOther) {
    Scene scene;
    GameObject* ball = MakeBall(scene, {0, 5});
    Steps(scene, 50);
    // One second of free fall from rest.
    EXPECT_NEAR(ball->GetTransform().Position().y, 5.0f - 0.5f * 9.81f, 0.15f);
    // Code moving the transform moves the body.
    ball->GetTransform().SetPosition({3, 7, 0});
    Steps(scene, 1);
    EXPECT_NEAR(ball->GetTransform().Position().x, 3.0f, 1e-4f);
    // The move need not stop the fall: at about 9.8 m/s one step takes off some 0.2 m, hence the
    // wider tolerance on y.
    EXPECT_NEAR(ball->GetTransform().Position().y, 7.0f, 0.3f);

    // A kinematic mover reaches its MovePosition target in one step and stops there.
    GameObject* mover = scene.CreateObject("Mover");
    auto* krb = mover->AddComponent<Rigidbody2D>();
    krb->SetBodyType(RigidbodyType2D::Kinematic);
    mover->AddComponent<BoxCollider2D>();
    krb->MovePosition({2, 1});
    krb->MoveRotation(30.0f);
    Steps(scene, 1);
    EXPECT_NEAR(mover->GetTransform().Position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(mover->GetTransform().Position().y, 1.0f, 1e-3f);
    EXPECT_NEAR(krb->Rotation(), 30.0f, 0.05f);
    Steps(scene, 2);
    // Reaching the target took 2 m in one step, so a leftover velocity would have carried the
    // mover to x=6 by now.
    EXPECT_NEAR(mover->GetTransform().Position().x, 2.0f, 1e-3f);
}

TEST(PhysicsWorldTest, FreeBodyFliesAndSpins) {
    Scene scene;
    GameObject* plank = scene.CreateObject("Plank");
    auto* fb = plank->AddComponent<FreeBody3D>();
    // The push acts 0.5 to the right of the origin, so it lifts and turns at once: 0.5 times 5
    // gives a positive turn about z.
    fb->AddImpulseAtPosition({0, 5, 0}, {0.5f, 0, 0});
    Steps(scene, 50);
    Vec3 p = plank->GetTransform().Position();
    // The expected height treats the impulse of 5 as a start speed of 5 m/s, which leaves 5 -
    // 4.905, about 0.1, after one second.
    EXPECT_NEAR(p.y, 5.0f - 0.5f * 9.81f, 0.2f);
    EXPECT_GT(fb->AngularVelocity().z, 0.0f);  // pushed up on its right end: counter-clockwise
    EXPECT_GT(Quat::Angle(plank->GetTransform().Rotation(), Quat::Identity()), 10.0f);
}

TEST(PhysicsWorldTest, ComponentTypesAreRegisteredWithTheirFields) {
    struct Case {
        const char* type;
        const char* field;
    };
    // The first entry names Case so that the list's type can be deduced; the bare braces after it
    // rely on that.
    for (Case c : {Case{"Rigidbody2D", "bodyType"}, {"CircleCollider2D", "radius"}, {"BoxCollider2D", "size"},
                   {"CapsuleCollider2D", "direction"}, {"PolygonCollider2D", "points"}, {"PolygonCollider2D", "material"},
                   {"HingeJoint2D", "motorSpeed"}, {"FixedJoint2D", "connectedBody"}, {"FreeBody3D", "angularVelocity"}}) {
        const ComponentType* t = ComponentRegistry::Find(c.type);
        // Stops the test here, because the next check reads through the pointer.
        ASSERT_NE(t, nullptr) << c.type;
        EXPECT_NE(t->FindField(c.field), nullptr) << c.type << "." << c.field;
    }
    // Made and dropped without any hook, as template validation does.
    for (const char* name : {"Rigidbody2D", "CircleCollider2D", "PolygonCollider2D", "HingeJoint2D"})
        ComponentRegistry::Find(name)->create().reset();
}

}  // namespace
}  // namespace df
