/*
 * Drives planks, bombs and static planks through small levels built from JSON text, then checks
 * the scene they leave behind. Play builds the level, Child finds an object in it by path, and the
 * JSON helpers describe the devices under test. Most tests call the device's own method directly,
 * such as DestroyNicely, Explode or OnBombExplosion, so the result does not hang on a real
 * contact; the fuse test lets physics deliver the hit. Destruction takes effect with a later
 * frame, so tests check immediate effects first, then advance the game and look for what is gone.
 */
#include <gtest/gtest.h>

#include "balls/Ball.h"
#include "ground/Bomb.h"
#include "ground/BombInteractionComponent.h"
#include "ground/DeviceFixtures.h"
#include "ground/Explodable.h"
#include "ground/PlankDestroyer.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/FreeBody3D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Template.h"

namespace df {
namespace {

using test::BallJson;
using test::GameHarness;
using test::LevelSpec;
using test::Num;

// Takes the children by value so the spawner can be appended and the whole list moved into the
// level. The sand runs from y 3 up to y 10 and is 4 wide, which is why devices meant to hang in
// the air are placed at 12 or higher.
GameHarness Play(std::vector<std::string> children) {
    children.push_back(test::SpawnerJson(1.3f, 9.3f, 3, 0, 0.2f, 0.6f));
    return GameHarness({.levels = {{"Devices", 10.0f, 3.0f, 4.0f, std::move(children)}}});
}

// The path starts below the level's root, with a slash for each nested step, as in "Bridge/B".
// Null means nothing was found, and the tests use that as proof that an object has been destroyed;
// callers that dereference the result at once rely on the object still being there.
GameObject* Child(GameHarness& game, const std::string& path) {
    Transform* t = game.CurrentLevel().GetTransform().Find(path);
    return t ? &t->GetGameObject() : nullptr;
}

/// A plank floating above the sand (no gravity), so only the test moves it.
std::string FloatingPlank(const std::string& name, float x, float y, bool easier, float angle = 0.0f) {
    // The collider's size of 1 by 1 is multiplied by the scale, giving a plank 2 long and 0.2
    // high. The tests read LocalScale as the plank's real dimensions for the same reason.
    return R"({"name": ")" + name + R"(", "position": [)" + Num(x) + "," + Num(y) + R"(, 0], "rotation": [0, 0, )" + Num(angle) +
           R"(], "scale": [2, 0.2, 0.5], "components": [{"type": "Rigidbody2D", "gravityScale": 0},
           {"type": "BoxCollider2D", "size": [1, 1]}, {"type": "PlankDestroyer", "EasierBreak": )" + (easier ? "true" : "false") + "}]}";
}

// Counts the halves of a broken plank too, since each carries a PlankDestroyer of its own.
int Planks(GameHarness& game) { return static_cast<int>(game.GetScene().FindObjectsOfType<PlankDestroyer>().size()); }

TEST(PlankTest, AHitBreaksAPlankOnlyPastBothItsLimits) {
    struct Case {
        bool easier;
        float travel;
        float speed;
        bool breaks;
    };
    // The rows close in on each limit from both sides while the other value is well past its own.
    // An easy plank's travel limit lies between 0.8 and 1.2 and its speed limit between 3.4 and
    // 3.6; for the other kind they lie between 4.5 and 5.5, and between 8.0 and 8.6.
    const Case cases[] = {
        {true, 1.2f, 3.6f, true},   {true, 0.8f, 10.0f, false}, {true, 3.0f, 3.4f, false},
        {false, 5.5f, 8.6f, true},  {false, 4.5f, 20.0f, false}, {false, 9.0f, 8.0f, false},
        {false, 1.2f, 3.6f, false},  // hard enough for an easy plank, not for this one
        {true, 0.0f, 50.0f, false},  // hit hard where it rests
    };
    for (const Case& c : cases) {
        // Every row gets a new game, because a plank that has begun to break would spoil the next
        // row.
        GameHarness game = Play({FloatingPlank("Plank", 0, 12, c.easier)});
        PlankDestroyer* plank = Child(game, "Plank")->GetComponent<PlankDestroyer>();
        // The plank spends a frame at x 0 before it is moved, so the travel of the row is counted
        // from there.
        game.Frame();
        plank->GetTransform().SetPosition({c.travel, 12, 0});
        Collision2D hit;
        // Only the relative velocity is filled in, as no real contact takes place. It points down
        // while the plank was moved sideways, so travel and speed are set independently of each
        // other.
        hit.relativeVelocity = {0, -c.speed};
        plank->OnCollisionEnter2D(hit);
        EXPECT_EQ(plank->AnimationPlaying(), c.breaks) << "easier " << c.easier << ", travel " << c.travel << ", speed " << c.speed;
    }
}

TEST(PlankTest, ALonePlankSplitsIntoTwoShrinkingHalves) {
    GameHarness game = Play({FloatingPlank("Plank", 0, 12, true, 30.0f)});
    // A handle keeps the original reachable for the check after the break, even though it is on
    // its way out by then.
    Handle<GameObject> original(Child(game, "Plank"));
    game.Frame();
    PlankDestroyer* plank = original->GetComponent<PlankDestroyer>();
    plank->DestroyNicely();
    plank->DestroyNicely();  // a breaking plank ignores more requests
    EXPECT_TRUE(original->DestroyRequested());
    auto halves = game.GetScene().FindObjectsOfType<PlankDestroyer>();
    // The original is already left out of this search although no frame has passed. Exactly two
    // also shows that the second request did not split anything again.
    ASSERT_EQ(halves.size(), 2u);
    // The plank's long axis after the turn, about (0.87, 0.5). The dot product below gives a
    // half's signed distance along it, and the length of the cross product gives how far the half
    // lies off it.
    Vec3 right = Quat::Euler(0, 0, 30) * Vec3{1, 0, 0};
    float along[2];
    for (size_t i = 0; i < 2; ++i) {
        Transform& t = halves[i]->GetTransform();
        EXPECT_TRUE(halves[i]->AnimationPlaying());
        EXPECT_NEAR(t.LocalScale().x, 1.0f, 1e-4f) << "half of 2";
        EXPECT_NEAR(t.LocalScale().y, 0.2f, 1e-4f);
        Vec3 d = t.Position() - Vec3{0, 12, 0};
        along[i] = Vec3::Dot(d, right);
        EXPECT_NEAR(Vec3::Cross(d, right).Length(), 0.0f, 0.02f) << "on the plank's own axis";
    }
    // Each half is 1 long, so their centres sit 0.5 to either side of the old centre. Which one
    // comes first is not fixed, hence the absolute value here and the zero sum below.
    EXPECT_NEAR(std::fabs(along[0]), 0.5f, 0.02f);
    EXPECT_NEAR(along[0] + along[1], 0.0f, 0.02f);
    game.Run(0.5f);
    ASSERT_EQ(Planks(game), 2);
    for (PlankDestroyer* half : game.GetScene().FindObjectsOfType<PlankDestroyer>()) {
        EXPECT_LT(half->GetTransform().LocalScale().x, 1.0f) << "shrinking";
        EXPECT_NEAR(half->GetTransform().LocalScale().y / half->GetTransform().LocalScale().x, 0.2f, 1e-3f) << "in proportion";
    }
    // Together with the 0.5 s above this makes 1.1 s, just past the second the halves have to
    // vanish.
    game.Run(0.6f);
    EXPECT_EQ(Planks(game), 0) << "gone within a second";
}

TEST(PlankTest, AJointedPlankTakesEveryPlankUnderItsParentWithIt) {
    // The planks' positions are relative to the bridge, so they hang at y 12 with centres at x -2,
    // 0 and 2. Being 2 long each, they meet end to end.
    std::string bridge = R"({"name": "Bridge", "position": [0, 12, 0], "children": [)" + FloatingPlank("A", -2, 0, true) + "," +
                         FloatingPlank("B", 0, 0, true) + "," + FloatingPlank("C", 2, 0, true) + "]}";
    std::string lone = FloatingPlank("Lone", 0, 14, true);
    GameHarness game = Play({bridge, lone});
    GameObject* b = Child(game, "Bridge/B");
    // No connected body is set: having a joint on the plank is enough to select the way of
    // breaking tested here.
    Joint2D* joint = b->AddComponent<HingeJoint2D>();
    game.Frame();
    b->GetComponent<PlankDestroyer>()->DestroyNicely();
    EXPECT_FALSE(joint->Enabled());
    for (const char* name : {"Bridge/A", "Bridge/B", "Bridge/C"}) EXPECT_TRUE(Child(game, name)->GetComponent<PlankDestroyer>()->AnimationPlaying()) << name;
    game.Run(0.5f);
    EXPECT_LT(Child(game, "Bridge/A")->GetTransform().LocalScale().x, 2.0f);
    // Three planks of the bridge and the lone one. Had any of them been split, its halves would
    // have changed the count.
    EXPECT_EQ(Planks(game), 4) << "shrinking in place, no halves";
    game.Run(0.7f);
    EXPECT_EQ(Planks(game), 1) << "only the plank of another parent is left";
    EXPECT_NE(Child(game, "Lone"), nullptr);
}

/// A bomb of blast radius 2 (circle 0.5, ratio 4) held still in the air above the sand.
std::string BombJson(float x, float y, bool animated) {
    // The single state starts by default and its event sits at its very end, so the explosion
    // comes when the 0.5 s have played through. Without the animator nothing runs down, and the
    // test calls Explode itself.
    std::string anim = animated ? R"(, {"type": "Animator", "definition": {"parameters": [], "defaultState": "fuse",
        "states": [{"name": "fuse", "length": 0.5, "events": [{"name": "Explode", "time": 0.5}]}], "transitions": []}})"
                                : "";
    return R"({"name": "Bomb", "position": [)" + Num(x) + "," + Num(y) + R"(, 0], "components": [
        {"type": "CircleCollider2D", "radius": 0.5}, {"type": "Bomb"}, {"type": "Explodable", "explosionTemplate": "Devices/Explosion"})" +
           anim + "]}";
}

TEST(BombTest, TheBlastPushesBallsLessWithDistanceAndNoneAtItsCentre) {
    // Balls without gravity around a bomb at (0, 13): the one at the centre overlaps it.
    GameHarness game = Play({BombJson(0, 13, false), BallJson("Centre", 0, 13, 0.3f, 0), BallJson("Near", 0.5f, 13, 0.3f, 0),
                             BallJson("Mid", -1.5f, 13, 0.3f, 0), BallJson("Far", 0, 16, 0.3f, 0)});
    for (const char* name : {"Centre", "Near", "Mid", "Far"}) Child(game, name)->GetComponent<Ball>()->Rigidbody()->SetVelocity({});
    // Held where they are: the centre ball is a trigger, so nothing separates it from the bomb.
    Child(game, "Centre")->GetComponent<CircleCollider2D>()->SetIsTrigger(true);
    // The balls are put back to exact places, as the expected speeds depend on exact distances.
    // SyncTransforms must follow the moves and precede Explode, since no frame runs in between to
    // carry the new positions into the physics world.
    Child(game, "Centre")->GetTransform().SetPosition({0, 13, 0});
    Child(game, "Near")->GetTransform().SetPosition({0.5f, 13, 0});
    game.GetScene().GetSystem<PhysicsWorld>().SyncTransforms();
    // Returns the whole velocity rather than its length, so that the direction of the push can be
    // checked too.
    auto speed = [&](const char* name) { return Child(game, name)->GetComponent<Ball>()->Rigidbody()->Velocity(); };
    Child(game, "Bomb")->GetComponent<Explodable>()->Explode();
    EXPECT_NEAR(speed("Centre").Length(), 0.0f, 1e-4f) << "no direction to push in";
    // The ball is 0.5 away and still gets 15, not 30: below a distance of 1 the push stops
    // growing. The one at 1.5 gets 15 / 1.5 = 10, towards negative x. The far ball is 3 away with
    // radius 0.3, so even its near edge at 2.7 is outside the blast radius of 2.
    EXPECT_NEAR(speed("Near").x, 15.0f, 0.01f) << "within a unit: the full power";
    EXPECT_NEAR(speed("Mid").x, -10.0f, 0.01f) << "power / distance beyond a unit";
    EXPECT_NEAR(speed("Far").Length(), 0.0f, 1e-4f) << "outside the blast";
    // The velocities are read before this frame because the push happens inside Explode, while the
    // bomb itself goes only with the frame.
    game.Frame();
    EXPECT_EQ(Child(game, "Bomb"), nullptr);
    EXPECT_NE(game.GetScene().Find("Explosion"), nullptr) << "the effect plays where the bomb was";
}

TEST(BombTest, TheHoleGoesThroughGravelAndBreakablesReact) {
    std::string crate = R"({"name": "Crate", "position": [1.2, 6, 0], "scale": [0.6, 0.4, 1], "components": [
        {"type": "BoxCollider2D", "size": [1, 1]}, {"type": "BombInteractionComponent"}]})";
    // The gravel band is centred on y 6 and 2 high, so it covers 5 to 7. The blast of radius 2
    // around (0, 6) reaches from 4 to 8 and therefore has to cut sand above and below the band as
    // well.
    GameHarness game = Play({test::GravelJson(6, 2), BombJson(0, 6, false), crate});
    ASSERT_TRUE(game.IsSand({0, 7.5f}));
    // The band is drawn as the sand inside it, so the hole shows through the gravel too.
    auto lookArea = [&] {
        // The mesh is looked up anew at each call, so the second call measures what the blast has
        // left.
        const Mesh& m = *Child(game, "Gravel/Look")->GetComponent<MeshRenderer>()->mesh;
        double a = 0;
        const auto& t = m.GetTriangles();
        for (size_t i = 0; i + 2 < t.size(); i += 3)
            a += std::fabs(Vec2::Cross((m.vertices[t[i + 1]] - m.vertices[t[i]]).xy(), (m.vertices[t[i + 2]] - m.vertices[t[i]]).xy())) * 0.5;
        return a * 4.0 * 2.0;  // the look's parent, the band, is scaled (4, 2)
    };
    double before = lookArea();
    EXPECT_NEAR(before, 4.0 * 2.0, 0.05) << "the band across the sand, 4 wide and 2 high";
    Child(game, "Bomb")->GetComponent<Explodable>()->Explode();
    game.Frame();
    // A disc of radius 2 would cover about 7.6 of the band's 8, so a loss of 3 is a loose bound
    // that leaves room for a rough outline.
    EXPECT_LT(lookArea(), before - 3.0) << "the blast shows in the gravel";
    // These points lie 1.5 to 1.6 from the bomb, inside the radius of 2; the one at y 8.3 below is
    // 2.3 away and must stay sand.
    for (Vec2 p : {Vec2{0, 7.5f}, Vec2{1.5f, 5.5f}, Vec2{-1.3f, 6.8f}}) EXPECT_FALSE(game.IsSand(p)) << p.x << ", " << p.y;
    EXPECT_TRUE(game.IsSand({0, 8.3f}));
    EXPECT_EQ(Child(game, "Crate"), nullptr);
}

TEST(BombTest, OnlyABallHittingHardLightsTheFuse) {
    struct Case {
        const char* what;
        std::string dropper;
        bool lit;
    };
    std::string box = R"({"name": "Box", "position": [0, 13.5, 0], "scale": [0.4, 0.4, 1], "components": [
        {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [1, 1]}]})";
    // The second ball starts only 0.66 above the bomb's centre, of which the bomb's own circle
    // takes 0.5, so it arrives with hardly any speed. The box falls as far as the first ball and
    // shows that speed alone is not enough.
    const Case cases[] = {
        {"a ball falling from 1.5 above", BallJson("Ball", 0.05f, 13.5f), true},
        {"a ball set down on it", BallJson("Ball", 0.05f, 12.66f), false},
        {"a box falling from 1.5 above", box, false},
    };
    for (const Case& c : cases) {
        GameHarness game = Play({BombJson(0, 12, true), c.dropper});
        // The handle turns false once the bomb is destroyed, which a plain pointer could not tell.
        Handle<Bomb> bomb(Child(game, "Bomb")->GetComponent<Bomb>());
        EXPECT_FALSE(bomb->GetGameObject().GetComponent<Animator>()->Enabled()) << "the fuse waits";
        // Long enough for the ball to land, yet short enough for a lit fuse of 0.5 s to be still
        // burning. The further 0.6 s below then outlast the whole fuse, however late it was lit.
        game.Run(0.8f);
        ASSERT_TRUE(bomb) << c.what;
        EXPECT_EQ(bomb->ExplosionTriggered(), c.lit) << c.what;
        EXPECT_EQ(bomb->GetGameObject().GetComponent<Animator>()->Enabled(), c.lit) << c.what;
        if (!c.lit) continue;
        game.Run(0.6f);
        EXPECT_FALSE(bomb) << c.what << ": the fuse animation's event sets it off";
    }
}

TEST(BombTest, AStaticPlankShattersAtTheBlast) {
    struct Case {
        const char* what;
        float angle;
        float blastX;
        std::vector<float> lengths;
    };
    // The cut falls where the plank crosses the vertical line through blastX, and the right-hand
    // piece comes first. Flat, with 1.5 on each side of the centre, a blast at 0.5 leaves 1.5 -
    // 0.5 = 1 and 1.5 + 0.5 = 2. At 30 degrees the same line is met 0.5 / cos 30 = 0.577 along the
    // plank, giving 0.923 and 2.077. A line beyond the end, or one running along an upright plank,
    // leaves a single piece of 3.
    const Case cases[] = {
        {"blast over the right half", 0, 0.5f, {1.0f, 2.0f}},
        {"blast beyond the end", 0, 2.0f, {3.0f}},
        {"an upright plank", 90, 0.1f, {3.0f}},
        {"a tilted plank", 30, 0.5f, {1.5f - 0.5f / std::cos(30.0f * kDeg2Rad), 1.5f + 0.5f / std::cos(30.0f * kDeg2Rad)}},
    };
    for (const Case& c : cases) {
        std::string plank = R"({"name": "Plank", "position": [0, 13, 0], "rotation": [0, 0, )" + Num(c.angle) +
                            R"(], "scale": [3, 0.25, 0.5], "components": [{"type": "BoxCollider2D", "size": [1, 1]},
            {"type": "MeshRenderer", "mesh": "Box", "materials": ["Plank Static", "Plank Static"]},
            {"type": "BombStaticPlankInteraction", "plankFragment": "Devices/Plank Fragment"}]})";
        GameHarness game = Play({plank});
        // Called directly with a point half a unit below the plank's centre, so no bomb is needed.
        // The fragments exist as soon as the call returns.
        Child(game, "Plank")->GetComponent<BombStaticPlankInteraction>()->OnBombExplosion({c.blastX, 12.5f});
        auto fragments = game.GetScene().FindObjectsOfType<FreeBody3D>();
        ASSERT_EQ(fragments.size(), c.lengths.size()) << c.what;
        float total = 0;
        for (size_t i = 0; i < fragments.size(); ++i) {
            EXPECT_NEAR(fragments[i]->GetTransform().LocalScale().x, c.lengths[i], 1e-3f) << c.what;
            EXPECT_GT(fragments[i]->Velocity().Length(), 1.0f) << c.what << ": thrown";
            total += fragments[i]->GetTransform().LocalScale().x;
        }
        // The pieces must add up to the old length, so no part of the plank is lost or doubled.
        EXPECT_NEAR(total, 3.0f, 1e-3f) << c.what;
        game.Frame();
        EXPECT_EQ(Child(game, "Plank"), nullptr) << c.what;
        game.Run(2.1f);
        EXPECT_TRUE(game.GetScene().FindObjectsOfType<FreeBody3D>().empty()) << c.what << ": fragments live 2 s";
    }
}

TEST(DeviceTemplatesTest, EveryDeviceTemplateLoadsAndBuilds) {
    GameHarness game = Play({});
    for (const char* path : {"Devices/Pit", "Devices/Small Drill", "Devices/Screw", "Devices/Plank", "Devices/Static Plank",
                             "Devices/Plank Fragment", "Devices/Bomb", "Devices/Explosion"}) {
        auto t = Resources::Load(path);
        ASSERT_NE(t, nullptr) << path;
        EXPECT_FALSE(t->Note().empty()) << path;
        // Placed at y 20, ten units above the sand, so that the ground does not interfere.
        GameObject* g = game.GetScene().Instantiate(*t, {0, 20, 0}, Quat::Identity());
        EXPECT_NE(g, nullptr) << path;
    }
    // Nothing is checked afterwards; the point is that the new objects get through their first
    // frames together.
    game.Run(0.2f);
}

}  // namespace
}  // namespace df
