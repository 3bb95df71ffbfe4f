// Ball boxes and ball pockets on scenes of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "DeviceTestUtil.h"
#include "balls/BallsManager.h"
#include "devices/containers/BoxWithBalls.h"
#include "devices/containers/HoleWithBalls.h"
#include "persistence/MavloGameConfig.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "sdk/LocalMavlo.h"
#include "sdk/Mavlo.h"
#include "platform/scene/Template.h"
#include "support/LevelFixtures.h"

namespace df {
namespace {

using test::MakeBox;
using test::MakeGameBall;
using test::StepFrames;

/// A crate of four boards round three balls, standing on a floor.
struct BoxScene {
    // Declared first and therefore destroyed last, after the handles to the objects living in it.
    Scene scene;
    GameObject* box = nullptr;
    BoxWithBalls* component = nullptr;
    std::vector<Handle<Ball>> balls;
    std::vector<GameObject*> boards;

    // The height is that of the crate's middle, and its underside is 0.5 lower. At the default 0.6
    // it starts 0.1 above the floor, whose top lies at y = 0, so it settles without a hard
    // landing.
    explicit BoxScene(float height = 0.6f) {
        MakeBox(scene, {0, -0.1f}, {20, 0.2f}, false, 0, "Floor");
        box = scene.CreateObject("Box");
        box->GetTransform().SetPosition({0, height, 0});
        box->AddComponent<Rigidbody2D>()->SetMass(2);
        struct Board {
            Vec2 at, size;
        };
        // The floor and lid are 1 wide and the side boards 0.8 tall between them, which makes a
        // crate 1 by 1 outside and 0.8 by 0.8 inside.
        for (Board b : {Board{{0, -0.45f}, {1, 0.1f}}, Board{{0, 0.45f}, {1, 0.1f}}, Board{{-0.45f, 0}, {0.1f, 0.8f}},
                        Board{{0.45f, 0}, {0.1f, 0.8f}}}) {
            GameObject* g = scene.CreateObject("Board", &box->GetTransform());
            g->GetTransform().SetLocalPosition({b.at.x, b.at.y, 0});
            Vec2 h = b.size * 0.5f;
            g->AddComponent<PolygonCollider2D>()->SetPoints({{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}});
            boards.push_back(g);
        }
        // The outer balls sit at -0.25 and 0.25 and are 0.15 in radius, so the row just reaches
        // the inner faces at -0.4 and 0.4.
        for (int i = 0; i < 3; ++i) {
            Ball* b = MakeGameBall(scene, {-0.25f + 0.25f * static_cast<float>(i), height});
            b->GetTransform().SetParent(&box->GetTransform());
            balls.emplace_back(b);
        }
        // Added last, when the boards and balls are already children of the box and can be found
        // by the component.
        component = box->AddComponent<BoxWithBalls>();
    }
    // Counts balls that are active in the hierarchy, so a hidden parent hides them too. A ball
    // that no longer exists counts as not visible.
    int VisibleBalls() {
        int n = 0;
        for (auto& b : balls) n += b && b->GetGameObject().ActiveInHierarchy() ? 1 : 0;
        return n;
    }
    // Calls the collision callback directly with nothing but a speed, which gives exact impact
    // values that a simulated fall could not.
    void Knock(float speed) {
        Collision2D hit;
        hit.relativeVelocity = {0, speed};
        component->OnCollisionEnter2D(hit);
    }
};

// The limit is exclusive: exactly 7 leaves the box whole. The three frames after the knock cover
// the delay before the balls show, and the box must lose its body only if it broke.
TEST(BoxWithBallsTest, AKnockAtSevenKeepsItShutAtSevenPointOneItBursts) {
    struct Case {
        float speed;
        bool breaks;
    };
    for (Case c : {Case{7.0f, false}, Case{7.1f, true}}) {
        BoxScene s;
        StepFrames(s.scene, 1);
        EXPECT_EQ(s.VisibleBalls(), 0) << "its balls are hidden";
        s.Knock(c.speed);
        EXPECT_EQ(s.component->Broken(), c.breaks) << c.speed;
        StepFrames(s.scene, 3);
        EXPECT_EQ(s.VisibleBalls(), c.breaks ? 3 : 0) << c.speed;
        EXPECT_EQ(s.box->GetComponent<Rigidbody2D>() == nullptr, c.breaks) << c.speed;
    }
}

TEST(BoxWithBallsTest, TheBallsAppearTwoFramesAfterTheBreakTogetherWithFlyingBoards) {
    BoxScene s;
    StepFrames(s.scene, 1);
    s.Knock(9);
    // The break is spread over two frames. After the first, the box has lost its body while the
    // boards have none yet and the balls are still hidden; after the second, both appear together.
    StepFrames(s.scene, 1);
    EXPECT_EQ(s.box->GetComponent<Rigidbody2D>(), nullptr) << "the box's own body is gone";
    EXPECT_EQ(s.VisibleBalls(), 0);
    for (GameObject* b : s.boards) EXPECT_EQ(b->GetComponent<Rigidbody2D>(), nullptr);
    StepFrames(s.scene, 1);
    EXPECT_EQ(s.VisibleBalls(), 3) << "on the second frame";
    for (GameObject* b : s.boards) {
        auto* body = b->GetComponent<Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        Vec2 v = body->Velocity();
        EXPECT_LE(v.Length(), BoxWithBalls::MaxBoardSpeed + 1e-3f);
        // Thrown up and away from the middle: the bottom board is pushed down harder than up.
        Vec2 out = b->GetTransform().LocalPosition().xy();
        EXPECT_GT(Vec2::Dot(v, out), 0.0f);
        // The boards lie at y = -0.45, 0, 0 and 0.45. The limit of -0.1 puts the two side boards
        // with the top one, so these three must fly upwards and only the bottom one down.
        EXPECT_EQ(v.y > 0.0f, out.y > -0.1f);
    }
    s.Knock(20);
    StepFrames(s.scene, 3);
    EXPECT_EQ(s.VisibleBalls(), 3) << "a broken box breaks no more";
}

TEST(BoxWithBallsTest, DroppedLowItLandsWholeDroppedHighItBursts) {
    struct Case {
        float height;
        bool breaks;
    };
    // Landing speed is sqrt(2 g h): 5.4 from 1.5, 9.9 from 5.
    for (Case c : {Case{1.5f, false}, Case{5.0f, true}}) {
        BoxScene s(c.height);
        // Ninety steps outlast the longer drop: from 5 the underside falls 4.5, which takes a
        // little under a second.
        StepFrames(s.scene, 90);
        EXPECT_EQ(s.component->Broken(), c.breaks) << c.height;
        EXPECT_EQ(s.VisibleBalls(), c.breaks ? 3 : 0) << c.height;
    }
}

/// A pocket of inactive balls in a row along x (0.3 apart), left to right from x = 0.
struct PocketScene {
    // Stands before the scene so that the SDK is there while the scene is built and is still there
    // when it is torn down.
    ScopedMavlo sdk;
    Scene scene;
    GameObject* pocket = nullptr;
    HoleWithBalls* hole = nullptr;
    std::vector<Handle<Ball>> balls;

    // The row is centred only for the default eight balls, from -1.05 to 1.05. With 30 it runs on
    // to 7.65, far outside the circle of radius 1.5.
    explicit PocketScene(bool floating, int count = 8, float waveSpeed = 1.5f, bool immediately = false) {
        MavloGameConfig config;
        config.activateBallsImmediately = immediately ? 1 : 0;
        sdk.Sdk().SetRemoteConfig(config);
        // Without gravity the pocket's balls stay where they are put and the starter keeps a
        // steady speed, so a ball wakes only through the wave or a touch.
        scene.GetSystem<PhysicsWorld>().SetGravity({0, 0});
        scene.CreateObject("Services")->AddComponent<BallsManager>();
        std::string kids;
        for (int i = 0; i < count; ++i)
            kids += std::string(i ? "," : "") + R"({"name": "Ball", "position": [)" + test::Num(-1.05f + 0.3f * static_cast<float>(i)) +
                    R"(, 0, 0], "scale": [0.3, 0.3, 0.3], "components": [{"type": "Rigidbody2D"},
                    {"type": "CircleCollider2D", "radius": 0.5}, {"type": "Ball", "currentState": 0}]})";
        std::string json = R"({"root": {"name": "Pocket", "components": [{"type": "CircleCollider2D", "isTrigger": true, "radius": 1.5},
            {"type": "HoleWithBalls"}], "children": [)" + kids + "]}}";
        std::string error;
        auto t = Template::FromText(json, "Pocket", error);
        EXPECT_TRUE(t) << error;
        // The fields are set in the callback while the copy is being made, so the hole already has
        // them when the frame at the end of this constructor runs.
        pocket = scene.Instantiate(*t, nullptr, [&](GameObject& copy) {
            auto* h = copy.GetComponent<HoleWithBalls>();
            h->forceFloating = floating;
            h->WaveSpeed = waveSpeed;
        });
        pocket->GetTransform().SetPosition({0, 5, 0});
        hole = pocket->GetComponent<HoleWithBalls>();
        for (Ball* b : pocket->GetComponentsInChildren<Ball>()) balls.emplace_back(b);
        StepFrames(scene, 1);
    }
    CircleCollider2D& Circle() { return *pocket->GetComponent<CircleCollider2D>(); }
    /// An active ball passing down through the right of the pocket's circle, touching none of its balls.
    Ball* Starter() {
        // At x = 1.38 the ball's left edge is at 1.23, just clear of the last ball's right edge at
        // 1.2, yet still inside the circle's 1.5. Falling 3 units a second from y = 7.5, it meets
        // the circle after about half a second, well within the 60 frames the tests wait.
        Ball* b = MakeGameBall(scene, {1.38f, 7.5f});
        b->Rigidbody()->SetVelocity({0, -3});
        return b;
    }
    int Inactive() {
        int n = 0;
        for (auto& b : balls) n += b && b->State() == Ball::BallState::Inactive ? 1 : 0;
        return n;
    }
};

TEST(HoleWithBallsTest, WithoutForceFloatingThePocketKeepsItsLayoutAndItsTriggerOff) {
    PocketScene p(false);
    EXPECT_FALSE(p.Circle().Enabled());
    for (size_t i = 0; i < p.balls.size(); ++i) {
        Vec3 at = p.balls[i]->GetTransform().Position();
        EXPECT_NEAR(at.x, -1.05f + 0.3f * static_cast<float>(i), 1e-4f);
        EXPECT_NEAR(at.y, 5.0f, 1e-4f);
    }
    EXPECT_EQ(p.hole->BallsInHole().size(), p.balls.size());
    // In 60 frames the starter passes right through the circle's area, so the unchanged count
    // shows that a disabled trigger starts no wave.
    p.Starter();
    StepFrames(p.scene, 60);
    EXPECT_EQ(p.Inactive(), 8) << "no trigger, no wave: only a touch wakes a ball";
}

TEST(HoleWithBallsTest, ForceFloatingScattersTheBallsInsideTheCircleAndArmsTheTrigger) {
    PocketScene p(true, 30);
    EXPECT_TRUE(p.Circle().Enabled());
    for (auto& b : p.balls) {
        Vec3 local = b->GetTransform().LocalPosition();
        // The farthest a ball's middle may lie is 0.9 * 1.5 - 0.15 = 1.2, which keeps the whole
        // ball within nine tenths of the circle's radius.
        EXPECT_LE(local.xy().Length(), 0.9f * 1.5f - 0.5f * 0.3f + 1e-4f);
    }
}

TEST(HoleWithBallsTest, TheWaveSpreadsFromWhereTheStarterEnteredAndWakesEachBallOnce) {
    PocketScene p(true, 8, 0.3f);  // slowed from 1.5 a frame, so its spread can be read
    // Back into a row, left to right, so the wave's order can be read.
    for (size_t i = 0; i < p.balls.size(); ++i) p.balls[i]->GetTransform().SetLocalPosition({-1.05f + 0.3f * static_cast<float>(i), 0, 0});
    // One ball is woken by hand before the wave gets there; the wave must leave it alone.
    Ball& early = *p.balls[1];
    Handle<Ball> starter(p.Starter());
    int frames = 0;
    while (p.Inactive() == 8 && frames++ < 60) StepFrames(p.scene, 1);
    ASSERT_LT(p.Inactive(), 8) << "the wave started";
    // The wave has only just begun at the right end, and this ball is second from the left, so it
    // is woken by hand before the wave can reach it.
    early.SetState(Ball::BallState::Active);
    std::vector<int> wokenOnFrame(p.balls.size(), -1);
    // States are read before each step, so frame 0 records the balls already awake when the loop
    // starts. Ten frames at 0.3 carry the wave 3 units, more than the 2.1 between the first and
    // last ball.
    for (int f = 0; f < 10; ++f) {
        for (size_t i = 0; i < p.balls.size(); ++i)
            if (wokenOnFrame[i] < 0 && p.balls[i]->State() != Ball::BallState::Inactive) wokenOnFrame[i] = f;
        EXPECT_EQ(early.State(), Ball::BallState::Active) << "never woken a second time, frame " << f;
        StepFrames(p.scene, 1);
    }
    EXPECT_EQ(p.Inactive(), 0);
    // It entered on the right: the right end goes first, the left end frames later.
    for (size_t i = 0; i + 1 < p.balls.size(); ++i) {
        if (i == 1) continue;
        // A higher index lies further right and so nearer the starter. Ball 1 was woken by hand
        // and says nothing about the wave, so it is skipped and ball 0 is compared with ball 2.
        EXPECT_GE(wokenOnFrame[i], wokenOnFrame[i + 1 == 1 ? 2 : i + 1]) << "nearer balls first, ball " << i;
    }
    // A gap of more than one frame shows that the wave travels and does not wake the whole row at
    // once.
    EXPECT_GT(wokenOnFrame[0], wokenOnFrame[7] + 1);
    EXPECT_TRUE(p.hole->BallsInHole().empty());
}

TEST(HoleWithBallsTest, AWaveWhoseStarterIsGoneStopsWhereItReached) {
    PocketScene p(true, 8, 0.3f);
    for (size_t i = 0; i < p.balls.size(); ++i) p.balls[i]->GetTransform().SetLocalPosition({-1.05f + 0.3f * static_cast<float>(i), 0, 0});
    Ball* starter = p.Starter();
    int frames = 0;
    while (p.Inactive() == 8 && frames++ < 60) StepFrames(p.scene, 1);
    ASSERT_LT(p.Inactive(), 8);
    GameObject::Destroy(&starter->GetGameObject());
    StepFrames(p.scene, 1);
    // Counted after the frame that follows the destruction. Some balls must still be asleep, or
    // the test would prove nothing; 20 more frames would have carried a living wave 6 units,
    // across the whole row.
    int left = p.Inactive();
    EXPECT_GT(left, 0);
    StepFrames(p.scene, 20);
    EXPECT_EQ(p.Inactive(), left) << "the rest wait for something else to wake them";
}

}  // namespace
}  // namespace df
