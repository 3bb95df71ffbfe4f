#include <gtest/gtest.h>

#include <algorithm>
#include <clipper.hpp>
#include <cmath>
#include <limits>
#include <numbers>

#include "ground/Convert.h"
#include "ground/GroundGeometry.h"
#include "platform/core/Log.h"

namespace df {
namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

constexpr ClipperLib::cInt kDefaultRadius = 60;  // 0.6 world units

Path Rect(ClipperLib::cInt left, ClipperLib::cInt bottom, ClipperLib::cInt right, ClipperLib::cInt top) {
    return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

double TotalArea(const Paths& paths) {
    double area = 0.0;
    for (const Path& p : paths) area += ClipperLib::Area(p);
    return area;
}

// Area of the part of `paths` inside `window`.
double AreaInside(const Paths& paths, const Path& window) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    clipper.AddPath(window, ClipperLib::ptClip, true);
    Paths inside;
    clipper.Execute(ClipperLib::ctIntersection, inside, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return TotalArea(inside);
}

double Distance(IntPoint a, IntPoint b) { return std::hypot(double(a.X - b.X), double(a.Y - b.Y)); }

TEST(GroundCutterTest, TapGivesARegularDiscAroundTheFinger) {
    const IntPoint finger{500, -300};
    const Path disc = GroundGeometry::GetCutterTouchPath(finger, finger, kDefaultRadius);

    ASSERT_EQ(disc.size(), 18u);  // 9 points per half circle at the default radius
    EXPECT_TRUE(ClipperLib::Orientation(disc));
    for (size_t k = 0; k < disc.size(); ++k) {
        // Truncation moves a point by less than one unit on each axis.
        EXPECT_NEAR(Distance(disc[k], finger), 60.0, 1.5) << k;
        const double expected = 90.0 + 20.0 * double(k);
        const double actual =
            std::atan2(double(disc[k].Y - finger.Y), double(disc[k].X - finger.X)) * 180.0 / std::numbers::pi;
        EXPECT_NEAR(std::remainder(actual - expected, 360.0), 0.0, 1.5) << k;
    }
}

TEST(GroundCutterTest, DragGivesACapsuleWithOneArcAtEachEnd) {
    const IntPoint from{0, 0};
    const IntPoint to{1000, 0};
    const Path capsule = GroundGeometry::GetCutterTouchPath(to, from, kDefaultRadius);

    ASSERT_EQ(capsule.size(), 18u);
    EXPECT_TRUE(ClipperLib::Orientation(capsule));
    for (size_t k = 0; k < 9; ++k) EXPECT_NEAR(Distance(capsule[k], from), 60.0, 1.5) << k;
    for (size_t k = 9; k < 18; ++k) EXPECT_NEAR(Distance(capsule[k], to), 60.0, 1.5) << k;
    // The first arc starts straight above the start (drag to the right, +90 degrees), the second
    // straight below the end.
    EXPECT_NEAR(double(capsule[0].X), 0.0, 1.0);
    EXPECT_NEAR(double(capsule[0].Y), 60.0, 1.0);
    EXPECT_NEAR(double(capsule[9].X), 1000.0, 1.0);
    EXPECT_NEAR(double(capsule[9].Y), -60.0, 1.0);
    // Convex, and about the cutter's width all along the drag.
    for (size_t k = 0; k < capsule.size(); ++k) {
        const IntPoint a = capsule[k], b = capsule[(k + 1) % 18], c = capsule[(k + 2) % 18];
        EXPECT_GT(double(b.X - a.X) * double(c.Y - a.Y) - double(b.Y - a.Y) * double(c.X - a.X), 0.0) << k;
    }
    for (ClipperLib::cInt x : {0, 250, 500, 750, 1000}) {
        EXPECT_EQ(ClipperLib::PointInPolygon({x, 55}, capsule), 1) << x;
        EXPECT_EQ(ClipperLib::PointInPolygon({x, -55}, capsule), 1) << x;
    }
    EXPECT_EQ(ClipperLib::PointInPolygon({500, 62}, capsule), 0);
    EXPECT_EQ(ClipperLib::PointInPolygon({500, -62}, capsule), 0);
}

TEST(GroundCutterTest, PointCountFollowsTheRadius) {
    struct Case {
        ClipperLib::cInt radius;
        size_t points;
    };
    const Case cases[] = {{60, 18}, {100, 22}, {1000, 76}, {0, 16}, {-266, 0}, {-300, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(GroundGeometry::GetCutterTouchPath({10, 10}, {0, 0}, c.radius).size(), c.points) << c.radius;
    }
}

TEST(GroundStripsTest, StripsStackFromTheBottomAndTheTopmostTakesTheRest) {
    struct Case {
        Vec2 position;
        Vec2 size;
        float cutRadius;
        std::vector<ClipperLib::cInt> heights;  // bottom to top
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, {10.0f, 5.0f}, 0.6f, {114, 114, 114, 114, 44}},
        {{0.0f, 0.0f}, {10.0f, 2.28f}, 0.6f, {114, 114}},
        {{0.0f, 0.0f}, {4.0f, 1.0f}, 0.6f, {100}},
        {{1.5f, 20.0f}, {6.0f, 4.0f}, 1.0f, {190, 190, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size.x << "x" << c.size.y << " radius " << c.cutRadius);
        const Paths strips = GroundGeometry::StripPaths(c.position, c.size, c.cutRadius);
        ASSERT_EQ(strips.size(), c.heights.size());

        const auto left = Utils::Convert::ToIntUnits(c.position.x - c.size.x * 0.5f);
        const auto width = Utils::Convert::ToIntUnits(c.size.x);
        auto bottom = Utils::Convert::ToIntUnits(c.position.y + c.size.y * 0.5f) - Utils::Convert::ToIntUnits(c.size.y);
        for (size_t k = 0; k < strips.size(); ++k) {
            EXPECT_EQ(strips[k], Rect(left, bottom, left + width, bottom + c.heights[k])) << k;
            EXPECT_TRUE(ClipperLib::Orientation(strips[k]));
            bottom += c.heights[k];
        }
    }
}

TEST(GroundStripsTest, EmptyAreaOrZeroRadiusStillTerminates) {
    EXPECT_TRUE(GroundGeometry::StripPaths({0, 0}, {10, 0}, 0.6f).empty());
    LogCapture cap;
    cap.SetSilent(true);
    const Paths one = GroundGeometry::StripPaths({0, 0}, {10, 3}, 0.0f);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], Rect(-500, -150, 500, 150));
    EXPECT_EQ(cap.Count(LogLevel::Warning, "no strip height"), 1);
}

TEST(GroundCutTest, CutAcrossAStripSplitsItInTwo) {
    const Path strip = Rect(0, 0, 1000, 114);
    struct Case {
        const char* name;
        IntPoint from;
        IntPoint to;
    };
    // The player's cutter is 120 units tall in every direction, the strip only 114.
    const Case cases[] = {{"vertical", {500, -100}, {500, 214}}, {"horizontal", {300, 57}, {700, 57}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Path cutter = GroundGeometry::GetCutterTouchPath(c.to, c.from, kDefaultRadius);
        const Paths parts = GroundGeometry::CutPath(strip, {cutter});
        ASSERT_EQ(parts.size(), 2u);
        for (const Path& part : parts) {
            EXPECT_TRUE(ClipperLib::Orientation(part));
            ClipperLib::cInt minX = part[0].X, maxX = part[0].X;
            for (const IntPoint& p : part) minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
            EXPECT_TRUE(maxX < 500 || minX > 500) << "a part spans the cut";
        }
        EXPECT_NEAR(TotalArea(parts), ClipperLib::Area(strip) - AreaInside({cutter}, strip), 1.0);
    }
}

TEST(GroundCutTest, CutCoveringThePieceLeavesNothing) {
    const Path cutter = GroundGeometry::GetCutterTouchPath({50, 25}, {50, 25}, 200);
    EXPECT_TRUE(GroundGeometry::CutPath(Rect(0, 0, 100, 50), {cutter}).empty());
}

TEST(GroundCutTest, CutWhollyInsideLeavesTheOutlineAndAHolePath) {
    const Path piece = Rect(0, 0, 1000, 1000);
    const Path cutter = GroundGeometry::GetCutterTouchPath({500, 500}, {500, 500}, kDefaultRadius);
    const Paths parts = GroundGeometry::CutPath(piece, {cutter});

    ASSERT_EQ(parts.size(), 2u);
    const bool outerFirst = ClipperLib::Orientation(parts[0]);
    const Path& outer = outerFirst ? parts[0] : parts[1];
    const Path& hole = outerFirst ? parts[1] : parts[0];
    EXPECT_DOUBLE_EQ(ClipperLib::Area(outer), 1000.0 * 1000.0);
    EXPECT_FALSE(ClipperLib::Orientation(hole));
    EXPECT_DOUBLE_EQ(ClipperLib::Area(hole), -ClipperLib::Area(cutter));
}

TEST(GroundGravelTest, BandSpansTheFixedWidth) {
    EXPECT_EQ(GroundGeometry::GravelRect(-1.0f, 1.5f), Rect(-1000, -100, 1000, 150));
}

TEST(GroundGravelTest, GravelProtectsOnlyTheGroundInsideTheBand) {
    const Path piece = Rect(-500, -300, 500, 300);
    const Path band = GroundGeometry::GravelRect(-1.0f, 1.0f);
    const Paths gravels = {band};
    const double pieceArea = ClipperLib::Area(piece);
    const double bandPart = AreaInside({piece}, band);
    const double discArea = 60.0 * 60.0 * std::numbers::pi;

    // Wholly inside the band: nothing left to cut.
    const Path inside = GroundGeometry::GetCutterTouchPath({0, 0}, {0, 0}, kDefaultRadius);
    EXPECT_TRUE(GroundGeometry::RemoveGravelFromPath(inside, gravels).empty());
    const Paths untouched = GroundGeometry::CutPath(piece, GroundGeometry::RemoveGravelFromPath(inside, gravels));
    ASSERT_EQ(untouched.size(), 1u);
    EXPECT_DOUBLE_EQ(ClipperLib::Area(untouched[0]), pieceArea);

    // Centred on the band's top edge: only the upper half goes, the band keeps all its ground.
    const Path edge = GroundGeometry::GetCutterTouchPath({0, 100}, {0, 100}, kDefaultRadius);
    const Paths respected = GroundGeometry::CutPath(piece, GroundGeometry::RemoveGravelFromPath(edge, gravels));
    EXPECT_DOUBLE_EQ(AreaInside(respected, band), bandPart);
    EXPECT_NEAR(pieceArea - TotalArea(respected), discArea / 2.0, 0.05 * discArea);

    // The same cutter ignoring gravel takes the whole disc.
    const Paths ignored = GroundGeometry::CutPath(piece, {edge});
    EXPECT_NEAR(pieceArea - TotalArea(ignored), discArea, 0.05 * discArea);
}

TEST(GroundCutTest, OutOfRangeCoordinatesLeaveThePieceAsItWas) {
    LogCapture cap;
    cap.SetSilent(true);
    const Path piece = Rect(0, 0, 100, 100);
    const Path huge = Rect(0, 0, std::numeric_limits<ClipperLib::cInt>::max(), 50);
    const Paths result = GroundGeometry::CutPath(piece, {huge});
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0], piece);
    EXPECT_EQ(cap.Count(LogLevel::Error, "Ground cut failed"), 1);
}

}  // namespace
}  // namespace df
