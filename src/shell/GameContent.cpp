#include "shell/GameContent.h"

#include <cmath>

#include "balls/BallsMaterialManager.h"
#include "platform/animation/AnimationBindings.h"
#include "platform/render/Material.h"
#include "shell/ChunkArt.h"
#include "shell/ContentMaterials.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderLibrary.h"
#include "platform/render/TextureGenerators.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Graphic.h"
#include "shell/BallSkinArt.h"
#include "shell/CarArt.h"
#include "shell/DeviceArt.h"
#include "shell/DeviceContent.h"
#include "shell/MechanismArt.h"

namespace df {
namespace {

MaterialPtr SceneLit(Color light, Color shadow, float curvature = 0.5f) { return ToonMaterial(light, shadow, curvature); }

MaterialPtr Textured(const char* shader, TexturePtr texture, Color tint, float tiling) {
    auto m = std::make_shared<Material>(shader, shader);
    texture->wrap = Texture::Wrap::Repeat;
    texture->mipmaps = true;
    m->SetMainTexture(texture);
    m->SetColor(tint);
    m->SetVector("_MainTex_ST", {tiling, tiling, 0, 0});
    // Ground faces and walls take either winding: outlines after cuts come in both.
    m->doubleSided = true;
    return m;
}

/// A flat five-pointed star facing the camera, one unit across.
std::shared_ptr<Mesh> StarMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices.push_back({0, 0, 0});
    for (int i = 0; i < 10; ++i) {
        float a = kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
        float r = i % 2 == 0 ? 0.5f : 0.21f;
        mesh->vertices.push_back({std::cos(a) * r, std::sin(a) * r, 0});
    }
    std::vector<uint32_t> tris;
    for (uint32_t i = 0; i < 10; ++i) {
        tris.push_back(0);
        tris.push_back(1 + (i + 1) % 10);
        tris.push_back(1 + i);
    }
    mesh->normals.assign(mesh->vertices.size(), {0, 0, -1});
    mesh->SetTriangles(tris);
    mesh->MarkChanged();
    return mesh;
}

/// A cut gem: an octahedron, slightly taller than wide.
std::shared_ptr<Mesh> GemMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0.5f, 0, 0}, {0, 0, 0.5f}, {-0.5f, 0, 0}, {0, 0, -0.5f}, {0, 0.6f, 0}, {0, -0.6f, 0}};
    mesh->SetTriangles({4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 5, 1, 0, 5, 2, 1, 5, 3, 2, 5, 0, 3});
    mesh->RecalculateNormals();
    mesh->MarkChanged();
    return mesh;
}

void RegisterMaterials() {
    RenderLibrary::RegisterMesh("Star", StarMesh());
    RenderLibrary::RegisterMesh("Gem", GemMesh());
    // Generated when first drawn: headless play never draws them.
    auto sand = [](int size, uint64_t seed, Color base) {
        return Texture::Lazy(size, size, [=] { return TextureGenerators::SandGrain(size, seed, base); });
    };
    RenderLibrary::RegisterMaterial("Sand", Textured("Sand", sand(256, 11, Color::Hex(0xE8B974)), Color::White(), 0.35f));
    RenderLibrary::RegisterMaterial(
        "Wall", Textured("Wall", Texture::Lazy(64, 256, [] { return TextureGenerators::WallStrata(64, 256, 12); }),
                         Color::White(), 0.5f));
    RenderLibrary::RegisterMaterial("Back", Textured("Sand", sand(256, 13, Color::Hex(0x9c6b3f)), Color::White(), 0.3f));
    auto gravel = Textured("Sand", Texture::Lazy(128, 128, [] {
                               return TextureGenerators::Pebbles(128, 14, Color::Hex(0x8a7f72),
                                                                 {Color::Hex(0xc9c0b3), Color::Hex(0xe8e1d6),
                                                                  Color::Hex(0xa9b3bf), Color::Hex(0x9a8f82)});
                           }),
                           Color::White(), 0.6f);
    RenderLibrary::RegisterMaterial("Gravel", gravel);
    RenderLibrary::RegisterMaterial("Ball", BallsMaterialManager::MakeBallMaterial(Color::Hex(0xb9b4ad), Color::Hex(0x6e6862), 0.5f));
    RenderLibrary::RegisterMaterial("Gem", SceneLit(Color::Hex(0x7df9ff), Color::Hex(0x2b8cbe), 0.8f));
    // Built models carry their colours per vertex; every one darkens into the same cool shadow.
    RenderLibrary::RegisterMaterial("Toon", SceneLit(Color::White(), Color::Hex(0xb8b0d8), 0.55f));
    // The world behind the play: softer shading and no highlight, so the play pieces read first.
    auto scenery = SceneLit(Color::White(), Color::Hex(0xd6dcec), 0.9f);
    scenery->SetFloat("_Specular", 0.0f);
    scenery->SetFloat("_Rim", 0.0f);
    RenderLibrary::RegisterMaterial("Scenery", scenery);
    // The pack a big ball carries, seen as pale bumps through its shell.
    RenderLibrary::RegisterMaterial("Big Ball Pack", FlatMaterial(Color::Hex(0xffffff, 0.55f), BlendMode::Alpha));
    // Snowballs: white with a cool shadow; "_LightColor" is what the light-up brightens.
    RenderLibrary::RegisterMaterial("Snow", BallsMaterialManager::MakeBallMaterial(Color::Hex(0xf4fbff), Color::Hex(0x9cc3dc), 0.7f));
    // The liquidiser's pool: clear water over the sand.
    RenderLibrary::RegisterMaterial("Liquid Pool", FlatMaterial(Color::Hex(0x48cae4, 0.55f), BlendMode::Alpha));
    // A big ball's blade: polished steel, so a hard hit beside it reads as a cut.
    RenderLibrary::RegisterMaterial("Blade", SceneLit(Color::Hex(0xdfe6ee), Color::Hex(0x6c7a89), 0.9f));
    // The splitting layer's bars: a cool blue edge that reads as "this breaks things open".
    RenderLibrary::RegisterMaterial("Splitter", SceneLit(Color::Hex(0x5ee7ff), Color::Hex(0x1b7fa8), 0.7f));
    RenderLibrary::RegisterMaterial("Truck Red", SceneLit(Color::Hex(0xe63946), Color::Hex(0x8d1b2b)));
    RenderLibrary::RegisterMaterial("Truck Cream", SceneLit(Color::Hex(0xf1faee), Color::Hex(0xb9c4c9)));
    RenderLibrary::RegisterMaterial("Truck Dark", SceneLit(Color::Hex(0x3d405b), Color::Hex(0x1d1e2c)));
    RenderLibrary::RegisterMaterial("Truck Glass", SceneLit(Color::Hex(0xa8dadc), Color::Hex(0x457b9d), 0.8f));
    // The truck's lift: it rises out of the road and lowers the truck as the bed fills.
    RenderLibrary::RegisterMaterial("Stand", SceneLit(Color::Hex(0xffd166), Color::Hex(0xd9962b)));
    RenderLibrary::RegisterMaterial("Star", FlatMaterial(Color::Hex(0xffc93c)));
    RenderLibrary::RegisterMaterial("Star Off", FlatMaterial(Color::Hex(0x6b5b4b, 0.55f), BlendMode::Alpha));
    RenderLibrary::RegisterMaterial("Fireworks", FlatMaterial(Color::White(), BlendMode::Additive));
}

void RegisterBindings() {
    AnimationBindings::Register("color", [](GameObject& g, const AnimValue& v, const std::string&) {
        Color c{v.v[0], v.v[1], v.v[2], v.count >= 4 ? v.v[3] : 1.0f};
        if (auto* graphic = g.GetComponent<Graphic>()) graphic->color = c;
        else if (auto* r = g.GetComponent<MeshRenderer>()) r->PropertyBlock().SetColor("_Color", c);
    });
    AnimationBindings::Register("alpha", [](GameObject& g, const AnimValue& v, const std::string&) {
        if (auto* group = g.GetComponent<CanvasGroup>()) group->alpha = v.v[0];
        else if (auto* graphic = g.GetComponent<Graphic>()) graphic->color.a = v.v[0];
    });
    AnimationBindings::Register("materialFloat", [](GameObject& g, const AnimValue& v, const std::string& name) {
        if (auto* r = g.GetComponent<MeshRenderer>()) r->PropertyBlock().SetFloat(name, v.v[0]);
    });
}

}  // namespace

void GameContent::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    // The game's rounded, friendly face (fonts-quicksand); symbols come from icons, not glyphs.
    FontLibrary::SetBaseFamily("Quicksand:style=Bold");
    RegisterMaterials();
    DeviceArt::Register();
    CarArt::Register();
    ChunkArt::Register();
    DeviceContent::Register();
    MechanismArt::Register();
    // Last: its colour schemes start from copies of the materials above as they ship.
    BallSkinArt::Register();
    RegisterBindings();
}

}  // namespace df
