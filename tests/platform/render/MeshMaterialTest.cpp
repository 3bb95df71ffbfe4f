/*
 * Covers the data that rendering works from: meshes, textures, materials, draw order, trails and
 * particles, all checked without drawing anything. Several tests count how often a callback runs,
 * because meshes and textures may be made late but must be made once. Others check that edits,
 * overrides and elapsed time show up in what is read back. The time-based tests advance the clock
 * themselves with fixed steps, so their counts can be exact.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/DrawItems.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderLibrary.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureGenerators.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace df {
namespace {

TEST(Mesh, BoundsFollowEditsAndShapes) {
    auto box = Mesh::Box({2, 4, 6});
    EXPECT_EQ(box->GetBounds().min, (Vec3{-1, -2, -3}));
    EXPECT_EQ(box->GetBounds().max, (Vec3{1, 2, 3}));
    // The front face is a submesh of its own, two triangles or 6 indices. The other five faces
    // share the second one, 5 * 6 = 30.
    EXPECT_EQ(box->SubMeshCount(), 2);
    EXPECT_EQ(box->GetTriangles(0).size(), 6u);   // the front face
    EXPECT_EQ(box->GetTriangles(1).size(), 30u);  // the other five

    auto sphere = Mesh::Sphere(0.5f, 16, 8);
    EXPECT_NEAR(sphere->GetBounds().Size().y, 1.0f, 1e-5f);

    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.SetTriangles({0, 1, 2});
    uint32_t v = m.Version();
    m.vertices.push_back({-3, 5, 2});
    // The vertices are a public field that can be edited directly, so the mesh has to be told
    // about the change before its version and bounds are read.
    m.MarkChanged();
    EXPECT_GT(m.Version(), v);
    // The added vertex belongs to no triangle and still widens the bounds: they cover all
    // vertices, not just the drawn ones.
    EXPECT_EQ(m.GetBounds().min, (Vec3{-3, 0, 0}));
    EXPECT_EQ(m.GetBounds().max, (Vec3{1, 5, 2}));
}

TEST(Texture, ALazyTextureIsGeneratedWhenItsPixelsAreFirstRead) {
    int made = 0;
    auto tex = Texture::Lazy(64, 64, [&made] {
        ++made;
        return TextureGenerators::SandGrain(64, 5);
    });
    EXPECT_EQ(tex->Width(), 64);
    EXPECT_EQ(tex->Height(), 64);
    // Asking for the size must not start the generator, which is why Lazy is given the size up
    // front.
    EXPECT_EQ(made, 0);
    auto direct = TextureGenerators::SandGrain(64, 5);
    EXPECT_EQ(tex->Pixels(), direct->Pixels());
    EXPECT_EQ(tex->wrap, direct->wrap);
    EXPECT_EQ(tex->mipmaps, direct->mipmaps);
    // The source is a temporary that is gone after this line, so the copy must hold the pixels or
    // be able to make them itself. Its generator does not count, so the final count of 1 is about
    // the first texture alone.
    Texture copy(*Texture::Lazy(64, 64, [] { return TextureGenerators::SandGrain(64, 5); }));
    EXPECT_EQ(copy.Pixels(), direct->Pixels());
    EXPECT_EQ(made, 1);
}

TEST(Mesh, APendingBuildRunsOnceWhenTheMeshIsPrepared) {
    Scene scene;
    auto* r = scene.CreateObject("Face")->AddComponent<MeshRenderer>();
    r->mesh = std::make_shared<Mesh>();
    int builds = 0;
    // The returned builder runs after this call has ended, so it keeps its own copy of the size.
    // The counter is captured by reference because the test reads it.
    auto quad = [&builds](float size) {
        return [&builds, size](Mesh& m) {
            ++builds;
            m.vertices = {{0, 0, 0}, {size, 0, 0}, {size, size, 0}};
            m.SetTriangles({0, 1, 2});
            m.MarkChanged();
        };
    };
    r->pendingBuild = quad(1.0f);
    r->pendingBuild = quad(2.0f);  // a second change before a frame replaces the first
    EXPECT_EQ(builds, 0);
    // Asking for the bounds has to run the pending build, or they would describe an empty mesh.
    // The count after PrepareMesh shows that the build is not repeated there.
    EXPECT_NEAR(r->WorldBounds().max.x, 2.0f, 1e-5f);
    r->PrepareMesh();
    EXPECT_EQ(builds, 1);
}

TEST(Mesh, ALibraryMeshRegisteredByItsMakerIsMadeOnFirstLookupOnly) {
    int made = 0;
    using Make = std::function<std::shared_ptr<Mesh>()>;
    // Wrapping the lambda in Make states that a maker is being registered, not a finished mesh.
    // The library is reached through static calls and not through a scene, so the names are chosen
    // not to clash with real models.
    RenderLibrary::RegisterMesh("Test Made Mesh", Make([&made] {
                                    ++made;
                                    return Mesh::Quad();
                                }));
    EXPECT_EQ(made, 0);
    std::shared_ptr<Mesh> first = RenderLibrary::FindMesh("Test Made Mesh");
    ASSERT_TRUE(first);
    EXPECT_EQ(RenderLibrary::FindMesh("Test Made Mesh"), first);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(RenderLibrary::NameOf(first.get()), "Test Made Mesh");

    // A mesh registered under the name of a maker not yet run takes its place.
    RenderLibrary::RegisterMesh("Test Replaced Mesh", Make([&made] {
                                    ++made;
                                    return Mesh::Quad();
                                }));
    std::shared_ptr<Mesh> box = Mesh::Box({1, 1, 1});
    RenderLibrary::RegisterMesh("Test Replaced Mesh", box);
    EXPECT_EQ(RenderLibrary::FindMesh("Test Replaced Mesh"), box);
    // Still 1 from the first half of the test: the replaced maker did not run, neither on
    // registration nor on lookup.
    EXPECT_EQ(made, 1);
}

TEST(Mesh, RecalculatedNormalsAgreeWithTheBuiltInShapes) {
    // The shapes' winding and their stated normals must agree, or lighting and culling disagree.
    for (const MeshPtr& shape : {Mesh::Quad(), Mesh::Box({1, 2, 3}), Mesh::Sphere(1, 12, 6)}) {
        // A copy is needed because RecalculateNormals overwrites the normals in place.
        std::vector<Vec3> given = shape->normals;
        shape->RecalculateNormals();
        for (size_t i = 0; i < given.size(); ++i) {
            if (shape->normals[i].SqrLength() == 0.0f) continue;  // pole vertices of degenerate triangles
            EXPECT_GT(Vec3::Dot(given[i], shape->normals[i]), 0.7f) << "vertex " << i;
        }
    }
}

TEST(Mesh, IsValidCatchesBadIndicesAndAttributeLengths) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.SetTriangles({0, 1, 2});
    EXPECT_TRUE(m.IsValid());
    // With three vertices the highest legal index is 2. The bad triangle goes into submesh 1 while
    // submesh 0 stays correct, so validation has to look at each submesh.
    m.SetTriangles({0, 1, 3}, 1);
    EXPECT_FALSE(m.IsValid());
    // Repairs the indices first, so that the next failure can only come from having one uv for
    // three vertices.
    m.SetTriangles({0, 1, 2}, 1);
    m.uvs = {{0, 0}};
    EXPECT_FALSE(m.IsValid());
}

TEST(Material, RendererOverridesWinOverTheMaterial) {
    Material mat("Ball");
    mat.SetColor("_LColor", Color::Hex(0xFF0000));
    mat.SetFloat("_LCurvature", 0.2f);
    auto tex = std::make_shared<Texture>(1, 1);
    mat.SetTexture("_RampTex", tex);
    MaterialPropertyBlock block;
    block.SetColor("_LColor", Color::Hex(0x00FF00));

    // The block is searched before the material, and a value found in neither comes back empty.
    // The last check passes a null block, which means there are no overrides.
    MaterialLookup lookup{mat, &block};
    EXPECT_EQ(lookup.FindColor("_LColor"), Color::Hex(0x00FF00));  // override
    EXPECT_EQ(lookup.FindFloat("_LCurvature"), 0.2f);              // material, not overridden
    EXPECT_EQ(lookup.FindTexture("_RampTex"), tex);
    EXPECT_FALSE(lookup.FindColor("_SColor").has_value());         // nowhere: the shader default
    EXPECT_EQ((MaterialLookup{mat, nullptr}.FindColor("_LColor")), Color::Hex(0xFF0000));
}

// Seen from z = -10 the opaque depths are 8 and 14, drawn nearest first. The blended ones are 15
// and 9, drawn farthest first so that nearer ones blend over them. OnTop, at depth 18, would lead
// the blended group, but its higher sorting order puts it last.
TEST(DrawItems, OpaqueFrontToBackThenBlendedBackToFrontAndSortingOrder) {
    Scene scene;
    GameObject* camObj = scene.CreateObject("Cam");
    camObj->GetTransform().SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    auto opaque = std::make_shared<Material>("Unlit");
    auto blended = std::make_shared<Material>("Unlit");
    blended->SetBlend(BlendMode::Alpha);
    auto quad = Mesh::Quad();
    auto add = [&](const char* name, float z, const MaterialPtr& m, int order = 0) {
        GameObject* go = scene.CreateObject(name);
        go->GetTransform().SetPosition({0, 0, z});
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = quad;
        r->SetMaterial(m);
        r->sortingOrder = order;
        return r;
    };
    add("FarBlend", 5, blended);
    add("NearOpaque", -2, opaque);
    add("NearBlend", -1, blended);
    add("FarOpaque", 4, opaque);
    add("OnTop", 8, blended, 1);
    GameObject* hidden = scene.CreateObject("OtherLayer");
    hidden->SetLayer(5);
    auto* hr = hidden->AddComponent<MeshRenderer>();
    hr->mesh = quad;
    hr->SetMaterial(opaque);
    // Clears bit 5, the layer of the hidden object, so its renderer must be missing from the list
    // even though it has a mesh and a material.
    cam->cullingMask &= ~(1u << 5);

    std::vector<std::string> order;
    for (const DrawItem& item : CollectDrawItems(scene, *cam)) order.push_back(item.renderer->GetGameObject().Name());
    EXPECT_EQ(order, (std::vector<std::string>{"NearOpaque", "FarOpaque", "FarBlend", "NearBlend", "OnTop"}));
}

// Compares pixels and not pointers, since two calls may return separate textures. The result must
// depend on nothing but the arguments.
TEST(TextureGenerators, SameSeedSamePixelsOtherSeedOthers) {
    auto a = TextureGenerators::SandGrain(32, 5), b = TextureGenerators::SandGrain(32, 5);
    auto c = TextureGenerators::SandGrain(32, 6);
    EXPECT_EQ(a->Pixels(), b->Pixels());
    EXPECT_NE(a->Pixels(), c->Pixels());
    EXPECT_EQ(TextureGenerators::WallStrata(32, 32, 2)->Pixels(), TextureGenerators::WallStrata(32, 32, 2)->Pixels());
    auto ramp = TextureGenerators::BallShadingRamp(64, 1);
    EXPECT_LT(ramp->GetPixel(0, 0).r, 0.1f);  // shadow end
    EXPECT_GT(ramp->GetPixel(63, 0).r, 0.9f);  // lit end
}

TEST(Trail, PointsAgeOutAndClearEmpties) {
    Scene scene;
    GameObject* go = scene.CreateObject("Comet");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.2f;
    // Moves the object before every frame, so each frame leaves a new point. After ten frames of
    // 0.02 s the first point is about 0.18 s old, still within the 0.2 s limit. The mesh has two
    // vertices per point, hence 20.
    for (int i = 0; i < 10; ++i) {
        go->GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        scene.Frame(0.02f);
    }
    EXPECT_EQ(trail->PositionCount(), 10);
    EXPECT_EQ(trail->PrepareMesh()->vertices.size(), 20u);
    trail->emitting = false;
    // Fifteen frames are 0.3 s, longer than the trail's 0.2 s. Emission is off, so no new points
    // replace those that expire.
    for (int i = 0; i < 15; ++i) scene.Frame(0.02f);
    EXPECT_EQ(trail->PositionCount(), 0);
    trail->emitting = true;
    scene.Frame(0.02f);
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
}

TEST(Particles, BurstsRateLifetimeAndStop) {
    Scene scene;
    auto* ps = scene.CreateObject("Fx")->AddComponent<ParticleSystem>();
    ps->emissionRate = 50;
    // Both ends of the range are equal, which removes chance from the lifetime and makes the
    // counts below exact.
    ps->startLifetime = {0.5f, 0.5f};
    ps->bursts = {{0.0f, 20}};
    ps->Simulate(0.1f);
    // 20 from the burst at time 0 and 50 * 0.1 = 5 from the steady rate.
    EXPECT_EQ(ps->ParticleCount(), 25);  // the burst plus 0.1 s of emission
    ps->Stop();
    // Runs past 0.5 s so that even particles born at the very end of the first step have expired.
    ps->Simulate(0.55f);
    EXPECT_EQ(ps->ParticleCount(), 0);  // all lived out their half second
    // Emitting by hand still works after Stop, which ends the automatic emission.
    ps->Emit(3);
    EXPECT_EQ(ps->ParticleCount(), 3);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
}

}  // namespace
}  // namespace df
