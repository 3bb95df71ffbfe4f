#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"

namespace df {

class Mesh;

/// Builds a model from primitives with smooth normals and per-part vertex colours, so a model is
/// content (assets/Meshes/<name>.json) and not code. Sizes are in model units.
///
/// A description: {"parts": [part, ...]}, each part one of
///   {"shape": "roundedBox", "size": [x, y, z], "radius": r, "segments": n}
///   {"shape": "cylinder", "radius": r, "length": l, "bevel": b, "segments": n}   (axis y)
///   {"shape": "lathe", "profile": [[radius, y], ...], "segments": n}            (axis y, bottom to top)
///   {"shape": "extrusion", "outline": [[x, y], ...], "depth": d, "bevel": b}     (along z, centred)
/// with optional "position", "rotation" (Euler degrees), "scale" and "color" ("#rrggbb").
class MeshBuilder {
public:
    /// A rounded box centred on the origin; radius is clamped to half the smallest side.
    MeshBuilder& RoundedBox(Vec3 size, float radius, int segments, Color color);
    /// A surface of revolution around y through the profile points (radius, y), bottom to top.
    /// Points on the axis (radius 0) close the ends.
    MeshBuilder& Lathe(const std::vector<Vec2>& profile, int segments, Color color);
    /// A cylinder around y with rounded rims of radius `bevel`.
    MeshBuilder& Cylinder(float radius, float length, float bevel, int segments, Color color);
    /// A simple polygon (either winding) in the xy plane, extruded `depth` along z, rims
    /// rounded by `bevel`.
    MeshBuilder& Extrusion(const std::vector<Vec2>& outline, float depth, float bevel, Color color);

    /// Places the parts added after it (until the next call): scale, then rotation, then offset.
    MeshBuilder& Place(Vec3 position, const Quat& rotation, Vec3 scale);

    std::shared_ptr<Mesh> Finish() const;
    size_t VertexCount() const { return _vertices.size(); }

    /// Builds the description above; nullptr with `error` naming the part and the field.
    static std::shared_ptr<Mesh> FromJson(const nlohmann::json& description, std::string& error);

private:
    uint32_t Add(Vec3 p, Vec3 n, Color c);
    /// Adds a triangle facing the way its vertices' normals point.
    void Triangle(uint32_t a, uint32_t b, uint32_t c);
    /// A grid of rows x cols vertices, already added in row order from `first`.
    void Grid(uint32_t first, int rows, int cols, bool wrap);

    std::vector<Vec3> _vertices, _normals;
    std::vector<Color> _colors;
    std::vector<uint32_t> _triangles;
    Vec3 _position{}, _scale{1, 1, 1};
    Quat _rotation = Quat::Identity();
};

}  // namespace df
