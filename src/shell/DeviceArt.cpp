/*
 * Draws a set of flat shapes in code and registers them by name in the render library, along with
 * a set of materials. Each shape function fills its own FlatBuilder with coloured vertices and
 * triangle indices and hands back the mesh through Done, so the functions share no state and can
 * run in any order. Shading is painted into the vertex colours, and a smaller z lies nearer the
 * camera. Triangles wind both ways across the shapes; the materials registered here are
 * double-sided, so either winding shows.
 */
#include "shell/DeviceArt.h"

#include <cmath>
#include <vector>

#include "balls/BallsMaterialManager.h"
#include "platform/render/Material.h"
#include "shell/ContentMaterials.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderLibrary.h"

namespace df {
namespace {

// Fixes specular at 0.3 and turns double-sided on, where ToonMaterial's own defaults are 0.25 and
// single-sided.
MaterialPtr ArtLit(Color light, Color shadow, float curvature = 0.5f) {
    return ToonMaterial(light, shadow, curvature, 0.3f, true);
}

/// Builds flat meshes facing the camera (-z) out of coloured triangles.
struct FlatBuilder {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    // Indices gather here and reach the mesh only in Done.
    std::vector<uint32_t> tris;

    // Returns the new vertex's index for use in Triangle. The four arrays must grow together, or
    // colours and normals would slip onto the wrong vertices.
    uint32_t Vertex(Vec2 p, Color c, float z = 0.0f) {
        mesh->vertices.push_back({p.x, p.y, z});
        mesh->normals.push_back({0, 0, -1});
        mesh->colors.push_back(c);
        // Moves a unit-sized shape centred on the origin into the 0 to 1 range: x = -0.5 gives 0
        // and x = 0.5 gives 1. The fan blades reach further out, so theirs run past both ends.
        mesh->uvs.push_back({p.x + 0.5f, p.y + 0.5f});
        return static_cast<uint32_t>(mesh->vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) { tris.insert(tris.end(), {a, b, c}); }
    // Corners must follow the outline in order, because the split runs from a to c; swapping two
    // neighbours would fold the quad over itself. Every call adds four vertices of its own, so
    // adjoining quads can differ in colour at a shared point.
    void Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color ca, Color cb, Color cc, Color cd, float z = 0.0f) {
        uint32_t i = Vertex(a, ca, z), j = Vertex(b, cb, z), k = Vertex(c, cc, z), l = Vertex(d, cd, z);
        Triangle(i, j, k);
        Triangle(i, k, l);
    }
    void Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color col, float z = 0.0f) { Quad(a, b, c, d, col, col, col, col, z); }
    // Call this last: the mesh returned is the builder's own, not a copy, so later vertices would
    // still land in it.
    std::shared_ptr<Mesh> Done() {
        mesh->SetTriangles(tris);
        mesh->MarkChanged();
        return mesh;
    }
};

Vec2 Polar(float radius, float radians) { return {radius * std::cos(radians), radius * std::sin(radians)}; }

/// Four tapered blades around a hub, 1.4 across; light leading edges so the turn reads.
std::shared_ptr<Mesh> FanBlades() {
    FlatBuilder b;
    const Color edge = Color::White(), face = Color::Hex(0xd7dee6), hub = Color::Hex(0x5c677d);
    for (int i = 0; i < 4; ++i) {
        float a = static_cast<float>(i) * kPi * 0.5f;
        // Inner corners sit 0.45 radians either side of the blade's angle, outer ones 0.22 behind
        // and 0.3 ahead. That leans the blade towards rising angles, the side with the white edge.
        Vec2 in0 = Polar(0.12f, a - 0.45f), in1 = Polar(0.12f, a + 0.45f);
        Vec2 out0 = Polar(0.7f, a - 0.22f), out1 = Polar(0.7f, a + 0.3f);
        b.Quad(in0, out0, out1, in1, face, face, edge, edge);
    }
    // Negative z puts the hub in front of the blades, and its radius of 0.16 covers their inner
    // ends at 0.12.
    uint32_t centre = b.Vertex({0, 0}, hub, -0.01f);
    const int n = 20;
    for (int i = 0; i < n; ++i) {
        uint32_t p = b.Vertex(Polar(0.16f, kPi * 2.0f * static_cast<float>(i) / n), hub, -0.01f);
        uint32_t q = b.Vertex(Polar(0.16f, kPi * 2.0f * static_cast<float>(i + 1) / n), hub, -0.01f);
        b.Triangle(centre, q, p);
    }
    return b.Done();
}

/// An arrowhead pointing down (-y), one unit wide.
std::shared_ptr<Mesh> Chevron() {
    FlatBuilder b;
    Color c = Color::White();
    const float t = 0.2f;
    // Each arm is a slanted strip 0.2 tall. Both end on the same edge at x = 0, from y = -0.25 to
    // -0.05, so the point has no gap.
    b.Quad({-0.5f, 0.25f}, {0.0f, -0.25f}, {0.0f, -0.25f + t}, {-0.5f, 0.25f + t}, c);
    b.Quad({0.0f, -0.25f}, {0.5f, 0.25f}, {0.5f, 0.25f + t}, {0.0f, -0.25f + t}, c);
    return b.Done();
}

/// Eight steel teeth, one unit wide and one high, with red-hot tips.
std::shared_ptr<Mesh> SpikeRow() {
    FlatBuilder b;
    const Color steelDark = Color::Hex(0x6c7a89), steelLight = Color::Hex(0xf4f7fb), tip = Color::Hex(0xff2e3f);
    const int n = 8;
    for (int i = 0; i < n; ++i) {
        // With eight teeth each is 0.125 wide: tooth 0 runs from -0.5 to -0.375 with its midline
        // at -0.4375.
        float x0 = -0.5f + static_cast<float>(i) / n, x1 = x0 + 1.0f / n, xm = 0.5f * (x0 + x1);
        // Two halves shaded apart so each tooth looks sharp-edged; the top third glows red.
        uint32_t a = b.Vertex({x0, 0}, steelDark), m = b.Vertex({xm, 0}, steelLight), top = b.Vertex({xm, 0.62f}, steelLight);
        b.Triangle(a, top, m);
        // The midline points are added again because a vertex holds one colour, and the upper one
        // is light on the left half but dark on the right.
        uint32_t m2 = b.Vertex({xm, 0}, steelLight), c = b.Vertex({x1, 0}, steelDark), top2 = b.Vertex({xm, 0.62f}, steelDark);
        b.Triangle(m2, top2, c);
        float w = 0.38f * (x1 - x0) * 0.5f;
        uint32_t l = b.Vertex({xm - w, 0.62f}, tip, -0.001f), r = b.Vertex({xm + w, 0.62f}, tip, -0.001f),
                 apex = b.Vertex({xm, 1.0f}, tip, -0.001f);
        b.Triangle(l, apex, r);
    }
    return b.Done();
}

/// Yellow and black diagonal bands filling a unit square.
std::shared_ptr<Mesh> HazardStripes() {
    FlatBuilder b;
    const Color yellow = Color::Hex(0xffc300), black = Color::Hex(0x1d1d1f);
    // The black backing sits slightly behind the yellow bands, so the two don't fight over the
    // same depth.
    b.Quad({-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}, black, 0.001f);
    const int n = 6;
    for (int i = 0; i < n; ++i) {
        float x0 = -0.5f + static_cast<float>(i) / n, x1 = x0 + 0.5f / n;
        float skew = 0.5f / n;
        // The top edge shifts right by one band width, which makes the slant. The last band starts
        // at 0.333 and its top right corner lands on 0.5, so the clamp matters only for rounding
        // or a larger skew.
        b.Quad({x0, -0.5f}, {x1, -0.5f}, {std::min(x1 + skew, 0.5f), 0.5f}, {std::min(x0 + skew, 0.5f), 0.5f}, yellow);
    }
    return b.Done();
}

/// A flat ring between radii 0.38 and 0.5, brighter on the inside edge.
std::shared_ptr<Mesh> Ring() {
    FlatBuilder b;
    const int n = 48;
    for (int i = 0; i < n; ++i) {
        // The last segment ends at a full turn, back on the first one's start, which closes the
        // ring.
        float a0 = kPi * 2.0f * static_cast<float>(i) / n, a1 = kPi * 2.0f * static_cast<float>(i + 1) / n;
        Color inner = Color::White(), outer = Color{0.75f, 0.75f, 0.75f, 1.0f};
        b.Quad(Polar(0.38f, a0), Polar(0.5f, a0), Polar(0.5f, a1), Polar(0.38f, a1), inner, outer, outer, inner);
    }
    return b.Done();
}

/// A filled disc of radius 0.5, dark at its rim and lighter in the middle.
std::shared_ptr<Mesh> Disc() {
    FlatBuilder b;
    const int n = 40;
    uint32_t c = b.Vertex({0, 0}, Color::White());
    for (int i = 0; i < n; ++i) {
        // Only the rim is grey; blending towards the white centre vertex gives the gradient.
        uint32_t p = b.Vertex(Polar(0.5f, kPi * 2.0f * static_cast<float>(i) / n), Color{0.55f, 0.55f, 0.55f, 1.0f});
        uint32_t q = b.Vertex(Polar(0.5f, kPi * 2.0f * static_cast<float>(i + 1) / n), Color{0.55f, 0.55f, 0.55f, 1.0f});
        b.Triangle(c, q, p);
    }
    return b.Done();
}

/// Three spiral arms from the centre to radius 0.45, fading towards the middle.
std::shared_ptr<Mesh> Swirl() {
    FlatBuilder b;
    const int steps = 16;
    for (int arm = 0; arm < 3; ++arm) {
        float base = static_cast<float>(arm) * kPi * 2.0f / 3.0f;
        for (int i = 0; i < steps; ++i) {
            float t0 = static_cast<float>(i) / steps, t1 = static_cast<float>(i + 1) / steps;
            auto at = [&](float t, float side) {
                // The centre line runs from radius 0.06 to 0.45 while the half-width grows from 0
                // to 0.05, so an arm starts as a point and its outer edge ends at 0.5.
                float r = 0.06f + 0.39f * t;
                return Polar(r + side * 0.05f * t, base + 2.4f * t);
            };
            // The fade is in alpha alone, from 0 at the inner end to 1 at the outer; the colour
            // stays white.
            Color c0{1, 1, 1, t0}, c1{1, 1, 1, t1};
            b.Quad(at(t0, -1), at(t1, -1), at(t1, 1), at(t0, 1), c0, c1, c1, c0);
        }
    }
    return b.Done();
}

}  // namespace

void DeviceArt::Register() {
    RenderLibrary::RegisterMesh("Fan Blades", FanBlades());
    RenderLibrary::RegisterMesh("Chevron", Chevron());
    RenderLibrary::RegisterMesh("Spike Row", SpikeRow());
    RenderLibrary::RegisterMesh("Hazard Stripes", HazardStripes());
    RenderLibrary::RegisterMesh("Ring", Ring());
    RenderLibrary::RegisterMesh("Shaded Disc", Disc());
    RenderLibrary::RegisterMesh("Swirl", Swirl());

    RenderLibrary::RegisterMaterial("Device Metal", ArtLit(Color::Hex(0x6b7a90), Color::Hex(0x2e3440)));
    RenderLibrary::RegisterMaterial("Device Paint", ArtLit(Color::White(), Color::Hex(0x9aa5b1), 0.6f));
    RenderLibrary::RegisterMaterial("Device Flat", FlatMaterial(Color::White()));
    RenderLibrary::RegisterMaterial("Fan Housing", ArtLit(Color::Hex(0x48cae4), Color::Hex(0x0077b6)));
    RenderLibrary::RegisterMaterial("Speed Strip", ArtLit(Color::Hex(0x3d405b), Color::Hex(0x1d1e2c)));
    RenderLibrary::RegisterMaterial("Chevron", FlatMaterial(Color::Hex(0xffd60a)));
    RenderLibrary::RegisterMaterial("Trampoline Bed", ArtLit(Color::Hex(0xff4d6d), Color::Hex(0xa4133c), 0.7f));
    RenderLibrary::RegisterMaterial("Trampoline Frame", ArtLit(Color::Hex(0x3a86ff), Color::Hex(0x1d3f8a)));
    RenderLibrary::RegisterMaterial("Spring", ArtLit(Color::Hex(0xe9ecef), Color::Hex(0x868e96), 0.8f));
    // Each teleport pair shares one colour, entrance and exit alike.
    RenderLibrary::RegisterMaterial("Portal Violet", FlatMaterial(Color::Hex(0xc77dff)));
    // The glow repeats its portal's colour as a separate literal, so change both together.
    RenderLibrary::RegisterMaterial("Portal Violet Glow", FlatMaterial(Color::Hex(0xc77dff, 0.9f), BlendMode::Additive));
    RenderLibrary::RegisterMaterial("Portal Cyan", FlatMaterial(Color::Hex(0x2ee6d6)));
    RenderLibrary::RegisterMaterial("Portal Cyan Glow", FlatMaterial(Color::Hex(0x2ee6d6, 0.9f), BlendMode::Additive));
    RenderLibrary::RegisterMaterial("Portal Orange", FlatMaterial(Color::Hex(0xff9f1c)));
    RenderLibrary::RegisterMaterial("Portal Orange Glow", FlatMaterial(Color::Hex(0xff9f1c, 0.9f), BlendMode::Additive));
    RenderLibrary::RegisterMaterial("Portal Hole", FlatMaterial(Color::Hex(0x14082b)));
    RenderLibrary::RegisterMaterial("Portal Light", FlatMaterial(Color::Hex(0xfff3d6)));
    RenderLibrary::RegisterMaterial("Spikes", ArtLit(Color::White(), Color::Hex(0x8f99a3), 0.6f));
    RenderLibrary::RegisterMaterial("Gate", ArtLit(Color::Hex(0xffb703), Color::Hex(0xb06d00)));
    RenderLibrary::RegisterMaterial("Sensor", FlatMaterial(Color::Hex(0x16c45a)));
    RenderLibrary::RegisterMaterial("Sensor Fill", FlatMaterial(Color::Hex(0x52ffb8, 0.4f), BlendMode::Alpha));
}

}  // namespace df
