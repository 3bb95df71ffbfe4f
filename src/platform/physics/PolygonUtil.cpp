/*
 * Turns closed point lists into clean convex pieces and answers area, containment and distance
 * questions about them. Clean makes an outline counter-clockwise, the winding that the positive
 * Cross3 tests in ConvexPieces rely on. ConvexPieces cuts the outline into index triangles and
 * then merges them greedily. A path is closed implicitly: the last point joins the first through a
 * wrapped index, so it is not repeated at the end. No function keeps state between calls.
 */
#include "platform/physics/PolygonUtil.h"

#include <algorithm>
#include <cmath>
#include <array>

namespace df::PolygonUtil {

namespace {

constexpr float kCollinearTolerance = 1e-4f;  // metres off the line through the neighbours

// Twice the signed area of triangle abc, positive when the path turns left at b. For (0,0), (1,0),
// (0,1) it is 1; swapping b and c gives -1.
float Cross3(Vec2 a, Vec2 b, Vec2 c) { return Vec2::Cross(b - a, c - a); }

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.SqrLength();
    // Clamping keeps the nearest point on the segment instead of its endless line. A segment of
    // zero length uses t = 0, which measures the distance to a.
    float t = len2 > 0.0f ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).Length();
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Points on the boundary count as inside so that touching vertices block an ear.
    return Cross3(a, b, p) >= 0.0f && Cross3(b, c, p) >= 0.0f && Cross3(c, a, p) >= 0.0f;
}

// Expects counter-clockwise points. A straight corner fails as well as a reflex one, so a merge
// that would leave three points in line is refused.
bool IsConvex(const std::vector<Vec2>& poly) {
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross3(poly[i], poly[(i + 1) % n], poly[(i + 2) % n]) <= 1e-9f) return false;
    return true;
}

}  // namespace

float SignedArea(const std::vector<Vec2>& path) {
    // Summed in double because the products of coordinates far from the origin are large and
    // nearly cancel. The unit square from (0,0) adds 0 + 1 + 1 + 0 = 2, halved to 1.
    double a = 0.0;
    size_t n = path.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2& p = path[i];
        const Vec2& q = path[(i + 1) % n];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return static_cast<float>(a * 0.5);
}

bool Clean(const std::vector<Vec2>& path, float minDistance, std::vector<Vec2>& out) {
    // out is emptied before path is read, so the two must be different vectors.
    out.clear();
    const float min2 = minDistance * minDistance;
    for (const Vec2& p : path) {
        // A NaN would pass the distance test below, since comparing it gives false, and then spoil
        // the area.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (!out.empty() && (p - out.back()).SqrLength() <= min2) continue;
        out.push_back(p);
    }
    while (out.size() > 1 && (out.front() - out.back()).SqrLength() <= min2) out.pop_back();
    // Drop points that lie on the line between their neighbours; repeat until stable because
    // removing one can make its neighbour collinear.
    bool changed = true;
    while (changed && out.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < out.size() && out.size() >= 3;) {
            size_t n = out.size();
            Vec2 a = out[(i + n - 1) % n], b = out[i], c = out[(i + 1) % n];
            Vec2 ac = c - a;
            float len = ac.Length();
            // The cross product is base times height, so dividing by the base gives the distance
            // of b from line ac. With a (0,0), c (2,0) and b (1,0.5) it is 1 / 2 = 0.5.
            float offset = len > 0.0f ? std::fabs(Vec2::Cross(ac, b - a)) / len : 0.0f;
            // True only when b projects strictly between a and c. The tip of a spike lies on the
            // line but outside that span; it goes only when its neighbours nearly coincide.
            bool between = Vec2::Dot(b - a, ac) > 0.0f && Vec2::Dot(b - c, a - c) > 0.0f;
            // Only truly straight runs go: a looser tolerance, applied again and again, would
            // flatten gentle curves into tilted edges.
            if ((offset <= kCollinearTolerance && between) || (c - a).SqrLength() <= min2) {
                // i stays put, because the next point has moved into this slot.
                out.erase(out.begin() + static_cast<long>(i));
                changed = true;
            } else {
                ++i;
            }
        }
    }
    if (out.size() < 3) return false;
    float area = SignedArea(out);
    if (std::fabs(area) <= min2) return false;
    if (area < 0.0f) std::reverse(out.begin(), out.end());
    return true;
}

void ConvexPieces(const std::vector<Vec2>& ccwPath, int maxVertices, std::vector<std::vector<Vec2>>& pieces) {
    pieces.clear();
    size_t n = ccwPath.size();
    if (n < 3) return;
    // A limit below 3 is raised to 3, at which the triangles come out unmerged.
    maxVertices = std::max(3, maxVertices);

    // Ear clipping over an index ring.
    std::vector<size_t> ring(n);
    for (size_t i = 0; i < n; ++i) ring[i] = i;
    // Triangles hold indices, not points, so the merge can match shared edges exactly.
    std::vector<std::array<size_t, 3>> tris;
    tris.reserve(n);
    size_t guard = 0;
    size_t i = 0;
    // guard counts the corners tried since the last cut and returns to 0 after each one. The last
    // three corners are handled after the loop.
    while (ring.size() > 3 && guard < n * n + 16) {
        ++guard;
        size_t m = ring.size();
        size_t ia = ring[(i + m - 1) % m], ib = ring[i % m], ic = ring[(i + 1) % m];
        Vec2 a = ccwPath[ia], b = ccwPath[ib], c = ccwPath[ic];
        bool ear = Cross3(a, b, c) > 0.0f;
        if (ear) {
            for (size_t k = 0; k < m; ++k) {
                size_t v = ring[k];
                if (v == ia || v == ib || v == ic) continue;
                Vec2 p = ccwPath[v];
                // A different index at the same position as a corner would count as inside and
                // block the ear.
                if (p == a || p == b || p == c) continue;
                if (InTriangle(p, a, b, c)) {
                    ear = false;
                    break;
                }
            }
        }
        if (ear) {
            tris.push_back({ia, ib, ic});
            ring.erase(ring.begin() + static_cast<long>(i % m));
            guard = 0;
            // After the erase, i already names the next corner, and it wraps when the last one was
            // cut. A square 0-1-2-3 gives triangle (3,0,1) first and leaves the ring 1, 2, 3.
            if (i >= ring.size()) i = 0;
        } else {
            i = (i + 1) % m;
            if (guard > m * 2) {
                // No ear found (self-crossing input): cut the flattest corner anyway so the
                // loop ends; the result covers roughly the same area.
                size_t best = 0;
                float bestCross = -1e30f;
                for (size_t k = 0; k < m; ++k) {
                    float cr = Cross3(ccwPath[ring[(k + m - 1) % m]], ccwPath[ring[k]], ccwPath[ring[(k + 1) % m]]);
                    if (cr > bestCross) {
                        bestCross = cr;
                        best = k;
                    }
                }
                // A corner that does not turn left leaves the ring without giving a triangle.
                if (bestCross > 0.0f)
                    tris.push_back({ring[(best + m - 1) % m], ring[best], ring[(best + 1) % m]});
                ring.erase(ring.begin() + static_cast<long>(best));
                guard = 0;
                i = 0;
            }
        }
    }
    if (ring.size() == 3 && Cross3(ccwPath[ring[0]], ccwPath[ring[1]], ccwPath[ring[2]]) > 0.0f)
        tris.push_back({ring[0], ring[1], ring[2]});

    // Merge: grow each piece by absorbing neighbouring triangles that share an edge while the
    // union stays convex and small enough.
    std::vector<std::vector<size_t>> polys;
    polys.reserve(tris.size());
    for (auto& t : tris) polys.push_back({t[0], t[1], t[2]});
    std::vector<bool> used(polys.size(), false);
    std::vector<Vec2> candidate;
    for (size_t p = 0; p < polys.size(); ++p) {
        if (used[p]) continue;
        std::vector<size_t> cur = polys[p];
        used[p] = true;
        bool grew = true;
        while (grew && static_cast<int>(cur.size()) < maxVertices) {
            grew = false;
            // Triangles before p are already used, either as a start or absorbed, so the search
            // begins after it.
            for (size_t q = p + 1; q < polys.size() && !grew; ++q) {
                if (used[q]) continue;
                const auto& t = polys[q];
                // Find an edge (u, v) of cur that is (v, u) in t.
                for (size_t e = 0; e < cur.size() && !grew; ++e) {
                    size_t u = cur[e], v = cur[(e + 1) % cur.size()];
                    for (size_t k = 0; k < 3; ++k) {
                        if (t[k] == v && t[(k + 1) % 3] == u) {
                            size_t w = t[(k + 2) % 3];
                            std::vector<size_t> merged = cur;
                            // The far corner w goes between u and v. For the square, cur (3,0,1)
                            // and triangle (1,2,3) share edge 1-3, so 2 is put after 1, giving
                            // (3,0,1,2).
                            merged.insert(merged.begin() + static_cast<long>(e + 1), w);
                            candidate.clear();
                            for (size_t idx : merged) candidate.push_back(ccwPath[idx]);
                            if (IsConvex(candidate)) {
                                cur = std::move(merged);
                                used[q] = true;
                                grew = true;
                            }
                            break;
                        }
                    }
                }
            }
        }
        std::vector<Vec2> piece;
        piece.reserve(cur.size());
        for (size_t idx : cur) piece.push_back(ccwPath[idx]);
        pieces.push_back(std::move(piece));
    }
}

bool Contains(const std::vector<Vec2>& path, Vec2 p) {
    bool inside = false;
    size_t n = path.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2& a = path[i];
        const Vec2& b = path[j];
        // An edge counts only when exactly one end is above p, so a shared vertex is not counted
        // twice and a horizontal edge never reaches the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

float DistanceToOutline(const std::vector<Vec2>& path, Vec2 p) {
    // Also the result for an empty path.
    float best = 1e30f;
    size_t n = path.size();
    for (size_t i = 0; i < n; ++i) best = std::min(best, SegmentDistance(p, path[i], path[(i + 1) % n]));
    return best;
}

}  // namespace df::PolygonUtil
