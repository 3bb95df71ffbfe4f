/*
 * Checks how balls that overlap the sand are moved out of it, first as pure geometry and then in a
 * running level. FindExit gets hand-made outlines and must name a point and a direction that lead
 * into open air. The level tests bury balls at chosen places, run the game, and look at where they
 * end up and at PushCount, which shows whether balls were pushed when they had no need of it.
 */
#include <gtest/gtest.h>

#include "balls/Ball.h"
#include "ground/DeviceFixtures.h"
#include "ground/SandPushOut.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace df {
namespace {

using test::BallJson;
using test::GameHarness;

// Corners go counter-clockwise from the lower left, in integer units of which 100 make one world
// unit.
ClipperLib::Path Rect(int x0, int y0, int x1, int y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

TEST(SandPushOutTest, TheWayOutIsTheNearestSideThatOpensOntoAir) {
    // Two strips stacked: 0-100 and 100-200 across x 0-400, in integer units.
    ClipperLib::Path lower = Rect(0, 0, 400, 100), upper = Rect(0, 100, 400, 200);
    std::vector<const ClipperLib::Path*> both{&lower, &upper};
    struct Case {
        const char* what;
        Vec2 centre;
        Vec2 expectNormal;
    };
    // The centres are in world units, so the strips span x 0 to 4 and y 0 to 2. At y 0.95 the
    // shared edge is only 0.05 away and the bottom 0.95, yet the bottom must win, because crossing
    // the shared edge would leave the ball in sand.
    const Case cases[] = {
        {"near the bottom", {2.0f, 0.1f}, {0, -1}},
        {"near the top", {2.0f, 1.9f}, {0, 1}},
        {"near the left side", {0.2f, 0.5f}, {-1, 0}},
        // The shared edge at 1.0 is nearer, but it leads into the other strip.
        {"just under the shared edge", {2.0f, 0.95f}, {0, -1}},
        {"just over the shared edge", {2.0f, 1.05f}, {0, 1}},
    };
    for (const Case& c : cases) {
        Vec2 exit, normal;
        ASSERT_TRUE(SandPushOut::FindExit(both, c.centre, 0.15f, exit, normal)) << c.what;
        EXPECT_NEAR(normal.x, c.expectNormal.x, 1e-4f) << c.what;
        EXPECT_NEAR(normal.y, c.expectNormal.y, 1e-4f) << c.what;
        // PointInPolygon gives 1 for inside, 0 for outside and -1 for on the edge. Comparing with
        // 1 lets an exit lie exactly on an outline, but not within either strip.
        for (const auto* o : both)
            EXPECT_NE(ClipperLib::PointInPolygon({std::lround(exit.x * 100), std::lround(exit.y * 100)}, *o), 1) << c.what;
    }
    Vec2 exit, normal;
    // Half a unit above the top strip; the next point is a full unit to the right of both. Neither
    // centre is in sand, so there is nothing to leave.
    EXPECT_FALSE(SandPushOut::FindExit(both, {2.0f, 2.5f}, 0.15f, exit, normal)) << "a ball in the air stays where it is";
    EXPECT_FALSE(SandPushOut::FindExit(both, {5.0f, 0.5f}, 0.15f, exit, normal));
}

struct Case {
    const char* what;
    Vec2 at;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    bool (*ok)(Vec2 p);
};

TEST(SandPushOutTest, ABallPlacedInsideSandIsPushedOutAndNeverFallsThrough) {
    // Sand from 3 to 10, x from -2 to 2, with an open pocket at (-1, 8).
    const Case cases[] = {
        {"just under the surface: it ends up lying on the sand", {0.0f, 9.7f}, [](Vec2 p) { return p.y > 10.0f && p.y < 10.3f; }},
        {"beside the right side: out to the right", {1.85f, 6.0f}, [](Vec2 p) { return p.x > 2.0f; }},
        {"over the bottom: out below and falling", {0.5f, 3.2f}, [](Vec2 p) { return p.y < 3.0f; }},
        {"in the middle of a strip: out of the nearer side", {1.2f, 5.9f}, [](Vec2 p) { return p.x > 2.0f; }},
    };
    for (const Case& c : cases) {
        GameHarness game({.levels = {{"Sand", 10.0f, 3.0f, 4.0f,
                                      {test::SpawnerJson(-1.0f, 8.0f, 3, 0, 0.2f, 0.6f), BallJson("Buried", c.at.x, c.at.y)}}}});
        Transform* t = game.CurrentLevel().GetTransform().Find("Buried");
        ASSERT_NE(t, nullptr);
        Handle<Ball> ball(t->GetGameObject().GetComponent<Ball>());
        // Kept short so that the ball is judged soon after the push, before the one let out below
        // has fallen far.
        game.Run(0.1f);
        ASSERT_TRUE(ball) << c.what;
        Vec2 p = ball->GetTransform().Position().xy();
        EXPECT_FALSE(game.IsSand(p)) << c.what;
        EXPECT_TRUE(c.ok(p)) << c.what << " at " << p.x << ", " << p.y;
    }
}

TEST(SandPushOutTest, ABallPushedOntoTheSurfaceStaysThereAndBallsInTheOpenAreLeftAlone) {
    GameHarness game({.levels = {{"Sand", 10.0f, 3.0f, 4.0f,
                                  {test::SpawnerJson(-1.0f, 8.0f, 3, 0, 0.2f, 0.6f), BallJson("Buried", 0.6f, 9.75f),
                                   BallJson("Free", -1.0f, 8.0f, 0.25f)}}}});
    Transform& root = game.CurrentLevel().GetTransform();
    Handle<Ball> buried(root.Find("Buried")->GetGameObject().GetComponent<Ball>());
    SandPushOut* pushOut = game.GetScene().FindObjectOfType<SandPushOut>();
    ASSERT_NE(pushOut, nullptr) << "every level's ground keeps its sand solid";
    // Two seconds give a ball that sinks back or jitters time to show it.
    game.Run(2.0f);
    ASSERT_TRUE(buried);
    // The surface is at 10 and the ball's centre rests 0.15 above it.
    EXPECT_NEAR(buried->GetTransform().Position().y, 10.15f, 0.05f) << "resting on top, not sinking";
    EXPECT_LT(buried->Rigidbody()->Velocity().Length(), 0.5f);
    // A second push would mean that the first had left the ball in the sand, or that a ball in the
    // pocket was taken for a buried one.
    EXPECT_EQ(pushOut->PushCount(), 1) << "once out, the ball and the balls of the pocket need nothing more";
}

TEST(SandPushOutTest, BallsThatAreNoSolidAreLeftWhereTheyAre) {
    // A ball a snowball is taking in is a trigger moved by its owner; a hidden one is not there.
    GameHarness game({.levels = {{"Sand", 10.0f, 3.0f, 4.0f,
                                  {test::SpawnerJson(-1.0f, 8.0f, 3, 0, 0.2f, 0.6f), BallJson("Ghost", 0.5f, 6.0f, 0.3f, 0.0f),
                                   BallJson("Hidden", -0.5f, 5.0f, 0.3f, 0.0f)}}}});
    Transform& root = game.CurrentLevel().GetTransform();
    // Both states are set before the first frame, so neither ball is ever a visible solid while
    // the game runs.
    root.Find("Ghost")->GetGameObject().GetComponent<CircleCollider2D>()->SetIsTrigger(true);
    root.Find("Hidden")->GetGameObject().SetActive(false);
    game.Run(0.5f);
    EXPECT_NEAR(Vec2::Distance(root.Find("Ghost")->Position().xy(), {0.5f, 6.0f}), 0.0f, 1e-3f);
    EXPECT_NEAR(Vec2::Distance(root.Find("Hidden")->Position().xy(), {-0.5f, 5.0f}), 0.0f, 1e-3f);
    EXPECT_EQ(game.GetScene().FindObjectOfType<SandPushOut>()->PushCount(), 0);
}

}  // namespace
}  // namespace df
