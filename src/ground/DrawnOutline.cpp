#include "ground/DrawnOutline.h"

#include <cmath>

namespace df {

namespace {
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

/// The turn at b on the way a -> b -> c, degrees, signed (left positive).
float TurnDegrees(Vec2 a, Vec2 b, Vec2 c) {
    Vec2 u = b - a, v = c - b;
    return std::atan2(Cross(u, v), Dot(u, v)) * kRad2Deg;
}

bool OnArc(float turn, float sign) {
    float t = turn * sign;
    return t >= DrawnOutline::kArcTurnMin && t <= DrawnOutline::kArcTurnMax;
}
}  // namespace

float DrawnOutline::SignedArea2(const std::vector<Vec2>& outline) {
    float a = 0.0f;
    for (size_t i = 0, n = outline.size(); i < n; ++i) a += Cross(outline[i], outline[(i + 1) % n]);
    return a;
}

std::vector<Vec2> DrawnOutline::DropJitter(const std::vector<Vec2>& outline) {
    std::vector<Vec2> pts = outline;
    // A few passes: dropping a point can leave its neighbour as jitter on the new line.
    for (int pass = 0; pass < 4 && pts.size() > 3; ++pass) {
        const size_t n = pts.size();
        std::vector<Vec2> kept;
        kept.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            Vec2 prev = kept.empty() ? pts[n - 1] : kept.back();
            Vec2 next = pts[(i + 1) % n];
            Vec2 chord = next - prev;
            float length = chord.Length();
            bool enoughLeft = kept.size() + (n - i - 1) >= 3;
            // Only a point between its neighbours can be jitter: a thin spike is shape.
            bool jitter = length > 1e-6f && Dot(pts[i] - prev, chord) > 0.0f && Dot(next - pts[i], chord) > 0.0f &&
                          std::fabs(Cross(chord, pts[i] - prev)) / length < kJitter;
            if (enoughLeft && jitter) continue;
            kept.push_back(pts[i]);
        }
        if (kept.size() == n) break;
        pts = std::move(kept);
    }
    return pts;
}

std::vector<Vec2> DrawnOutline::RoundArcs(const std::vector<Vec2>& outline) {
    const size_t n = outline.size();
    if (n < 4) return outline;
    std::vector<float> turn(n);
    for (size_t i = 0; i < n; ++i) turn[i] = TurnDegrees(outline[(i + n - 1) % n], outline[i], outline[(i + 1) % n]);
    std::vector<Vec2> out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        Vec2 a = outline[i], b = outline[j];
        out.push_back(a);
        float length = Vec2::Distance(a, b);
        float sign = turn[i] >= 0.0f ? 1.0f : -1.0f;
        if (length < kArcEdge || !OnArc(turn[i], sign) || !OnArc(turn[j], sign)) continue;
        // Catmull-Rom through the neighbours: on a regular polygon its points lie on the circle.
        Vec2 p0 = outline[(i + n - 1) % n], p3 = outline[(j + 1) % n];
        int inserted = std::min(kMaxInserted, static_cast<int>(length / (kArcEdge * 0.5f)));
        for (int k = 1; k <= inserted; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(inserted + 1);
            float t2 = t * t, t3 = t2 * t;
            out.push_back((a * 2.0f + (b - p0) * t + (p0 * 2.0f - a * 5.0f + b * 4.0f - p3) * t2 +
                           (a * 3.0f - p0 - b * 3.0f + p3) * t3) *
                          0.5f);
        }
    }
    return out;
}

std::vector<Vec2> DrawnOutline::Grow(const std::vector<Vec2>& outline, float distance) {
    const size_t n = outline.size();
    if (n < 3 || distance == 0.0f) return outline;
    // Outward is to the right of a counter-clockwise outline's edges.
    float side = SignedArea2(outline) >= 0.0f ? 1.0f : -1.0f;
    std::vector<Vec2> out(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 prev = outline[(i + n - 1) % n], p = outline[i], next = outline[(i + 1) % n];
        Vec2 e0 = p - prev, e1 = next - p;
        float l0 = e0.Length(), l1 = e1.Length();
        if (l0 < 1e-6f || l1 < 1e-6f) {
            out[i] = p;
            continue;
        }
        Vec2 n0 = Vec2{e0.y, -e0.x} / l0 * side, n1 = Vec2{e1.y, -e1.x} / l1 * side;
        Vec2 bisector = n0 + n1;
        float bl = bisector.Length();
        if (bl < 1e-4f) {
            out[i] = p;  // a hairpin: leave it
            continue;
        }
        bisector = bisector / bl;
        // The miter keeps both edges `distance` out; it is capped so sharp corners stay put.
        float c = std::max(Dot(bisector, n0), 0.5f);
        out[i] = p + bisector * (distance / c);
    }
    return out;
}

bool DrawnOutline::IsSimple(const std::vector<Vec2>& outline) {
    size_t n = outline.size();
    if (n < 3) return false;
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    // Edges that share no point may not touch; a drawn outline has at most a few hundred points
    // and is only made for drawn frames, so the plain pairwise test is cheap enough.
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % n];
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            Vec2 c = outline[j], d = outline[(j + 1) % n];
            float d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
            if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0) return false;
        }
    }
    return true;
}

namespace {
// The cleaning may drop or move a point it should not (a corner where strips meet, a narrow
// neck): then the drawn outline would cover sand that is not there, so the exact one is drawn.
bool Faithful(const std::vector<Vec2>& drawn, const std::vector<Vec2>& exact) {
    if (!DrawnOutline::IsSimple(drawn)) return false;
    float a = std::fabs(DrawnOutline::SignedArea2(exact)), b = std::fabs(DrawnOutline::SignedArea2(drawn));
    return std::fabs(a - b) <= 0.02f * a + 0.02f;
}
}  // namespace

std::vector<Vec2> DrawnOutline::ForWall(const std::vector<Vec2>& outline) {
    if (outline.size() < 3) return outline;
    std::vector<Vec2> drawn = RoundArcs(DropJitter(outline));
    return Faithful(drawn, outline) ? drawn : outline;
}

std::vector<Vec2> DrawnOutline::From(const std::vector<Vec2>& outline) {
    std::vector<Vec2> wall = ForWall(outline);
    std::vector<Vec2> grown = Grow(wall, kGrow);
    return IsSimple(grown) ? grown : wall;
}

}  // namespace df
