/*
 * Turns primitive shapes into one indexed triangle mesh with normals and vertex colours, either
 * through chained calls or from a JSON list of parts. Each shape works out points around its own
 * origin and passes them to Add, which applies the placement last set by Place and appends to the
 * shared buffers. Grid and the extrusion caps then join those vertices by index through Triangle,
 * which picks the winding from the normals, so vertices must exist before they are joined.
 * FromJson checks a part, places it, adds its shape, and after the last part returns what Finish
 * copies out.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/render/Mesh.h"

namespace df {

namespace {

constexpr float kHalfPi = kPi * 0.5f;

// Shoelace sum, positive for a counter-clockwise outline. The unit square (0,0), (1,0), (1,1),
// (0,1) gives cross products 0, 1, 1, 0, hence an area of 1; listed the other way round it gives
// -1.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

// Expects a, b, c counter-clockwise. A point on an edge counts as inside, so a corner that merely
// touches a candidate ear also blocks it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Vec2::Cross(b - a, p - a) >= 0 && Vec2::Cross(c - b, p - b) >= 0 && Vec2::Cross(a - c, p - c) >= 0;
}

/// Ear clipping of a counter-clockwise simple polygon; index triples into `p`.
std::vector<uint32_t> Triangulate(const std::vector<Vec2>& p) {
    std::vector<uint32_t> out, idx(p.size());
    for (size_t i = 0; i < p.size(); ++i) idx[i] = static_cast<uint32_t>(i);
    size_t guard = 0;
    // A pass either clips one corner or ends the loop, so five points take two passes plus the
    // closing triangle below, three triangles in all. Fewer than three points yield an empty list.
    while (idx.size() > 3 && guard++ < p.size() * p.size()) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            uint32_t a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
            // Zero is skipped too: a corner on a straight run would give a triangle without area.
            if (Vec2::Cross(p[b] - p[a], p[c] - p[b]) <= 0) continue;  // reflex corner
            bool empty = true;
            for (uint32_t j : idx)
                if (j != a && j != b && j != c && InTriangle(p[j], p[a], p[b], p[c])) empty = false;
            if (!empty) continue;
            out.insert(out.end(), {a, b, c});
            // Dropping b makes a and c neighbours. Positions after i have shifted, so the scan
            // starts again from the front instead of going on.
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple: leave the rest open rather than loop
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

/// The outward normal at each corner of a counter-clockwise outline (mean of its two edges).
std::vector<Vec2> CornerNormals(const std::vector<Vec2>& p) {
    std::vector<Vec2> n(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 prev = p[(i + p.size() - 1) % p.size()], next = p[(i + 1) % p.size()];
        Vec2 e1 = (p[i] - prev).Normalized(), e2 = (next - p[i]).Normalized();
        // Turning an edge direction (x, y) into (y, -x) points to its right, which is outside for
        // a counter-clockwise outline. At corner (1,0) of the unit square the edges (1,0) and
        // (0,1) give (0,-1) and (1,0), so the normal is about (0.71, -0.71).
        Vec2 m = Vec2{e1.y, -e1.x} + Vec2{e2.y, -e2.x};
        n[i] = m.Normalized();
    }
    return n;
}

}  // namespace

// Affects only vertices added later; those already stored keep their old placement. No scale
// component may be 0, because Add divides normals by it.
MeshBuilder& MeshBuilder::Place(Vec3 position, const Quat& rotation, Vec3 scale) {
    _position = position;
    _rotation = rotation;
    _scale = scale;
    return *this;
}

// Appends to the three vertex buffers together, so one index serves position, normal and colour.
// Returns that index for use in Triangle.
uint32_t MeshBuilder::Add(Vec3 p, Vec3 n, Color c) {
    Vec3 scaled{p.x * _scale.x, p.y * _scale.y, p.z * _scale.z};
    // Normals take the inverse scale so they stay perpendicular to a stretched surface.
    Vec3 ns{n.x / _scale.x, n.y / _scale.y, n.z / _scale.z};
    // Scaling comes first, along the shape's own axes, then the turn, then the offset. The normal
    // below gets no offset since it is a direction.
    _vertices.push_back(_rotation * scaled + _position);
    _normals.push_back((_rotation * ns).Normalized());
    _colors.push_back(c);
    return static_cast<uint32_t>(_vertices.size() - 1);
}

void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const Vec3 &pa = _vertices[a], &pb = _vertices[b], &pc = _vertices[c];
    Vec3 face = Vec3::Cross(pc - pa, pb - pa);  // outward for a front face (see Mesh::RecalculateNormals)
    // The squared length is four times the squared area, so this drops collapsed triangles. The
    // shapes rely on it: a lathe ring on the axis puts its vertices in one point, and a sharp box
    // repeats grid lines.
    if (face.SqrLength() < 1e-18f) return;
    Vec3 want = _normals[a] + _normals[b] + _normals[c];
    // Callers can thus pass corners in either order. It also covers a mirroring scale such as
    // (-1,1,1), which reverses the corner order while the normals from Add still point outwards.
    if (Vec3::Dot(face, want) < 0) std::swap(b, c);
    _triangles.insert(_triangles.end(), {a, b, c});
}

// Joins neighbouring rows with two triangles per cell. With wrap, the last column connects back to
// column 0 through the modulo: 2 rows of 3 columns give 3 cells and 6 triangles, without wrap 2
// cells and 4 triangles.
void MeshBuilder::Grid(uint32_t first, int rows, int cols, bool wrap) {
    int spans = wrap ? cols : cols - 1;
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c < spans; ++c) {
            auto at = [&](int rr, int cc) { return first + static_cast<uint32_t>(rr * cols + cc % cols); };
            Triangle(at(r, c), at(r + 1, c), at(r + 1, c + 1));
            Triangle(at(r, c), at(r + 1, c + 1), at(r, c + 1));
        }
}

MeshBuilder& MeshBuilder::RoundedBox(Vec3 size, float radius, int segments, Color color) {
    Vec3 h = size * 0.5f;
    float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    // At least one segment, since s is the divisor of the arc steps below.
    int s = std::max(1, segments);
    // Coordinates along one axis: a quarter arc into each rounded edge, flat in between.
    auto axis = [&](float half) {
        std::vector<float> t;
        // With half 1, r 0.2 and s 1 the two loops give -1, -0.8, 0.8, 1. The second loop counts
        // down so that the values keep rising. With r 0 the values at each end coincide, and
        // Triangle discards the empty cells.
        for (int k = 0; k <= s; ++k) t.push_back(-(half - r) - r * std::cos(kHalfPi * static_cast<float>(k) / static_cast<float>(s)));
        for (int k = s; k >= 0; --k) t.push_back((half - r) + r * std::cos(kHalfPi * static_cast<float>(k) / static_cast<float>(s)));
        return t;
    };
    std::vector<float> ax = axis(h.x), ay = axis(h.y), az = axis(h.z);
    Vec3 inner{h.x - r, h.y - r, h.z - r};
    // Takes a point on the sharp box and pulls it to distance r from the nearest point of the
    // inner box. For half sizes 1 and r 0.2, corner (1,1,1) has core (0.8,0.8,0.8) and lands near
    // 0.915 on each axis, while a point in the flat middle of a face stays where it is.
    auto put = [&](Vec3 q, Vec3 faceNormal) {
        Vec3 core{std::clamp(q.x, -inner.x, inner.x), std::clamp(q.y, -inner.y, inner.y), std::clamp(q.z, -inner.z, inner.z)};
        Vec3 d = q - core;
        float len = d.Length();
        // On a flat face (or a sharp box) the face's own direction is the normal; a sharp
        // box's edges so keep one normal per face, not one shared across the edge.
        if (r <= 1e-6f || len <= 1e-6f) return Add(q, faceNormal, color);
        // The direction depends on the point alone and not on the face, so two faces meeting at a
        // rounded edge get matching normals there and shade smoothly although they share no
        // vertices.
        Vec3 n = d / len;
        return Add(core + n * r, n, color);
    };
    // Six faces, each a grid over the two other axes at the face's plane.
    for (int axisIndex = 0; axisIndex < 3; ++axisIndex)
        for (float side : {-1.0f, 1.0f}) {
            // u and v are the two axes other than axisIndex: y and z, x and z, or x and y. The
            // construction of q below must use the same pairing.
            const std::vector<float>& u = axisIndex == 0 ? ay : ax;
            const std::vector<float>& v = axisIndex == 2 ? ay : az;
            uint32_t first = static_cast<uint32_t>(_vertices.size());
            for (float vv : v)
                for (float uu : u) {
                    Vec3 q = axisIndex == 0 ? Vec3{side * h.x, uu, vv} : axisIndex == 1 ? Vec3{uu, side * h.y, vv} : Vec3{uu, vv, side * h.z};
                    put(q, axisIndex == 0 ? Vec3{side, 0, 0} : axisIndex == 1 ? Vec3{0, side, 0} : Vec3{0, 0, side});
                }
            // v is the outer loop, so it supplies the rows and u the columns. The corner order
            // differs between opposite sides, which Triangle evens out.
            Grid(first, static_cast<int>(v.size()), static_cast<int>(u.size()), false);
        }
    return *this;
}

MeshBuilder& MeshBuilder::Lathe(const std::vector<Vec2>& profile, int segments, Color color) {
    if (profile.size() < 2) return *this;
    // Fewer than three steps round the axis would enclose no volume.
    int n = std::max(3, segments);
    // Profile normals: perpendicular to the mean of the neighbouring segments, pointing out.
    std::vector<Vec2> pn(profile.size());
    for (size_t i = 0; i < profile.size(); ++i) {
        // The first and last points have one neighbour only and stand in for the missing one, so
        // their tangent is that of the single adjoining segment.
        Vec2 a = profile[i > 0 ? i - 1 : i], b = profile[i + 1 < profile.size() ? i + 1 : i];
        Vec2 t = (b - a).Normalized();
        pn[i] = Vec2{t.y, -t.x};  // the profile runs bottom to top: its right is outwards
        // On the axis there is no sideways direction, so the normal points straight down at the
        // first point and straight up at any other.
        if (profile[i].x <= 1e-6f) pn[i] = Vec2{0, i == 0 ? -1.0f : 1.0f};
    }
    uint32_t first = static_cast<uint32_t>(_vertices.size());
    for (size_t i = 0; i < profile.size(); ++i)
        for (int k = 0; k < n; ++k) {
            // k stops before the full turn, so no column is doubled at the seam: 4 segments give
            // 0, 90, 180 and 270 degrees, and the wrapping grid closes the last gap.
            float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(n);
            float c = std::cos(a), s = std::sin(a);
            Add({profile[i].x * c, profile[i].y, profile[i].x * s}, Vec3{pn[i].x * c, pn[i].y, pn[i].x * s}.Normalized(), color);
        }
    Grid(first, static_cast<int>(profile.size()), n, true);
    return *this;
}

// Builds a half outline from the bottom centre to the top centre and leaves the surface to Lathe.
// Radius 0.5, length 1 and bevel 0.1 give (0,-0.5), an arc from (0.4,-0.5) to (0.5,-0.4), an arc
// from (0.5,0.4) to (0.4,0.5), then (0,0.5).
MeshBuilder& MeshBuilder::Cylinder(float radius, float length, float bevel, int segments, Color color) {
    float half = length * 0.5f;
    // Limited by the radius and half the length, so the arcs neither cross the axis nor overlap
    // each other on the side.
    float b = std::clamp(bevel, 0.0f, std::min(radius, half));
    std::vector<Vec2> profile{{0, -half}};
    constexpr int kArc = 4;
    for (int k = 0; k <= kArc; ++k) {
        float a = kHalfPi * static_cast<float>(k) / kArc;  // bottom rim: from the cap round to the side
        profile.push_back({radius - b + b * std::sin(a), -half + b - b * std::cos(a)});
    }
    for (int k = 0; k <= kArc; ++k) {
        float a = kHalfPi * static_cast<float>(k) / kArc;
        profile.push_back({radius - b + b * std::cos(a), half - b + b * std::sin(a)});
    }
    profile.push_back({0, half});
    return Lathe(profile, segments, color);
}

MeshBuilder& MeshBuilder::Extrusion(const std::vector<Vec2>& outline, float depth, float bevel, Color color) {
    if (outline.size() < 3) return *this;
    std::vector<Vec2> p = outline;
    // CornerNormals and Triangulate both need counter-clockwise order; a clockwise outline would
    // get normals pointing inwards. The copy leaves the caller's list as it was.
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    std::vector<Vec2> normals = CornerNormals(p);
    float half = depth * 0.5f;
    // At most half the depth, so the two rims can meet in the middle but not pass each other.
    float b = std::clamp(bevel, 0.0f, half);
    constexpr int kArc = 4;
    // Rings from the back cap round the rim, along the side, round the front rim.
    struct Ring { float inset, z, nz, nxy; };
    std::vector<Ring> rings;
    for (int k = 0; k <= kArc; ++k) {
        float a = kHalfPi * static_cast<float>(k) / kArc;
        // With depth 1 and bevel 0.1 this arc runs from inset 0.1 at z 0.5, normal along z, to
        // inset 0 at z 0.4, normal sideways. The second arc mirrors it from z -0.4 to -0.5, and
        // the grid cells between the arcs form the straight side.
        rings.push_back({b * (1 - std::sin(a)), half - b + b * std::cos(a), std::cos(a), std::sin(a)});
    }
    for (int k = 0; k <= kArc; ++k) {
        float a = kHalfPi * static_cast<float>(k) / kArc;
        rings.push_back({b * (1 - std::cos(a)), -(half - b) - b * std::sin(a), -std::sin(a), std::cos(a)});
    }
    uint32_t first = static_cast<uint32_t>(_vertices.size());
    int cols = static_cast<int>(p.size());
    for (const Ring& ring : rings)
        for (size_t i = 0; i < p.size(); ++i) {
            Vec2 q = p[i] - normals[i] * ring.inset;
            Add({q.x, q.y, ring.z}, Vec3{normals[i].x * ring.nxy, normals[i].y * ring.nxy, ring.nz}.Normalized(), color);
        }
    Grid(first, static_cast<int>(rings.size()), cols, true);
    // Flat caps over the inset outline.
    std::vector<uint32_t> tris = Triangulate(p);
    for (float side : {1.0f, -1.0f}) {
        uint32_t capFirst = static_cast<uint32_t>(_vertices.size());
        for (size_t i = 0; i < p.size(); ++i) {
            // Same inset and depth as the outermost rings, so the caps meet the rims without a
            // gap.
            Vec2 q = p[i] - normals[i] * b;
            Add({q.x, q.y, side * half}, {0, 0, side}, color);
        }
        for (size_t i = 0; i + 2 < tris.size(); i += 3) Triangle(capFirst + tris[i], capFirst + tris[i + 1], capFirst + tris[i + 2]);
    }
    return *this;
}

// Copies the buffers, so the builder can go on adding parts and be finished again into a separate
// mesh.
std::shared_ptr<Mesh> MeshBuilder::Finish() const {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = _vertices;
    mesh->normals = _normals;
    mesh->colors = _colors;
    mesh->SetTriangles(_triangles);
    mesh->MarkChanged();
    return mesh;
}

namespace {

// An absent key succeeds and leaves out untouched, so the caller's initial value is the default.
// False means the key is present but malformed.
bool ReadVec(const nlohmann::json& part, const char* key, Vec3& out, std::string& error) {
    if (!part.contains(key)) return true;
    const auto& v = part[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        error = std::string("\"") + key + "\" must be [x, y, z]";
        return false;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}

// Unlike the other readers this one requires its key. Points are appended, so out should start
// empty, and it may hold the points before a bad one when this fails.
bool ReadPoints(const nlohmann::json& part, const char* key, std::vector<Vec2>& out, std::string& error) {
    const auto it = part.find(key);
    if (it == part.end() || !it->is_array() || it->size() < 2) {
        error = std::string("\"") + key + "\" must be a list of [x, y] points";
        return false;
    }
    for (const auto& q : *it) {
        if (!q.is_array() || q.size() != 2 || !q[0].is_number() || !q[1].is_number()) {
            error = std::string("\"") + key + "\" holds " + q.dump() + ", not [x, y]";
            return false;
        }
        out.push_back({q[0].get<float>(), q[1].get<float>()});
    }
    return true;
}

// Negative numbers are refused along with other types; an absent key yields the fallback.
bool ReadFloat(const nlohmann::json& part, const char* key, float fallback, float& out, std::string& error) {
    out = fallback;
    if (!part.contains(key)) return true;
    if (!part[key].is_number() || part[key].get<float>() < 0) {
        error = std::string("\"") + key + "\" must be a number from 0, found " + part[key].dump();
        return false;
    }
    out = part[key].get<float>();
    return true;
}

bool ReadColor(const nlohmann::json& part, Color& out, std::string& error) {
    out = Color::White();
    if (!part.contains("color")) return true;
    const auto& c = part["color"];
    if (c.is_string()) {
        std::string s = c.get<std::string>();
        // Length and digits are checked first, so the conversion below cannot throw on bad text.
        // "#ff8000" becomes 0xff8000.
        if (s.size() == 7 && s[0] == '#' && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            out = Color::Hex(static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16)));
            return true;
        }
    }
    error = "\"color\" must be \"#rrggbb\", found " + c.dump();
    return false;
}

}  // namespace

// Stops at the first bad part and returns no mesh, even if earlier parts were fine. Part numbers
// in errors count from 0.
std::shared_ptr<Mesh> MeshBuilder::FromJson(const nlohmann::json& description, std::string& error) {
    if (!description.is_object() || !description.contains("parts") || !description["parts"].is_array() ||
        description["parts"].empty()) {
        error = "a model needs a non-empty \"parts\" list";
        return nullptr;
    }
    MeshBuilder builder;
    size_t index = 0;
    for (const auto& part : description["parts"]) {
        std::string why;
        auto fail = [&](const std::string& what) {
            error = "part " + std::to_string(index) + ": " + what;
            return nullptr;
        };
        if (!part.is_object() || !part.contains("shape") || !part["shape"].is_string()) return fail("needs a \"shape\"");
        std::string shape = part["shape"].get<std::string>();
        Vec3 position{}, rotation{}, scale{1, 1, 1};
        Color color;
        if (!ReadVec(part, "position", position, why) || !ReadVec(part, "rotation", rotation, why) ||
            !ReadVec(part, "scale", scale, why) || !ReadColor(part, color, why))
            return fail(why);
        if (scale.x == 0 || scale.y == 0 || scale.z == 0) return fail("\"scale\" must not be 0 on any axis");
        // Called for each part, with defaults for absent keys, so a part doesn't inherit the
        // placement of the one before it.
        builder.Place(position, Quat::Euler(rotation), scale);
        float segmentsF = 0;
        if (!ReadFloat(part, "segments", shape == "roundedBox" ? 4.0f : 24.0f, segmentsF, why)) return fail(why);
        // Fractions are cut off and 0 becomes 1, which Lathe raises to 3. For a rounded box the
        // count is per quarter arc, for a cylinder or lathe it goes round the whole axis.
        int segments = std::clamp(static_cast<int>(segmentsF), 1, 128);
        if (shape == "roundedBox") {
            Vec3 size{1, 1, 1};
            float radius = 0;
            if (!ReadVec(part, "size", size, why) || !ReadFloat(part, "radius", 0.1f, radius, why)) return fail(why);
            builder.RoundedBox(size, radius, segments, color);
        } else if (shape == "cylinder") {
            float radius = 0, length = 0, bevel = 0;
            if (!ReadFloat(part, "radius", 0.5f, radius, why) || !ReadFloat(part, "length", 1.0f, length, why) ||
                !ReadFloat(part, "bevel", 0.05f, bevel, why))
                return fail(why);
            builder.Cylinder(radius, length, bevel, segments, color);
        } else if (shape == "lathe") {
            std::vector<Vec2> profile;
            if (!ReadPoints(part, "profile", profile, why)) return fail(why);
            for (Vec2 q : profile)
                if (q.x < 0) return fail("\"profile\" radii must not be negative");
            builder.Lathe(profile, segments, color);
        } else if (shape == "extrusion") {
            std::vector<Vec2> outline;
            float depth = 0, bevel = 0;
            if (!ReadPoints(part, "outline", outline, why) || !ReadFloat(part, "depth", 1.0f, depth, why) ||
                !ReadFloat(part, "bevel", 0.05f, bevel, why))
                return fail(why);
            if (outline.size() < 3) return fail("\"outline\" needs at least 3 points");
            builder.Extrusion(outline, depth, bevel, color);
        } else {
            return fail("unknown shape \"" + shape + "\" (roundedBox, cylinder, lathe, extrusion)");
        }
        ++index;
    }
    return builder.Finish();
}

}  // namespace df
