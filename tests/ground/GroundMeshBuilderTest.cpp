#include <gtest/gtest.h>

#include <cmath>

#include "ground/GroundMeshBuilder.h"

namespace df {
namespace {

const std::vector<Vec2> kSquare = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

TEST(GroundMeshBuilderTest, FaceLiesInThePlaneFacingTheCamera) {
    const FaceMeshData face = GroundMeshBuilder::BuildFaceMesh(kSquare);
    ASSERT_EQ(face.vertices.size(), 4u);
    ASSERT_EQ(face.normals.size(), 4u);
    ASSERT_EQ(face.uvs.size(), 4u);
    EXPECT_EQ(face.triangles.size(), 6u);
    for (size_t i = 0; i < kSquare.size(); ++i) {
        EXPECT_EQ(face.vertices[i], Vec3(kSquare[i], 0.0f));
        EXPECT_EQ(face.normals[i], Vec3(0, 0, -1));
        EXPECT_EQ(face.uvs[i], kSquare[i]);
    }
    EXPECT_TRUE(GroundMeshBuilder::BuildFaceMesh({{0, 0}, {1, 0}}).triangles.empty());
}

TEST(GroundMeshBuilderTest, WallJoinsTheOutlineToItsBackCopy) {
    const float frameZ = 0.25f;
    const float depth = 0.5f;
    const WallMeshData wall = GroundMeshBuilder::BuildWallMesh(kSquare, frameZ, depth, {0, 10, 0});

    const size_t n = kSquare.size();
    ASSERT_EQ(wall.vertices.size(), 2 * n);
    ASSERT_EQ(wall.normals.size(), 2 * n);
    ASSERT_EQ(wall.uvs.size(), 2 * n);
    ASSERT_EQ(wall.triangles.size(), 6 * n);
    EXPECT_EQ(wall.vertices[1], Vec3(1, -1, 0));
    EXPECT_EQ(wall.vertices[n + 1], Vec3(1, -1, 0.75f));
    const std::vector<uint32_t> first(wall.triangles.begin(), wall.triangles.begin() + 6);
    const std::vector<uint32_t> last(wall.triangles.end() - 6, wall.triangles.end());
    EXPECT_EQ(first, (std::vector<uint32_t>{0, 1, 4, 1, 5, 4}));
    EXPECT_EQ(last, (std::vector<uint32_t>{3, 0, 7, 0, 4, 7}));  // the last edge wraps to the first point

    // Vertex (1, -1, 0) looks at (0, 10, 0): direction (-1, 11, 0); u = |b| x + |a| y.
    const float len = std::sqrt(122.0f);
    EXPECT_NEAR(wall.normals[1].x, -1.0f / len, 1e-6f);
    EXPECT_NEAR(wall.normals[1].y, 11.0f / len, 1e-6f);
    EXPECT_NEAR(wall.normals[1].z, 0.0f, 1e-6f);
    EXPECT_NEAR(wall.uvs[1].x, 10.0f / len, 1e-6f);
    EXPECT_FLOAT_EQ(wall.uvs[1].y, 0.0f);
    // Its back copy leans towards the offset in z too, but runs along the wall the same way.
    EXPECT_LT(wall.normals[n + 1].z, 0.0f);
    EXPECT_NEAR(wall.normals[n + 1].Length(), 1.0f, 1e-6f);
    EXPECT_NEAR(wall.uvs[n + 1].x, 10.0f / len, 1e-6f);
    EXPECT_FLOAT_EQ(wall.uvs[n + 1].y, 0.75f);
}

TEST(GroundMeshBuilderTest, WallVertexAtTheOffsetGetsNoNormal) {
    const WallMeshData wall = GroundMeshBuilder::BuildWallMesh(kSquare, 0.0f, 0.5f, {1, 1, 0});
    EXPECT_EQ(wall.normals[2], Vec3());
    EXPECT_EQ(wall.uvs[2], Vec2(0, 0));
    // Straight behind a vertex the normal has no xy part, so u is 0 there as well.
    const WallMeshData behind = GroundMeshBuilder::BuildWallMesh(kSquare, 0.0f, 0.5f, {1, 1, -4});
    EXPECT_EQ(behind.uvs[2], Vec2(0, 0));
    EXPECT_TRUE(GroundMeshBuilder::BuildWallMesh({}, 0.0f, 0.5f, {}).vertices.empty());
}

}  // namespace
}  // namespace df
