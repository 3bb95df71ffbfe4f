/*
 * Checks polygon cleanup and convex decomposition on small hand-made outlines. The covering test
 * passes raw outlines through Clean first and hands the result to ConvexPieces. The pieces are
 * then judged by their properties instead of exact corners: strict convexity, a corner limit and
 * an unchanged total area.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/PolygonUtil.h"

namespace df {
namespace {

float Cross3(Vec2 a, Vec2 b, Vec2 c) { return Vec2::Cross(b - a, c - a); }

TEST(PolygonUtilTest, CleanDropsDuplicatesAndCollinearPointsAndFixesWinding) {
    // Runs clockwise, with two points 0.0001 apart (inside the 0.005 tolerance), midpoints on two
    // sides and the start repeated at the end. The unit square's four corners remain, so the
    // signed area must come out as +1.
    std::vector<Vec2> cw{{0, 0}, {0, 1}, {0, 1.0001f}, {1, 1}, {1, 0.5f}, {1, 0}, {0.5f, 0}, {0, 0}};
    std::vector<Vec2> out;
    ASSERT_TRUE(PolygonUtil::Clean(cw, 0.005f, out));
    EXPECT_EQ(out.size(), 4u);
    EXPECT_GT(PolygonUtil::SignedArea(out), 0.0f);
    EXPECT_NEAR(PolygonUtil::SignedArea(out), 1.0f, 1e-4f);
    // Degenerate input gives nothing, without failing.
    EXPECT_FALSE(PolygonUtil::Clean({{0, 0}, {1, 1}, {2, 2}}, 0.005f, out));
    EXPECT_FALSE(PolygonUtil::Clean({{0, 0}, {0, 0}}, 0.005f, out));
    EXPECT_FALSE(PolygonUtil::Clean({{0, 0}, {NAN, 1}, {1, 0}}, 0.005f, out));
}

TEST(PolygonUtilTest, ConvexPiecesCoverConcaveOutlines) {
    // A comb (many notches) and a round-bottomed channel, as cut ground looks.
    std::vector<Vec2> comb{{0, 0}, {10, 0}, {10, 3}};
    for (int i = 9; i >= 0; --i) {
        comb.push_back({static_cast<float>(i) + 0.75f, 3});
        comb.push_back({static_cast<float>(i) + 0.5f, 1});
        comb.push_back({static_cast<float>(i) + 0.25f, 3});
    }
    comb.push_back({0, 3});
    std::vector<Vec2> channel{{-4, -4}, {4, -4}, {4, 0}};
    for (int i = 0; i <= 40; ++i) {
        float t = kPi * static_cast<float>(i) / 40.0f;
        channel.push_back({1.0f * std::cos(t), -2.0f * std::sin(t)});
    }
    channel.push_back({-4, 0});

    for (const auto& raw : {comb, channel}) {
        std::vector<Vec2> outline;
        ASSERT_TRUE(PolygonUtil::Clean(raw, 0.005f, outline));
        std::vector<std::vector<Vec2>> pieces;
        PolygonUtil::ConvexPieces(outline, 8, pieces);
        float total = 0.0f;
        for (const auto& p : pieces) {
            ASSERT_GE(p.size(), 3u);
            ASSERT_LE(p.size(), 8u);
            // Asks for a strict left turn at every corner, wrapping past the end, so a straight
            // corner fails as well as a reflex one.
            for (size_t i = 0; i < p.size(); ++i) EXPECT_GT(Cross3(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]), 0.0f);
            total += PolygonUtil::SignedArea(p);
        }
        // A gap lowers the sum and an overlap raises it. The comb has ten notches of area 0.5 in a
        // 10 by 3 block, so it should total 25.
        EXPECT_NEAR(total, PolygonUtil::SignedArea(outline), 1e-3f);
        EXPECT_LT(pieces.size(), outline.size() - 2);  // triangles were merged
    }
}

}  // namespace
}  // namespace df
