#include <gtest/gtest.h>

#include <cmath>

#include "ground/DrawnOutline.h"
#include "support/LevelScene.h"

namespace df {
namespace {

bool Inside(const std::vector<Vec2>& poly, Vec2 p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    return in;
}

float MaxTurnDegrees(const std::vector<Vec2>& poly) {
    float worst = 0.0f;
    for (size_t i = 0, n = poly.size(); i < n; ++i) {
        Vec2 u = poly[i] - poly[(i + n - 1) % n], v = poly[(i + 1) % n] - poly[i];
        float turn = std::fabs(std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y)) * kRad2Deg;
        worst = std::max(worst, turn);
    }
    return worst;
}

std::vector<Vec2> Reversed(std::vector<Vec2> v) { return {v.rbegin(), v.rend()}; }

/// A strip 3 wide from y 0 to 1.14 whose left side is a dug channel wall at x = -1.005: its
/// points, every 0.07, fall on whole hundredths, now -1.00, now -1.01.
std::vector<Vec2> StripWithJitteryWall() {
    std::vector<Vec2> s{{-1.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 1.14f}, {-1.0f, 1.14f}};
    for (int i = 1; i < 16; ++i) s.push_back({i % 3 ? -1.01f : -1.0f, 1.14f - 0.07f * static_cast<float>(i)});
    return s;
}

TEST(DrawnOutlineTest, AStraightWallLosesItsJitterWhicheverWayTheOutlineRuns) {
    for (bool reversed : {false, true}) {
        auto strip = reversed ? Reversed(StripWithJitteryWall()) : StripWithJitteryWall();
        auto drawn = DrawnOutline::From(strip);
        EXPECT_EQ(drawn.size(), 4u) << "reversed " << reversed;
        for (Vec2 p : drawn) {
            EXPECT_NEAR(std::fabs(p.x - 0.5f), 1.5f + DrawnOutline::kGrow, 0.011f) << "the corners stand a hair outside";
            EXPECT_NEAR(std::fabs(p.y - 0.57f), 0.57f + DrawnOutline::kGrow, 1e-3f);
        }
    }
}

TEST(DrawnOutlineTest, ARoundHoleIsDrawnRoundAndCornersStaySharp) {
    // A pocket as the cutter leaves it: 24 sides, radius 1.35, a piece of its own.
    std::vector<Vec2> hole;
    for (int i = 0; i < 24; ++i) {
        float a = static_cast<float>(i) * 2.0f * kPi / 24.0f;
        hole.push_back({1.35f * std::cos(a), 1.35f * std::sin(a)});
    }
    EXPECT_NEAR(MaxTurnDegrees(hole), 15.0f, 0.01f);
    auto drawn = DrawnOutline::From(hole);
    EXPECT_GT(drawn.size(), hole.size() * 2);
    EXPECT_LT(MaxTurnDegrees(drawn), 6.0f) << "no visible facets";
    for (Vec2 p : drawn) EXPECT_NEAR(p.Length(), 1.35f + DrawnOutline::kGrow, 0.01f) << "on the circle";

    // A plain rectangle keeps its four corners.
    std::vector<Vec2> box{{0, 0}, {4, 0}, {4, 1.14f}, {0, 1.14f}};
    EXPECT_EQ(DrawnOutline::From(box).size(), 4u);
}

TEST(DrawnOutlineTest, NeighbouringStripsOverlapAlongTheirSeamDespiteTJunctions) {
    // The lower strip's top edge has the corners of a cut that ends on it; the upper strip's
    // bottom edge does not: the faces meet at T-junctions.
    std::vector<Vec2> lower{{0, 0}, {4, 0}, {4, 1.14f}, {2.6f, 1.14f}, {2.3f, 0.8f}, {1.7f, 0.8f}, {1.4f, 1.14f}, {0, 1.14f}};
    std::vector<Vec2> upper{{0, 1.14f}, {4, 1.14f}, {4, 2.28f}, {0, 2.28f}};
    auto a = DrawnOutline::From(lower), b = DrawnOutline::From(upper);
    for (float x : {0.2f, 1.0f, 1.39f, 2.61f, 3.0f, 3.9f}) {
        Vec2 seam{x, 1.14f};
        EXPECT_TRUE(Inside(a, seam) && Inside(b, seam)) << "nothing shows between the strips at x " << x;
    }
    EXPECT_FALSE(Inside(a, {2.0f, 1.0f})) << "the cut stays open";
}

// The drawn outline of every piece of a dug level covers the sand the piece holds, no more:
// a diagonal channel across the strips, as the player digs it, left pieces whose cleaned
// outline lost a corner and was drawn as a wedge across the sand.
TEST(DrawnOutlineTest, EveryPieceOfADugLevelIsDrawnAsTheSandItHolds) {
    test::LevelScene game({"Sand", 10.0f, 3.0f, 4.0f, {}});
    ASSERT_TRUE(game.Ready()) << game.error;
    game.Down(0, {-0.8f, 9.6f});
    game.Frame();
    for (float t = 0.0f; t <= 1.0f; t += 0.02f) {
        game.Move(0, {-0.8f + 1.9f * t, 9.6f - 5.8f * t});
        game.Frame();
    }
    game.Up(0, {1.1f, 3.8f});
    game.Frame();
    int pieces = 0;
    for (const auto& piece : game.Ground().Grounds()) {
        if (!piece) continue;
        std::vector<Vec2> exact;
        for (const auto& p : piece->Path()) exact.push_back({static_cast<float>(p.X) * 0.01f, static_cast<float>(p.Y) * 0.01f});
        for (const auto& drawn : {DrawnOutline::From(exact), DrawnOutline::ForWall(exact)}) {
            EXPECT_TRUE(DrawnOutline::IsSimple(drawn)) << "piece " << pieces;
            float a = std::fabs(DrawnOutline::SignedArea2(exact)), b = std::fabs(DrawnOutline::SignedArea2(drawn));
            EXPECT_NEAR(b, a, 0.02f * a + 0.2f) << "piece " << pieces;
        }
        ++pieces;
    }
    EXPECT_GT(pieces, 6);
}

}  // namespace
}  // namespace df
