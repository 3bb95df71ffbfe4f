// Models built from primitives: closed, smooth, facing outwards, the size asked for; broken
// descriptions are refused with the part and the field.
#include <cmath>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/RenderLibrary.h"

namespace df {
namespace {

// One primitive and the box it must fill. The part is the JSON of a single part object, which the
// test wraps in a parts list. The name labels the test and its failure messages.
struct ShapeCase {
    const char* name;
    const char* part;
    Vec3 min, max;  // expected bounds
};

class MeshBuilderShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshBuilderShapes, ConvexShapeIsClosedSmoothAndFacesOut) {
    const ShapeCase& c = GetParam();
    std::string error;
    auto mesh = MeshBuilder::FromJson(nlohmann::json::parse(std::string(R"({"parts": [)") + c.part + "]}"), error);
    ASSERT_TRUE(mesh) << error;
    ASSERT_TRUE(mesh->IsValid());
    // This counts indices, three per triangle, so the mesh must have more than four triangles.
    ASSERT_GT(mesh->GetTriangles().size(), 12u);
    const Bounds& b = mesh->GetBounds();
    for (int axis = 0; axis < 3; ++axis) {
        auto at = [axis](Vec3 v) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
        EXPECT_NEAR(at(b.min), at(c.min), 1e-3f) << "axis " << axis;
        EXPECT_NEAR(at(b.max), at(c.max), 1e-3f) << "axis " << axis;
    }
    // The middle of the bounds lies inside each of these convex shapes, so the direction from it
    // to a triangle shows which way is out.
    Vec3 centre = (b.min + b.max) * 0.5f;
    for (const Vec3& n : mesh->normals) EXPECT_NEAR(n.Length(), 1.0f, 1e-3f);
    // Every triangle of a convex shape faces away from its centre (front faces wind as the
    // renderer culls them), and its vertex normals agree with it: no flat-shaded seams.
    const auto& tris = mesh->GetTriangles();
    double area = 0;
    for (size_t i = 0; i < tris.size(); i += 3) {
        Vec3 a = mesh->vertices[tris[i]], bb = mesh->vertices[tris[i + 1]], cc = mesh->vertices[tris[i + 2]];
        // The third corner comes first in the product, which sets the winding that counts as
        // front. For corners (0, 0, 0), (0, 1, 0), (1, 0, 0) the result points to +z. Its length
        // is twice the triangle's area.
        Vec3 face = Vec3::Cross(cc - a, bb - a);
        Vec3 mid = (a + bb + cc) / 3.0f;
        // The comparison is strict, so a triangle without area fails here too.
        ASSERT_GT(Vec3::Dot(face, mid - centre), 0.0f) << c.name << " triangle " << i / 3 << " faces inwards";
        // A limit of 0.3 lets a vertex normal lean about 72 degrees from the face. That leaves
        // room for normals shared around an edge: one averaged over a cube corner gives 0.577
        // against each face.
        for (size_t k = 0; k < 3; ++k)
            EXPECT_GT(Vec3::Dot(face.Normalized(), mesh->normals[tris[i + k]]), 0.3f) << c.name << " triangle " << i / 3;
        area += face.Length() * 0.5;
    }
    EXPECT_GT(area, 0.0);
}

// The bounds show where each shape sits. The box and the extrusion's depth are centred, while the
// lathe keeps its profile's heights, 0 to 2. The placed cylinder is turned 90 degrees about x, so
// its length of 0.2 lies along z. Bevels and rounding must stay within the stated size. Round
// shapes need ring corners on the x and z axes: with 32 segments at radius 0.5, the middle of a
// ring edge falls short by 0.0024, more than the tolerance.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshBuilderShapes,
    ::testing::Values(
        ShapeCase{"roundedBox", R"({"shape": "roundedBox", "size": [2, 1, 0.5], "radius": 0.2})", {-1, -0.5f, -0.25f}, {1, 0.5f, 0.25f}},
        ShapeCase{"sharpBox", R"({"shape": "roundedBox", "size": [1, 1, 1], "radius": 0})", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        ShapeCase{"cylinder", R"({"shape": "cylinder", "radius": 0.5, "length": 2, "bevel": 0.1, "segments": 32})",
                  {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        ShapeCase{"placedCylinder",
                  R"({"shape": "cylinder", "radius": 0.5, "length": 0.2, "rotation": [90, 0, 0], "position": [3, 0, 0], "segments": 32})",
                  {2.5f, -0.5f, -0.1f}, {3.5f, 0.5f, 0.1f}},
        ShapeCase{"lathe", R"({"shape": "lathe", "profile": [[0, 0], [1, 0.5], [0.5, 1.5], [0, 2]], "segments": 64})",
                  {-1, 0, -1}, {1, 2, 1}},
        ShapeCase{"extrusion", R"({"shape": "extrusion", "outline": [[0, 0], [2, 0], [2, 1], [0, 1]], "depth": 0.4, "bevel": 0.1})",
                  {0, 0, -0.2f}, {2, 1, 0.2f}}),
    [](const ::testing::TestParamInfo<ShapeCase>& param) { return std::string(param.param.name); });

// The L covers 2 * 1 + 1 * 1 = 3. Filling it out to its convex hull would give 3.5, and
// overlapping triangles would also push the sum above 3.
TEST(MeshBuilder, ExtrusionOfAConcaveOutlineCoversItsArea) {
    // An L: ear clipping must fill it without covering the notch.
    std::vector<Vec2> l{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    auto mesh = MeshBuilder().Extrusion(l, 0.2f, 0.0f, Color::White()).Finish();
    double capArea = 0;
    const auto& tris = mesh->GetTriangles();
    for (size_t i = 0; i < tris.size(); i += 3) {
        Vec3 a = mesh->vertices[tris[i]], b = mesh->vertices[tris[i + 1]], c = mesh->vertices[tris[i + 2]];
        Vec3 face = Vec3::Cross(c - a, b - a);
        // Keeps the triangles of one cap. Side walls have normals without a z part, and the test
        // on z drops the opposite cap, which would otherwise double the area.
        if (std::fabs(face.Normalized().z) > 0.99f && a.z > 0) capArea += face.Length() * 0.5;
    }
    EXPECT_NEAR(capArea, 3.0, 1e-3);
}

TEST(MeshBuilder, PartsKeepTheirColours) {
    std::string error;
    auto mesh = MeshBuilder::FromJson(nlohmann::json::parse(R"({"parts": [
        {"shape": "roundedBox", "size": [1, 1, 1], "color": "#ff0000"},
        {"shape": "cylinder", "position": [2, 0, 0], "color": "#0000ff"}]})"),
                                      error);
    ASSERT_TRUE(mesh) << error;
    // Checked first because the loop reads the colours with vertex indices.
    ASSERT_EQ(mesh->colors.size(), mesh->vertices.size());
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        // The box spans x from -0.5 to 0.5 and the cylinder is centred on x = 2, so x = 1
        // separates the parts. If you change a size or position, keep that gap.
        Color want = mesh->vertices[i].x < 1.0f ? Color::Hex(0xff0000) : Color::Hex(0x0000ff);
        EXPECT_EQ(mesh->colors[i].r, want.r);
        EXPECT_EQ(mesh->colors[i].b, want.b);
    }
}

// All the descriptions are valid JSON, so the refusal has to come from the builder and not from
// the parser. Parts are numbered from 0, which is why the teapot in second place is reported as
// part 1.
TEST(MeshBuilder, BrokenDescriptionsNameThePartAndField) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({})", "non-empty \"parts\""},
        {R"({"parts": []})", "non-empty \"parts\""},
        {R"({"parts": [{"size": [1, 1, 1]}]})", "part 0: needs a \"shape\""},
        {R"({"parts": [{"shape": "roundedBox"}, {"shape": "teapot"}]})", "part 1: unknown shape \"teapot\""},
        {R"({"parts": [{"shape": "roundedBox", "size": [1, 1]}]})", "part 0: \"size\" must be [x, y, z]"},
        {R"({"parts": [{"shape": "cylinder", "radius": -1}]})", "part 0: \"radius\" must be a number from 0"},
        {R"({"parts": [{"shape": "lathe", "profile": [[0, 0]]}]})", "part 0: \"profile\" must be a list"},
        {R"({"parts": [{"shape": "lathe", "profile": [[-1, 0], [1, 1]]}]})", "radii must not be negative"},
        {R"({"parts": [{"shape": "extrusion", "outline": [[0, 0], [1, 0]]}]})", "at least 3 points"},
        {R"({"parts": [{"shape": "roundedBox", "color": "red"}]})", "\"color\" must be \"#rrggbb\""},
        {R"({"parts": [{"shape": "roundedBox", "scale": [1, 0, 1]}]})", "\"scale\" must not be 0"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(MeshBuilder::FromJson(nlohmann::json::parse(c.json), error)) << c.json;
        // Looks for a fragment of the message, so the wording around it may change without
        // breaking the test.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " gave: " << error;
    }
}

TEST(MeshBuilder, ShippedModelsAreFoundByName) {
    for (const char* name : {"Truck 0 Body", "Truck Wheel", "Roadside Ground", "Roadside Hills"}) {
        auto mesh = RenderLibrary::FindMesh(name);
        ASSERT_TRUE(mesh) << name;
        EXPECT_TRUE(mesh->IsValid()) << name;
        // Compares pointers, not contents: a second lookup must return the very same mesh. NameOf
        // then has to lead from that mesh back to its name.
        EXPECT_EQ(RenderLibrary::FindMesh(name), mesh) << name << " is built once";
        EXPECT_EQ(RenderLibrary::NameOf(mesh.get()), name);
    }
    EXPECT_FALSE(RenderLibrary::FindMesh("No Such Model"));
}

}  // namespace
}  // namespace df
