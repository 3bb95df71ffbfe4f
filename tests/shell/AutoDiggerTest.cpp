#include <gtest/gtest.h>

#include <cmath>

#include "shell/AutoDigger.h"

namespace df {
namespace {

// The digger goes back for the balls at rest heap by heap: a heap strung out along a hollow is
// one heap (neighbour to neighbour, not within a radius of its first ball), the biggest comes
// first, and a channel under a heap starts at its lowest ball.
TEST(AutoDiggerTest, RestingBallsAreGroupedIntoHeapsBiggestFirst) {
    struct Case {
        const char* what;
        std::vector<Vec2> balls;
        std::vector<int> sizes;
        std::vector<Vec2> lowest;
    };
    std::vector<Case> cases = {
        {"nothing at rest", {}, {}, {}},
        {"a string of balls along a hollow, 0.5 apart",
         {{0, 10}, {0.5f, 9.9f}, {1, 9.8f}, {1.5f, 9.7f}, {2, 9.6f}, {2.5f, 9.5f}},
         {6},
         {{2.5f, 9.5f}}},
        {"a small heap on a ledge above a big one in a hollow",
         {{-3, 20}, {-3.3f, 20}, {2, 5}, {2.3f, 5}, {2.6f, 5.1f}, {2.15f, 4.8f}},
         {4, 2},
         {{2.15f, 4.8f}, {-3, 20}}},
        {"two lone balls", {{0, 0}, {5, 5}}, {1, 1}, {{0, 0}, {5, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto groups = AutoDigger::GroupBalls(c.balls, 0.9f);
        ASSERT_EQ(groups.size(), c.sizes.size());
        for (size_t k = 0; k < groups.size(); ++k) {
            EXPECT_EQ(groups[k].balls, c.sizes[k]) << k;
            EXPECT_NEAR(groups[k].lowest.x, c.lowest[k].x, 1e-4f) << k;
            EXPECT_NEAR(groups[k].lowest.y, c.lowest[k].y, 1e-4f) << k;
        }
    }
}

// A widened stroke zigzags between its line and the line above, so one finger cuts the channel
// wider all along: it starts and ends where the stroke does, never leaves a gap longer than
// half a unit on either line, and strays nowhere else.
TEST(AutoDiggerTest, AWidenedStrokeCoversItsLineAndTheLineAboveWithoutGaps) {
    std::vector<Vec2> stroke{{0, 10}, {2, 8}, {2.2f, 7.9f}, {4, 4}};
    std::vector<Vec2> wide = AutoDigger::Widened(stroke, AutoDigger::kWiden);
    ASSERT_GE(wide.size(), 2u);
    EXPECT_EQ(wide.front(), stroke.front());
    EXPECT_EQ(wide.back(), stroke.back());
    auto distanceToLine = [&](Vec2 p) {
        float best = 1e9f;
        for (size_t k = 0; k + 1 < stroke.size(); ++k) {
            Vec2 a = stroke[k], d = stroke[k + 1] - a;
            float t = std::clamp(((p - a).x * d.x + (p - a).y * d.y) / (d.x * d.x + d.y * d.y), 0.0f, 1.0f);
            best = std::min(best, (a + d * t - p).Length());
        }
        return best;
    };
    Vec2 lastLow = wide.front(), lastHigh = wide.front() + Vec2{0, AutoDigger::kWiden};
    for (Vec2 p : wide) {
        bool low = distanceToLine(p) < 1e-3f;
        bool high = distanceToLine(p - Vec2{0, AutoDigger::kWiden}) < 1e-3f;
        ASSERT_TRUE(low || high) << "(" << p.x << ", " << p.y << ") is on neither line";
        if (low) {
            EXPECT_LE((p - lastLow).Length(), 0.5f + 1e-3f) << "gap on the line before (" << p.x << ", " << p.y << ")";
            lastLow = p;
        } else {
            EXPECT_LE((p - lastHigh).Length(), 0.5f + 1e-3f) << "gap above before (" << p.x << ", " << p.y << ")";
            lastHigh = p;
        }
    }
    // A single point cannot be widened into a stroke and stays as it is.
    EXPECT_EQ(AutoDigger::Widened({{1, 1}}, AutoDigger::kWiden).size(), 1u);
}

}  // namespace
}  // namespace df
