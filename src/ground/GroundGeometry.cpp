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

}  // namespace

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
        ClipperLib::Clipper clipper;
        clipper.AddPath(subject, ClipperLib::ptSubject, true);
        clipper.AddPaths(clipPaths, ClipperLib::ptClip, true);
        clipper.Execute(ClipperLib::ctDifference, solution, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        ClipperLib::SimplifyPolygons(solution, ClipperLib::pftPositive);
    } catch (const ClipperLib::clipperException& e) {
        // Only coordinates beyond the clipper's range get here; keep the piece as it was.
        Log::Error(std::string("Ground cut failed, piece left unchanged: ") + e.what());
        return {subject};
    }
    return solution;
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
