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

TEST(GroundCutTest, PiecesLeftWithHolesAreCutOpenAcrossThem) {
    // Small discs wholly inside pieces, as a pit or a small drill cuts them in the middle of a
    // strip: what is left must be outlines only (a hole path made a piece of its own would be
    // sand again), covering the same sand, with nothing where the discs were.
    struct Case {
        const char* name;
        Paths pieces;
        std::vector<IntPoint> discs;
    };
    const std::vector<Case> cases = {
        {"one hole", {Rect(0, 0, 1000, 200)}, {{500, 100}}},
        {"two holes side by side", {Rect(0, 0, 1000, 200)}, {{250, 100}, {750, 90}}},
        {"two holes one above the other", {Rect(0, 0, 400, 1000)}, {{200, 250}, {200, 750}}},
        {"a hole in the second piece only", {Rect(0, 0, 1000, 200), Rect(0, 300, 1000, 500)}, {{500, 400}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paths discs;
        for (IntPoint at : c.discs) discs.push_back(GroundGeometry::GetCutterTouchPath(at, at, 30));
        Paths cut;
        for (const Path& piece : c.pieces)
            for (Path& p : GroundGeometry::CutPath(piece, discs)) cut.push_back(std::move(p));
        const double sand = TotalArea(cut);  // outlines less holes
        const Paths split = GroundGeometry::SplitAtHoles(cut);
        for (const Path& p : split) EXPECT_TRUE(ClipperLib::Orientation(p)) << "only outlines are left";
        EXPECT_NEAR(TotalArea(split), sand, 10.0);  // the new corners on the cut line round to a unit
        for (IntPoint at : c.discs)
            for (const Path& p : split) EXPECT_EQ(ClipperLib::PointInPolygon(at, p), 0) << "sand where a disc was";
    }
    // Pieces without holes come back untouched and in their order.
    const Paths plain = {Rect(0, 0, 100, 50), Rect(0, 60, 100, 90)};
    EXPECT_EQ(GroundGeometry::SplitAtHoles(plain), plain);
}

bool HasRepeatedVertex(const Path& path) {
    std::vector<std::pair<ClipperLib::cInt, ClipperLib::cInt>> points;
    for (const IntPoint& p : path) points.emplace_back(p.X, p.Y);
    std::sort(points.begin(), points.end());
    return std::adjacent_find(points.begin(), points.end()) != points.end();
}

TEST(GroundCutTest, ANeckCutDownToAPointSplitsThereIntoTwoSimplePieces) {
    // Two wedges whose tips meet in the middle of a square leave two halves joined at one point:
    // one outline through that point twice would give a collider and a face that cross there.
    const Path square = Rect(0, 0, 200, 200);
    const Paths wedges = {{{50, 200}, {100, 100}, {150, 200}, {150, 250}, {50, 250}},
                          {{50, 0}, {50, -50}, {150, -50}, {150, 0}, {100, 100}}};
    const Paths parts = GroundGeometry::CutPath(square, wedges);
    ASSERT_EQ(parts.size(), 2u);
    for (const Path& part : parts) {
        EXPECT_FALSE(HasRepeatedVertex(part));
        EXPECT_TRUE(ClipperLib::Orientation(part));
        EXPECT_DOUBLE_EQ(ClipperLib::Area(part), 15000.0);
    }
}

TEST(GroundCutTest, ManyCutsKeepEveryPieceSimpleAndTakeAwayWhatTheCutterCovers) {
    // Strips cut again and again by discs and short strokes of every size leave slivers, necks
    // and spikes; every cut must still give simple outlines and take what its cutter covers,
    // give or take the rounding along a sliver thinner than one unit.
    Paths pieces = GroundGeometry::StripPaths({0, 0}, {8, 12}, 0.6f);
    uint32_t state = 12345;
    auto next = [&state](int range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(range));
    };
    int cuts = 0;
    for (int stroke = 0; stroke < 150; ++stroke) {
        const IntPoint from{next(800) - 400, next(1200) - 600};
        const IntPoint to{from.X + next(81) - 40, from.Y + next(81) - 40};
        const Path cutter = GroundGeometry::GetCutterTouchPath(to, from, stroke % 3 == 0 ? 60 : 10 + next(21));
        Paths after;
        for (const Path& piece : pieces) {
            const double covered = AreaInside({piece}, cutter);
            if (covered == 0.0) {
                after.push_back(piece);
                continue;
            }
            ++cuts;
            const Paths parts = GroundGeometry::CutPath(piece, {cutter});
            EXPECT_NEAR(TotalArea(parts), std::fabs(ClipperLib::Area(piece)) - covered, 50.0) << "stroke " << stroke;
            for (const Path& part : parts) {
                EXPECT_FALSE(HasRepeatedVertex(part)) << "stroke " << stroke;
                if (ClipperLib::Orientation(part)) after.push_back(part);
            }
        }
        pieces = std::move(after);
    }
    EXPECT_GT(cuts, 200) << "the strokes met the sand";
}

TEST(GroundSweepTest, ASweepTouchesWhatItReachesOrStartsInsideAndSaysWhere) {
    // An L: the square from (0, 0) to (4, 4) less its top right quarter (world units).
    const Path ell = {{0, 0}, {400, 0}, {400, 200}, {200, 200}, {200, 400}, {0, 400}};
    struct Case {
        const char* name;
        Vec2 from, to;
        float reach;
        float contact;  // negative: no contact
    };
    const Case cases[] = {
        {"far away", {10, 10}, {11, 10}, 0.6f, -1},
        {"passing the right edge, met at its corner", {4.5f, -1}, {4.5f, 5}, 0.6f, (1 - std::sqrt(0.11f)) / 6},
        {"passing beyond reach of the right edge", {4.7f, -1}, {4.7f, 5}, 0.6f, -1},
        {"a tap over the missing corner", {4.4f, 4.4f}, {4.4f, 4.4f}, 0.6f, -1},
        {"a tap within reach of the outer corner", {4.3f, -0.3f}, {4.3f, -0.3f}, 0.6f, 0},
        {"in the notch, clear of both its edges", {3.3f, 3.3f}, {3.4f, 3.4f}, 0.6f, -1},
        {"in the notch, towards its corner", {3, 3}, {2, 2}, 0.5f, 0.5f},
        {"deep inside, far from every edge", {1, 1}, {1.1f, 1}, 0.6f, 0},
        {"right across", {-1, 1}, {5, 1}, 0.1f, 0.15f},
        {"head on at a corner", {-1, -1}, {1, 1}, 0.2f, (std::numbers::sqrt2_v<float> - 0.2f) / (2 * std::numbers::sqrt2_v<float>)},
        {"a zero reach along an edge", {0, -1}, {0, 5}, 0.0f, 1.0f / 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float t = GroundGeometry::SweepContact(ell, c.from, c.to, c.reach, c.reach);
        if (c.contact < 0) {
            EXPECT_LT(t, 0.0f);
        } else {
            EXPECT_NEAR(t, c.contact, 1e-4f);
        }
        EXPECT_EQ(GroundGeometry::SweepContact(ell, c.to, c.from, c.reach, c.reach) >= 0.0f, c.contact >= 0) << "backwards";
    }
    // The start counts with its own reach: within it is a contact at once, beyond it the sweep
    // must come closer.
    EXPECT_EQ(GroundGeometry::SweepContact(ell, {4.55f, 1}, {5, 1}, 0.6f, 0.5f), 0.0f);
    EXPECT_LT(GroundGeometry::SweepContact(ell, {4.55f, 1}, {5, 1}, 0.5f, 0.6f), 0.0f);
    EXPECT_LT(GroundGeometry::SweepContact({}, {0, 0}, {1, 1}, 1.0f, 1.0f), 0.0f);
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
    // The failed cut leaves nothing behind for the next one.
    const Paths next = GroundGeometry::CutPath(piece, {Rect(50, -10, 150, 110)});
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(std::fabs(ClipperLib::Area(next[0])), 5000.0);
}

}  // namespace
}  // namespace df
