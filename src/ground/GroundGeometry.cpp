#include "ground/GroundGeometry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ground/Convert.h"
#include "platform/core/Log.h"

namespace df {

namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using Utils::Convert;

// The arc angles are built from the single-precision values of pi, pi/2 and 3pi/2 so that the
// cutter's points match to the integer unit whatever the platform's double constants are.
constexpr double kPi = static_cast<double>(3.14159274101257f);
constexpr double kHalfPi = static_cast<double>(1.57079637050629f);
constexpr double kThreeHalfPi = static_cast<double>(4.71238899230957f);

// Far beyond any real cutter (a radius of about 21000 world units); guards memory against a
// nonsense radius.
constexpr int64_t kMaxPointsPerHalfCircle = 1 << 16;

void AppendHalfCircle(Path& path, IntPoint centre, cInt radius, int64_t n, float angle, double startAngle) {
    const double r = static_cast<double>(radius);
    for (int64_t i = 0; i < n; ++i) {
        const float a = static_cast<float>(static_cast<double>(i) * kPi / static_cast<double>(n) +
                                           static_cast<double>(angle) + startAngle);
        const double x = r * std::cos(static_cast<double>(a)) + static_cast<double>(centre.X);
        const double y = r * std::sin(static_cast<double>(a)) + static_cast<double>(centre.Y);
        path.emplace_back(static_cast<cInt>(x), static_cast<cInt>(y));
    }
}

struct SweepPoint {
    double x, y;
};

double SweepPointDistance2(SweepPoint p, SweepPoint a, SweepPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey;
}

/// The earliest t in [0, 1] at which a + t * d comes within r of the segment pq (above 1 when it
/// never does); dd is d's squared length, above zero.
double SweepFirstContact(SweepPoint a, SweepPoint d, double dd, SweepPoint p, SweepPoint q, double r) {
    double best = 2.0;
    // The round ends: where the path enters the circle around each end point.
    for (SweepPoint c : {p, q}) {
        const double fx = a.x - c.x, fy = a.y - c.y;
        const double b = fx * d.x + fy * d.y, k = fx * fx + fy * fy - r * r;
        const double disc = b * b - dd * k;
        if (disc < 0.0) continue;
        const double t = (-b - std::sqrt(disc)) / dd;
        if (t >= 0.0 && t <= 1.0) best = std::min(best, t);
    }
    // The flat sides: where the path reaches the line r off the segment, on its own side.
    const double ex = q.x - p.x, ey = q.y - p.y, len2 = ex * ex + ey * ey;
    if (len2 > 0.0) {
        const double len = std::sqrt(len2);
        const double s0 = ((a.x - p.x) * -ey + (a.y - p.y) * ex) / len;
        const double sd = (d.x * -ey + d.y * ex) / len;
        if (sd != 0.0 && std::fabs(s0) > r) {
            const double t = ((s0 > 0.0 ? r : -r) - s0) / sd;
            const double u = ((a.x + t * d.x - p.x) * ex + (a.y + t * d.y - p.y) * ey) / len2;
            if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0) best = std::min(best, t);
        }
    }
    return best;
}

/// The clipper every cut of this thread runs on, emptied before each use. A fresh one per pass
/// grows its lists of edges, bounds and output from nothing again, twice for every piece a
/// finger step reaches; kept, they keep their room (about 5 % of a finger step on a level cut
/// many times). The results are the same: what the clipper gives depends only on its inputs.
ClipperLib::Clipper& ReusedClipper(bool strictlySimple) {
    thread_local ClipperLib::Clipper clipper;
    clipper.Clear();
    clipper.StrictlySimple(strictlySimple);
    return clipper;
}

SweepPoint SweepWorldPoint(const IntPoint& p) { return {static_cast<double>(p.X) * 0.01, static_cast<double>(p.Y) * 0.01}; }

}  // namespace

float GroundGeometry::SweepContact(const Path& outline, Vec2 from, Vec2 to, float startReach, float sweepReach) {
    const size_t n = outline.size();
    if (n < 2) return -1.0f;
    const SweepPoint a{from.x, from.y};
    const SweepPoint d{static_cast<double>(to.x) - a.x, static_cast<double>(to.y) - a.y};
    const double r0 = std::max(static_cast<double>(startReach), 0.0), r = std::max(static_cast<double>(sweepReach), 0.0);
    const double reach = std::max(r0, r);
    const double loX = std::min(a.x, a.x + d.x) - reach, hiX = std::max(a.x, a.x + d.x) + reach;
    const double loY = std::min(a.y, a.y + d.y) - reach, hiY = std::max(a.y, a.y + d.y) + reach;
    const double dd = d.x * d.x + d.y * d.y;
    bool inside = false;
    double first = 2.0;
    SweepPoint p = SweepWorldPoint(outline[n - 1]);
    for (size_t i = 0; i < n; ++i) {
        const SweepPoint q = SweepWorldPoint(outline[i]);
        if ((q.y > a.y) != (p.y > a.y) && a.x < p.x + (a.y - p.y) * (q.x - p.x) / (q.y - p.y)) inside = !inside;
        // Most edges of a long outline lie far from a short sweep: their boxes tell at once.
        const bool away = std::max(p.x, q.x) < loX || std::min(p.x, q.x) > hiX || std::max(p.y, q.y) < loY ||
                          std::min(p.y, q.y) > hiY;
        if (!away) {
            if (SweepPointDistance2(a, p, q) <= r0 * r0) return 0.0f;
            if (dd > 0.0) first = std::min(first, SweepFirstContact(a, d, dd, p, q, r));
        }
        p = q;
    }
    if (inside) return 0.0f;
    return first <= 1.0 ? static_cast<float>(first) : -1.0f;
}

Path GroundGeometry::GetCutterTouchPath(IntPoint toPoint, IntPoint fromPoint, cInt radius) {
    // Differences through double: exact for any coordinate a level can hold, and no overflow.
    const float dy = static_cast<float>(static_cast<double>(toPoint.Y) - static_cast<double>(fromPoint.Y));
    const float dx = static_cast<float>(static_cast<double>(toPoint.X) - static_cast<double>(fromPoint.X));
    const float angle = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));

    const double count = static_cast<double>(radius) * 0.03 + 8.0;
    Path path;
    if (!(count < static_cast<double>(kMaxPointsPerHalfCircle))) {
        Log::Warning("Cutter radius " + std::to_string(radius) + " is too large; nothing is cut");
        return path;
    }
    const int64_t n = static_cast<int64_t>(count);
    if (n <= 0) return path;

    path.reserve(static_cast<size_t>(2 * n));
    AppendHalfCircle(path, fromPoint, radius, n, angle, kHalfPi);
    AppendHalfCircle(path, toPoint, radius, n, angle, kThreeHalfPi);
    return path;
}

Paths GroundGeometry::CutPath(const Path& subject, const Paths& clipPaths) {
    Paths solution;
    try {
        // Two passes, although one strictly simple difference gives the same sand to within
        // slivers thinner than a unit: the strict sweep closes a sliver where the rounded x of
        // its two edges meet on a scan line, and a single pass also scans at the cutter's
        // vertices, so it closes some slivers a unit sooner; it also starts and orders the
        // pieces' outlines differently in about one cut in ten. Either is a sound cut, but the
        // balls feel the difference: recorded solutions then end with other ball counts and
        // some lose a star.
        Paths difference;
        ClipperLib::Clipper& clipper = ReusedClipper(false);
        clipper.AddPath(subject, ClipperLib::ptSubject, true);
        clipper.AddPaths(clipPaths, ClipperLib::ptClip, true);
        clipper.Execute(ClipperLib::ctDifference, difference, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        // SimplifyPolygons(difference, pftPositive), on the same clipper.
        ClipperLib::Clipper& simplify = ReusedClipper(true);
        simplify.AddPaths(difference, ClipperLib::ptSubject, true);
        simplify.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftPositive, ClipperLib::pftPositive);
    } catch (const ClipperLib::clipperException& e) {
        // Only coordinates beyond the clipper's range get here; keep the piece as it was.
        Log::Error(std::string("Ground cut failed, piece left unchanged: ") + e.what());
        return {subject};
    }
    return solution;
}

namespace {

struct IntBounds {
    ClipperLib::cInt minX, minY, maxX, maxY;
};

IntBounds BoundsOf(const Path& path) {
    IntBounds b{path.front().X, path.front().Y, path.front().X, path.front().Y};
    for (const ClipperLib::IntPoint& p : path) {
        b.minX = std::min(b.minX, p.X), b.maxX = std::max(b.maxX, p.X);
        b.minY = std::min(b.minY, p.Y), b.maxY = std::max(b.maxY, p.Y);
    }
    return b;
}

/// `outer` with its `holes`, cut along y = `at` into its parts below and above the line.
Paths SplitAcross(const Path& outer, const Paths& holes, ClipperLib::cInt at) {
    const IntBounds b = BoundsOf(outer);
    Paths parts;
    for (const auto& [bottom, top] : {std::pair{b.minY - 1, at}, std::pair{at, b.maxY + 1}}) {
        const Path window{{b.minX - 1, bottom}, {b.maxX + 1, bottom}, {b.maxX + 1, top}, {b.minX - 1, top}};
        ClipperLib::Clipper& clipper = ReusedClipper(true);
        clipper.AddPath(outer, ClipperLib::ptSubject, true);
        clipper.AddPaths(holes, ClipperLib::ptSubject, true);
        clipper.AddPath(window, ClipperLib::ptClip, true);
        Paths side;
        clipper.Execute(ClipperLib::ctIntersection, side, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        for (Path& p : side) parts.push_back(std::move(p));
    }
    return parts;
}

}  // namespace

Paths GroundGeometry::SplitAtHoles(Paths parts) {
    auto isHole = [](const Path& p) { return !p.empty() && !ClipperLib::Orientation(p); };
    // Each round opens at least the hole it cuts through; a cap keeps a damaged outline from
    // looping for ever (its remaining holes are then left filled, as before any split).
    for (int round = 0; round < 64 && std::any_of(parts.begin(), parts.end(), isHole); ++round) {
        const auto hole = std::find_if(parts.begin(), parts.end(), isHole);
        const ClipperLib::IntPoint inside = hole->front();
        const auto outer = std::find_if(parts.begin(), parts.end(), [&](const Path& p) {
            return !isHole(p) && ClipperLib::PointInPolygon(inside, p) != 0;
        });
        if (outer == parts.end()) break;
        Paths holes;
        for (const Path& p : parts)
            if (isHole(p) && ClipperLib::PointInPolygon(p.front(), *outer) != 0) holes.push_back(p);
        const IntBounds h = BoundsOf(*hole);
        Paths halves = SplitAcross(*outer, holes, (h.minY + h.maxY) / 2);
        const size_t outerIndex = static_cast<size_t>(outer - parts.begin());
        Paths next;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (i == outerIndex) {
                if (!halves.empty()) next.push_back(std::move(halves.front()));
            } else if (!(isHole(parts[i]) && ClipperLib::PointInPolygon(parts[i].front(), parts[outerIndex]) != 0)) {
                next.push_back(std::move(parts[i]));
            }
        }
        for (size_t i = 1; i < halves.size(); ++i) next.push_back(std::move(halves[i]));
        parts = std::move(next);
    }
    std::erase_if(parts, isHole);
    return parts;
}

Paths GroundGeometry::RemoveGravelFromPath(const Path& path, const Paths& gravels) { return CutPath(path, gravels); }

Path GroundGeometry::GravelRect(float startY, float endY) {
    return {
        Convert::ToIntPoint({-kGravelHalfWidth, startY}),
        Convert::ToIntPoint({kGravelHalfWidth, startY}),
        Convert::ToIntPoint({kGravelHalfWidth, endY}),
        Convert::ToIntPoint({-kGravelHalfWidth, endY}),
    };
}

Paths GroundGeometry::StripPaths(Vec2 position, Vec2 size, float cutRadius) {
    const cInt left = Convert::ToIntUnits(position.x - size.x * 0.5f);
    const cInt top = Convert::ToIntUnits(position.y + size.y * 0.5f);
    const cInt width = Convert::ToIntUnits(size.x);
    cInt stripHeight = Convert::ToIntUnits(cutRadius * kStripHeightFactor);
    cInt remaining = Convert::ToIntUnits(size.y);
    cInt bottom = top - remaining;

    Paths strips;
    if (remaining <= 0) return strips;
    if (stripHeight <= 0) {
        // A zero strip height would never finish; one piece for the whole area still plays.
        Log::Warning("Cut radius " + std::to_string(cutRadius) + " gives no strip height; ground built as one piece");
        stripHeight = remaining;
    }
    while (remaining > 0) {
        // Single precision, like every ground conversion, so strip edges land on the same integers everywhere.
        const float stripTopF = static_cast<float>(bottom) + static_cast<float>(std::min(remaining, stripHeight));
        const cInt stripTop = static_cast<cInt>(stripTopF);
        strips.push_back({{left, bottom}, {left + width, bottom}, {left + width, stripTop}, {left, stripTop}});
        remaining -= stripHeight;
        bottom += stripHeight;
    }
    return strips;
}

}  // namespace df
