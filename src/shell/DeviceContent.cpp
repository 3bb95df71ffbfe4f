#include "shell/DeviceContent.h"

#include <cmath>
#include <vector>

#include "balls/BallsMaterialManager.h"
#include "platform/render/Material.h"
#include "shell/ContentMaterials.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderLibrary.h"

namespace df {
namespace {

MaterialPtr DeviceLit(Color light, Color shadow, float curvature = 0.5f, float specular = 0.25f) {
    return ToonMaterial(light, shadow, curvature, specular, true);
}

/// Adds a triangle with a flat normal.
void Tri(Mesh& m, std::vector<uint32_t>& tris, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = Vec3::Cross(b - a, c - a).Normalized();
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (Vec3 v : {a, b, c}) {
        m.vertices.push_back(v);
        m.normals.push_back(n);
        m.uvs.push_back({v.x, v.y});
    }
    tris.insert(tris.end(), {base, base + 1, base + 2});
}

void Quad(Mesh& m, std::vector<uint32_t>& tris, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    Tri(m, tris, a, b, c);
    Tri(m, tris, a, c, d);
}

MeshPtr Finish(const std::shared_ptr<Mesh>& m, std::vector<std::vector<uint32_t>> subMeshes) {
    for (size_t i = 0; i < subMeshes.size(); ++i) m->SetTriangles(std::move(subMeshes[i]), static_cast<int>(i));
    m->MarkChanged();
    return m;
}

/// A cylinder of radius 0.5 along y from -0.5 to 0.5, with caps.
MeshPtr Cylinder(int segments = 20) {
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> t;
    for (int i = 0; i < segments; ++i) {
        float a0 = kPi * 2.0f * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = kPi * 2.0f * static_cast<float>(i + 1) / static_cast<float>(segments);
        Vec3 p0{0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)}, p1{0.5f * std::cos(a1), 0, 0.5f * std::sin(a1)};
        Vec3 up{0, 0.5f, 0};
        auto base = static_cast<uint32_t>(m->vertices.size());
        for (Vec3 v : {p0 - up, p1 - up, p1 + up, p0 + up}) {
            m->vertices.push_back(v);
            m->normals.push_back(Vec3{v.x, 0, v.z}.Normalized());
            m->uvs.push_back({static_cast<float>(i), v.y});
        }
        t.insert(t.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        Tri(*m, t, up, p1 + up, p0 + up);
        Tri(*m, t, -up, p0 - up, p1 - up);
    }
    return Finish(m, {t});
}

/// A flat disc of radius 0.5 facing the camera (-z).
MeshPtr DiscMesh(int segments = 40) {
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> t;
    for (int i = 0; i < segments; ++i) {
        float a0 = kPi * 2.0f * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = kPi * 2.0f * static_cast<float>(i + 1) / static_cast<float>(segments);
        Tri(*m, t, {0, 0, 0}, {0.5f * std::cos(a1), 0.5f * std::sin(a1), 0}, {0.5f * std::cos(a0), 0.5f * std::sin(a0), 0});
    }
    return Finish(m, {t});
}

/// A flat ring between radii inner and 0.5, facing the camera, in alternating stripes
/// (sub-meshes 0 and 1) so it reads as a warning band.
MeshPtr StripedRing(float inner, int stripes) {
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> a, b;
    const int perStripe = 4;
    int segments = stripes * perStripe;
    for (int i = 0; i < segments; ++i) {
        float a0 = kPi * 2.0f * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = kPi * 2.0f * static_cast<float>(i + 1) / static_cast<float>(segments);
        // Slanted stripes: the outer edge runs a little ahead of the inner one.
        float skew = kPi / static_cast<float>(stripes) * 0.5f;
        Vec3 i0{inner * std::cos(a0), inner * std::sin(a0), 0}, i1{inner * std::cos(a1), inner * std::sin(a1), 0};
        Vec3 o0{0.5f * std::cos(a0 + skew), 0.5f * std::sin(a0 + skew), 0}, o1{0.5f * std::cos(a1 + skew), 0.5f * std::sin(a1 + skew), 0};
        Quad(*m, (i / perStripe) % 2 == 0 ? a : b, i0, i1, o1, o0);
    }
    return Finish(m, {a, b});
}

/// A ring of saw teeth pointing inwards around a hole of radius `inner`, 0.5 outside: the
/// spiked pit's grinder. Each tooth is a shallow pyramid so light catches its faces.
MeshPtr Teeth(int count, float inner) {
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> t;
    float rim = 0.42f;
    for (int i = 0; i < count; ++i) {
        float a0 = kPi * 2.0f * static_cast<float>(i) / static_cast<float>(count);
        float a1 = kPi * 2.0f * static_cast<float>(i + 1) / static_cast<float>(count);
        float tip = a0 + (a1 - a0) * 0.8f;  // hooked teeth, like a saw's
        Vec3 b0{rim * std::cos(a0), rim * std::sin(a0), 0}, b1{rim * std::cos(a1), rim * std::sin(a1), 0};
        Vec3 p{inner * std::cos(tip), inner * std::sin(tip), -0.06f};
        Vec3 o0{0.5f * std::cos(a0), 0.5f * std::sin(a0), 0}, o1{0.5f * std::cos(a1), 0.5f * std::sin(a1), 0};
        Vec3 mid = (b0 + b1) * 0.5f + Vec3{0, 0, -0.08f};
        Tri(*m, t, b0, mid, p);
        Tri(*m, t, mid, b1, p);
        Quad(*m, t, o0, o1, b1, b0);
    }
    return Finish(m, {t});
}

/// Curved blades from a hub: the blender pit's look.
MeshPtr Blades(int count) {
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> t;
    const int steps = 8;
    for (int k = 0; k < count; ++k) {
        float base = kPi * 2.0f * static_cast<float>(k) / static_cast<float>(count);
        for (int s = 0; s < steps; ++s) {
            float r0 = 0.08f + 0.4f * static_cast<float>(s) / steps, r1 = 0.08f + 0.4f * static_cast<float>(s + 1) / steps;
            float w0 = 0.16f * (1.0f - static_cast<float>(s) / steps) + 0.03f, w1 = 0.16f * (1.0f - static_cast<float>(s + 1) / steps) + 0.03f;
            float c0 = base + 0.9f * static_cast<float>(s) / steps, c1 = base + 0.9f * static_cast<float>(s + 1) / steps;
            auto at = [](float r, float a, float z) { return Vec3{r * std::cos(a), r * std::sin(a), z}; };
            // The leading edge sits forward of the trailing one: the blade is pitched.
            Quad(*m, t, at(r0, c0 - w0 / r0 * 0.5f, 0.0f), at(r1, c1 - w1 / r1 * 0.5f, 0.0f), at(r1, c1 + w1 / r1 * 0.5f, -0.05f),
                 at(r0, c0 + w0 / r0 * 0.5f, -0.05f));
        }
    }
    return Finish(m, {t});
}

/// A drill bit along z, tip at -0.5, 0.35 across at its base: a fluted cone whose twisted
/// lobes show the spin.
MeshPtr DrillBit() {
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> t;
    const int around = 32, along = 12;
    auto point = [&](int i, int j) {
        float z = 0.5f - static_cast<float>(j) / along;  // 0.5 at the base, -0.5 at the tip
        float taper = 0.175f * (static_cast<float>(along - j) / along);
        float a = kPi * 2.0f * static_cast<float>(i) / around + 2.2f * static_cast<float>(j) / along;
        float lobe = 0.72f + 0.28f * std::cos(3.0f * kPi * 2.0f * static_cast<float>(i) / around);
        return Vec3{taper * lobe * std::cos(a), taper * lobe * std::sin(a), z};
    };
    for (int j = 0; j < along; ++j)
        for (int i = 0; i < around; ++i) Quad(*m, t, point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1));
    for (int i = 0; i < around; ++i) Tri(*m, t, {0, 0, 0.5f}, point(i + 1, 0), point(i, 0));
    return Finish(m, {t});
}

/// A double-start screw thread around a shaft, along z from -length/2 to length/2: two ribbons
/// at half a lead apart, so half a turn shows the same screw one thread further along.
/// Turned by the screw (about its axis, by 180 degrees times its falling phase), the threads
/// seem to run down with its colliders.
MeshPtr Helix(int threads, float pitch) {
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> thread, shaft;
    float length = static_cast<float>(threads) * pitch;
    float lead = 2.0f * pitch;
    const int stepsPerTurn = 28;
    int steps = static_cast<int>(length / lead * stepsPerTurn);
    for (int start = 0; start < 2; ++start)
        for (int s = 0; s < steps; ++s) {
            auto ring = [&](int k, float r, float dz) {
                float a = kPi * 2.0f * static_cast<float>(k) / stepsPerTurn + kPi * static_cast<float>(start);
                float z = -length / 2.0f + lead * static_cast<float>(k) / stepsPerTurn + dz;
                // Left-handed: turned the way the screw turns, its threads run down its axis.
                return Vec3{-r * std::cos(a), r * std::sin(a), z};
            };
            Vec3 i0 = ring(s, 0.16f, 0.0f), i1 = ring(s + 1, 0.16f, 0.0f);
            Vec3 o0 = ring(s, 0.5f, -0.08f), o1 = ring(s + 1, 0.5f, -0.08f);
            Vec3 i0b = ring(s, 0.16f, 0.14f), i1b = ring(s + 1, 0.16f, 0.14f);
            Vec3 o0b = ring(s, 0.5f, 0.0f), o1b = ring(s + 1, 0.5f, 0.0f);
            Quad(*m, thread, i0, o0, o1, i1);
            Quad(*m, thread, o0b, i0b, i1b, o1b);
            Quad(*m, thread, o0, o0b, o1b, o1);
        }
    const int around = 16;
    for (int i = 0; i < around; ++i) {
        float a0 = kPi * 2.0f * static_cast<float>(i) / around, a1 = kPi * 2.0f * static_cast<float>(i + 1) / around;
        Vec3 p0{0.17f * std::cos(a0), 0.17f * std::sin(a0), 0}, p1{0.17f * std::cos(a1), 0.17f * std::sin(a1), 0};
        Vec3 h{0, 0, length / 2.0f};
        Quad(*m, shaft, p0 - h, p1 - h, p1 + h, p0 + h);
    }
    return Finish(m, {thread, shaft});
}

/// A star burst facing the camera: the flash of an explosion.
MeshPtr Burst(int points) {
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> t;
    for (int i = 0; i < points * 2; ++i) {
        float a0 = kPi * static_cast<float>(i) / points, a1 = kPi * static_cast<float>(i + 1) / points;
        float r0 = i % 2 == 0 ? 0.5f : 0.24f, r1 = i % 2 == 0 ? 0.24f : 0.5f;
        Tri(*m, t, {0, 0, 0}, {r1 * std::cos(a1), r1 * std::sin(a1), 0}, {r0 * std::cos(a0), r0 * std::sin(a0), 0});
    }
    return Finish(m, {t});
}

}  // namespace

void DeviceContent::Register() {
    RenderLibrary::RegisterMesh("Cylinder", Cylinder());
    RenderLibrary::RegisterMesh("Disc", DiscMesh());
    RenderLibrary::RegisterMesh("Warning Ring", StripedRing(0.4f, 12));
    RenderLibrary::RegisterMesh("Saw Teeth", Teeth(14, 0.2f));
    RenderLibrary::RegisterMesh("Blades", Blades(4));
    RenderLibrary::RegisterMesh("Drill Bit", DrillBit());
    RenderLibrary::RegisterMesh("Screw", Helix(8, 0.954f));
    RenderLibrary::RegisterMesh("Burst", Burst(9));

    // The pit: a black mouth ringed with yellow and black, steel teeth or blades inside.
    RenderLibrary::RegisterMaterial("Pit Mouth", FlatMaterial(Color::Hex(0x140d0b)));
    RenderLibrary::RegisterMaterial("Hazard Yellow", FlatMaterial(Color::Hex(0xffc400)));
    RenderLibrary::RegisterMaterial("Hazard Black", FlatMaterial(Color::Hex(0x201a17)));
    RenderLibrary::RegisterMaterial("Steel", DeviceLit(Color::Hex(0xe3e8ee), Color::Hex(0x5d6773), 0.3f, 0.8f));
    RenderLibrary::RegisterMaterial("Blood Steel", DeviceLit(Color::Hex(0xff6b5b), Color::Hex(0x8e1b1b), 0.3f, 0.6f));
    // Drill and screw: polished steel with a brass collar.
    RenderLibrary::RegisterMaterial("Brass", DeviceLit(Color::Hex(0xffd166), Color::Hex(0xa0661c), 0.4f, 0.7f));
    RenderLibrary::RegisterMaterial("Screw Thread", DeviceLit(Color::Hex(0x9fd8ff), Color::Hex(0x2f5d8a), 0.35f, 0.8f));
    // Planks: red-brown timber, apart from the ochre sand and the dark rock.
    RenderLibrary::RegisterMaterial("Plank", DeviceLit(Color::Hex(0xe07b3c), Color::Hex(0x7a3516), 0.4f, 0.1f));
    RenderLibrary::RegisterMaterial("Plank Static", DeviceLit(Color::Hex(0xc4582f), Color::Hex(0x6a2612), 0.4f, 0.1f));
    // The bomb: a glossy black ball, a grey cap, a cord fuse and a spark.
    RenderLibrary::RegisterMaterial("Bomb", DeviceLit(Color::Hex(0x3a3f4b), Color::Hex(0x0d0f14), 0.7f, 0.9f));
    RenderLibrary::RegisterMaterial("Bomb Cap", DeviceLit(Color::Hex(0xa7b0bd), Color::Hex(0x4a5360), 0.4f, 0.6f));
    RenderLibrary::RegisterMaterial("Fuse", DeviceLit(Color::Hex(0xe8cf9b), Color::Hex(0x8c6d3d), 0.3f, 0.0f));
    RenderLibrary::RegisterMaterial("Danger Glow", FlatMaterial(Color{1.4f, 0.15f, 0.05f, 1.0f}, BlendMode::Additive));
    RenderLibrary::RegisterMaterial("Spark", FlatMaterial(Color{1.6f, 1.1f, 0.35f, 1.0f}, BlendMode::Additive));
    RenderLibrary::RegisterMaterial("Flash", FlatMaterial(Color{1.8f, 0.9f, 0.3f, 1.0f}, BlendMode::Additive));
}

}  // namespace df
