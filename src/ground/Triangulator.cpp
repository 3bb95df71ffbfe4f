#include "ground/Triangulator.h"

#include <cstddef>

namespace df {

namespace {

// Twice the signed area of (a, b, c); positive when counter-clockwise. Each product of float
// differences is exact in double, so the sign is reliable for the outlines a cut produces.
double Cross(Vec2 a, Vec2 b, Vec2 c) {
    const double abx = static_cast<double>(b.x) - a.x;
    const double aby = static_cast<double>(b.y) - a.y;
    const double acx = static_cast<double>(c.x) - a.x;
    const double acy = static_cast<double>(c.y) - a.y;
    return abx * acy - aby * acx;
}

// Inside or on the border of the counter-clockwise triangle (a, b, c).
bool InTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
    return Cross(a, b, p) >= 0.0 && Cross(b, c, p) >= 0.0 && Cross(c, a, p) >= 0.0;
}

// The outline as a circular doubly linked list, counter-clockwise, with the list of vertices that
// are not strictly convex (reflex or flat): only those can lie inside a candidate ear.
class EarClipper {
public:
    explicit EarClipper(const std::vector<Vec2>& points) : _points(points) {
        const size_t n = points.size();
        _prev.resize(n);
        _next.resize(n);
        _blockerSlot.assign(n, kNone);

        double area = 0.0;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            area += static_cast<double>(points[j].x) * points[i].y - static_cast<double>(points[i].x) * points[j].y;
        }
        // Walk the outline counter-clockwise whatever its stored orientation.
        const bool reversed = area < 0.0;
        for (size_t k = 0; k < n; ++k) {
            const size_t i = reversed ? n - 1 - k : k;
            const size_t after = reversed ? (i + n - 1) % n : (i + 1) % n;
            const size_t before = reversed ? (i + 1) % n : (i + n - 1) % n;
            _next[i] = after;
            _prev[i] = before;
        }
        _remaining = n;
        for (size_t i = 0; i < n; ++i) UpdateBlocker(i);
    }

    void Run(std::vector<uint32_t>& triangles) {
        size_t current = 0;
        size_t failures = 0;
        while (_remaining >= 3 && failures < _remaining) {
            const size_t before = _prev[current];
            const size_t after = _next[current];
            const double turn = Cross(_points[before], _points[current], _points[after]);
            if (turn == 0.0) {
                // A repeated point, a point on a straight run or the tip of a zero-width spike:
                // dropping it changes no area.
                Remove(current);
                current = before;
                failures = 0;
            } else if (turn > 0.0 && IsEar(before, current, after)) {
                // Counter-clockwise (before, current, after) reversed: clockwise towards the camera.
                triangles.push_back(static_cast<uint32_t>(current));
                triangles.push_back(static_cast<uint32_t>(before));
                triangles.push_back(static_cast<uint32_t>(after));
                Remove(current);
                current = before;
                failures = 0;
            } else {
                current = after;
                ++failures;
            }
        }
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    bool IsEar(size_t before, size_t current, size_t after) const {
        const Vec2 a = _points[before];
        const Vec2 b = _points[current];
        const Vec2 c = _points[after];
        for (size_t v : _blockers) {
            if (v == before || v == current || v == after) continue;
            const Vec2 p = _points[v];
            // Where an outline touches itself, the other copy of the corner before the ear does
            // not block it. Only that corner: a copy of the tip or of the corner after it marks a
            // spike or a touching lobe that the ear would cover.
            if (p == a) continue;
            if (InTriangle(a, b, c, p)) return false;
        }
        return true;
    }

    void Remove(size_t v) {
        const size_t before = _prev[v];
        const size_t after = _next[v];
        _next[before] = after;
        _prev[after] = before;
        --_remaining;
        SetBlocker(v, false);
        UpdateBlocker(before);
        UpdateBlocker(after);
    }

    void UpdateBlocker(size_t v) { SetBlocker(v, Cross(_points[_prev[v]], _points[v], _points[_next[v]]) <= 0.0); }

    void SetBlocker(size_t v, bool blocker) {
        const bool listed = _blockerSlot[v] != kNone;
        if (blocker == listed) return;
        if (blocker) {
            _blockerSlot[v] = _blockers.size();
            _blockers.push_back(v);
            return;
        }
        const size_t slot = _blockerSlot[v];
        const size_t last = _blockers.back();
        _blockers[slot] = last;
        _blockerSlot[last] = slot;
        _blockers.pop_back();
        _blockerSlot[v] = kNone;
    }

    const std::vector<Vec2>& _points;
    std::vector<size_t> _prev;
    std::vector<size_t> _next;
    std::vector<size_t> _blockers;
    std::vector<size_t> _blockerSlot;
    size_t _remaining = 0;
};

}  // namespace

std::vector<uint32_t> Triangulator::Triangulate(const std::vector<Vec2>& points) {
    std::vector<uint32_t> triangles;
    if (points.size() < 3) return triangles;
    triangles.reserve((points.size() - 2) * 3);
    EarClipper clipper(points);
    clipper.Run(triangles);
    return triangles;
}

}  // namespace df
