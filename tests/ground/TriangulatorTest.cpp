/*
 * Checks that the triangulator turns outlines into clockwise triangles that fill them exactly. The
 * small geometry helpers work out area and containment independently of the code under test, and
 * ExpectExactClockwiseCover combines them into one check for a single outline. Comb, Star and
 * CutStripOutlines supply the larger shapes, the last by running real cuts through the ground's
 * own clipping code. Outlines that enclose no area or cross themselves are held to weaker rules in
 * a separate test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ground/Convert.h"
#include "ground/GroundGeometry.h"
#include "ground/Triangulator.h"

namespace df {
namespace {

// Shoelace sum, with j trailing i by one and starting at the last point so that the closing edge
// is included. The result is positive for counter-clockwise outlines: the square of side 2 gives
// +4, and -4 when reversed. Working in double keeps rounding below the tolerance used later.
double SignedArea(const std::vector<Vec2>& points) {
    double area = 0.0;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        area += double(points[j].x) * points[i].y - double(points[i].x) * points[j].y;
    }
    return area * 0.5;
}

// Negative for clockwise corners, positive for counter-clockwise ones: (0,0), (1,0), (0,1) gives
// +0.5.
double TriangleArea(Vec2 a, Vec2 b, Vec2 c) {
    return 0.5 * ((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x));
}

// Even-odd test: counts the edges that a ray towards positive x crosses, so the direction of the
// outline does not matter.
bool InsidePolygon(const std::vector<Vec2>& poly, Vec2 p) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        // Comparing with > at both ends counts a corner shared by two edges for the right number
        // of crossings. It also skips level edges, which would otherwise divide by zero below.
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x) {
            inside = !inside;
        }
    }
    return inside;
}

bool StrictlyInsideClockwise(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
    // A point on an edge gives a zero area and counts as outside, so two neighbouring triangles
    // cannot both claim it.
    return TriangleArea(a, b, p) < 0 && TriangleArea(b, c, p) < 0 && TriangleArea(c, a, p) < 0;
}

// Checks that the triangles are clockwise, add up to the outline's area and cover every sample
// point of the outline exactly once (and nothing outside it).
void ExpectExactClockwiseCover(const std::vector<Vec2>& poly) {
    const std::vector<uint32_t> tris = Triangulator::Triangulate(poly);
    ASSERT_EQ(tris.size() % 3, 0u);
    ASSERT_FALSE(tris.empty());
    double total = 0.0;
    for (size_t t = 0; t < tris.size(); t += 3) {
        // Has to come before the indices are used to read points; the ASSERT leaves this function
        // at once if one is out of range.
        ASSERT_LT(std::max({tris[t], tris[t + 1], tris[t + 2]}), poly.size());
        const double area = TriangleArea(poly[tris[t]], poly[tris[t + 1]], poly[tris[t + 2]]);
        EXPECT_LT(area, 0.0) << "triangle " << t / 3 << " is not clockwise";
        // Clockwise areas are negative, so subtracting them builds a positive total.
        total -= area;
    }
    const double expected = std::fabs(SignedArea(poly));
    // The tolerance grows with the outline's area, and the small constant keeps it above zero for
    // tiny shapes.
    EXPECT_NEAR(total, expected, 1e-6 * expected + 1e-9);

    Vec2 lo = poly[0], hi = poly[0];
    for (Vec2 p : poly) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    constexpr int kSteps = 37;
    int mismatches = 0;
    for (int i = 0; i < kSteps; ++i) {
        for (int j = 0; j < kSteps; ++j) {
            // Odd offsets keep samples off the outline's round coordinates.
            const Vec2 p{lo.x + (hi.x - lo.x) * (float(i) + 0.4137f) / kSteps,
                         lo.y + (hi.y - lo.y) * (float(j) + 0.5731f) / kSteps};
            // The area sum alone could hide an overlap that makes up for a gap of equal size.
            // Counting the triangles over each sample finds both: it must be 1 inside the outline
            // and 0 outside.
            int covering = 0;
            for (size_t t = 0; t < tris.size(); t += 3) {
                covering += StrictlyInsideClockwise(poly[tris[t]], poly[tris[t + 1]], poly[tris[t + 2]], p) ? 1 : 0;
            }
            if (covering != (InsidePolygon(poly, p) ? 1 : 0)) ++mismatches;
        }
    }
    // One check on the tally, so a bad result reports a single number instead of up to 1369
    // failures.
    EXPECT_EQ(mismatches, 0);
}

std::vector<Vec2> Comb(int teeth) {
    // Counter-clockwise: along the bottom, then up and down each tooth from the right.
    std::vector<Vec2> comb = {{0, 0}, {float(2 * teeth), 0}};
    // Tooth k stands from x 2k+1 to 2k+2 and rises from y 1 to 5, with a gap to its left. Six
    // teeth make 26 points. The counter must be signed, as the loop ends when it drops below zero.
    for (int k = teeth - 1; k >= 0; --k) {
        comb.push_back({float(2 * k + 2), 5});
        comb.push_back({float(2 * k + 1), 5});
        comb.push_back({float(2 * k + 1), 1});
        comb.push_back({float(2 * k), 1});
    }
    return comb;
}

std::vector<Vec2> Star(int spikes) {
    std::vector<Vec2> star;
    for (int k = 0; k < 2 * spikes; ++k) {
        const float angle = float(k) * kPi / float(spikes);
        // Even points are tips at radius 3 and odd ones are notches at radius 1, so every second
        // corner bends inwards.
        const float r = k % 2 == 0 ? 3.0f : 1.0f;
        star.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return star;
}

// A strip after a handful of player cuts, as the clipper leaves it (world units).
std::vector<std::vector<Vec2>> CutStripOutlines() {
    ClipperLib::Paths pieces = {{{0, 0}, {2000, 0}, {2000, 114}, {0, 114}}};
    // Start and end of each stroke. The third has both at the same place, a touch without a drag,
    // and the last runs from below the strip to above it, so it crosses the full height of 114.
    const ClipperLib::IntPoint strokes[][2] = {
        {{300, 150}, {700, 40}}, {{900, -20}, {950, 60}}, {{1500, 100}, {1500, 100}}, {{1200, -50}, {1200, 200}}};
    for (const auto& stroke : strokes) {
        const ClipperLib::Path cutter = GroundGeometry::GetCutterTouchPath(stroke[1], stroke[0], 45);
        ClipperLib::Paths next;
        for (const ClipperLib::Path& piece : pieces) {
            // Each stroke cuts what the strokes before it have left. One piece may come back as
            // several parts, so they are gathered in a new list that replaces the old one once the
            // stroke is done.
            for (ClipperLib::Path& part : GroundGeometry::CutPath(piece, {cutter})) next.push_back(std::move(part));
        }
        pieces = std::move(next);
    }
    std::vector<std::vector<Vec2>> outlines;
    for (const ClipperLib::Path& piece : pieces) outlines.push_back(Utils::Convert::ToVector2Array(piece));
    return outlines;
}

TEST(TriangulatorTest, CoversEveryOutlineExactlyWithClockwiseTriangles) {
    struct Case {
        std::string name;
        std::vector<Vec2> points;
    };
    // The later rows are valid but awkward: points in a straight line, points given twice, a spike
    // with no width that goes up to (2, 4) and straight back, and outlines that visit the same
    // corner twice.
    std::vector<Case> cases = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}},
        {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {"hexagon", {{2, 0}, {1, 1.7f}, {-1, 1.7f}, {-2, 0}, {-1, -1.7f}, {1, -1.7f}}},
        {"L shape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"comb", Comb(6)},
        {"star", Star(7)},
        {"collinear edges", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {1.5f, 2}, {0, 2}, {0, 1}}},
        {"repeated points", {{0, 0}, {0, 0}, {4, 0}, {4, 0}, {4, 3}, {2, 1}, {2, 1}, {0, 3}}},
        {"flat spike", {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {2, 2}, {0, 2}}},
        {"lobes touching at a corner", {{0, 0}, {2, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}, {0, 2}}},
        {"notch touching a corner", {{0, 0}, {4, 0}, {4, 4}, {2, 4}, {3, 2}, {1, 2}, {2, 4}, {0, 4}}},
    };
    const auto strips = CutStripOutlines();
    // Makes sure the cuts really split the strip; otherwise the cases added below would test
    // little.
    ASSERT_GE(strips.size(), 3u);
    for (size_t k = 0; k < strips.size(); ++k) cases.push_back({"cut strip " + std::to_string(k), strips[k]});

    for (const Case& c : cases) {
        // The triangles must come out clockwise whichever way the outline runs, so every shape is
        // tried in both directions.
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(c.name + (reversed ? " (clockwise outline)" : ""));
            std::vector<Vec2> points = c.points;
            if (reversed) std::reverse(points.begin(), points.end());
            ExpectExactClockwiseCover(points);
        }
    }
}

TEST(TriangulatorTest, DegenerateOutlinesEndWithoutHanging) {
    // Too few points, points on one line and a single repeated point enclose no area, so the
    // result must be an empty list.
    EXPECT_TRUE(Triangulator::Triangulate({}).empty());
    EXPECT_TRUE(Triangulator::Triangulate({{0, 0}, {1, 1}}).empty());
    EXPECT_TRUE(Triangulator::Triangulate({{0, 0}, {1, 1}, {2, 2}, {3, 3}}).empty());
    EXPECT_TRUE(Triangulator::Triangulate({{1, 1}, {1, 1}, {1, 1}}).empty());

    // A self-crossing bow tie is not a simple outline; whatever comes out must be well formed.
    const std::vector<Vec2> bowTie = {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {1, 3}, {-1, 1}};
    const std::vector<uint32_t> tris = Triangulator::Triangulate(bowTie);
    EXPECT_EQ(tris.size() % 3, 0u);
    // A simple outline of n points splits into at most n - 2 triangles. With 6 points that is 4
    // triangles, or 12 indices, which also bounds the output here.
    EXPECT_LE(tris.size(), 3 * (bowTie.size() - 2));
    for (uint32_t index : tris) EXPECT_LT(index, bowTie.size());
}

}  // namespace
}  // namespace df
