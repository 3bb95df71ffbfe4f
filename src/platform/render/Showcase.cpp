/*
 * Builds a fixed demo scene and its UI panel, and reports positions and colours in a
 * ShowcaseLayout. BuildShowcase sets the lighting options, then adds the camera, sun, dune, ball,
 * comet and fountain; after that ShowcaseOrbit moves the comet in its Update. The dune mesh, the
 * ball and the fountain take their heights from DuneHeight, so a change to that curve moves them
 * together. FillShowcaseUi needs the returned layout for its panel colour, and gets its geometry
 * from ShowcasePanelRect.
 */
#include "platform/render/Showcase.h"

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextureGenerators.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace df {

namespace {
/// Moves its object round a circle in the XY plane.
class ShowcaseOrbit : public Component {
public:
    Vec3 center;
    float radius = 1.5f;
    float speed = 2.5f;  // radians per second
    void Update() override {
        // The angle comes from the game clock rather than from summed steps, so the path is the
        // same whatever the frame rate. At 2.5 radians per second a full turn takes about 2.5
        // seconds.
        auto a = static_cast<float>(GetTime().GameTime()) * speed;
        GetTransform().SetPosition(center + Vec3{std::cos(a) * radius, std::sin(a) * radius, 0});
    }
};

constexpr float kDuneDepth = 3.0f;     // how far the sand reaches back from z = 0
constexpr float kDuneBottom = -9.0f;
constexpr float kBallRadius = 0.7f;

float DuneHeight(float x) {
    // Gentle dune with a rounded channel in the middle for the ball.
    float dune = -1.2f + 0.35f * std::sin(x * 0.9f + 0.6f);
    // A bell-shaped dip: 1 unit deep at x = 0, about 0.33 at x = 1 and almost nothing beyond x =
    // 2.5. With the dune's own curve the surface at x = 0 lies near y = -2.0.
    float channel = 1.0f * std::exp(-x * x / 0.9f);
    return dune - channel;
}

/// The sand front face (sub-mesh 0) and its top wall running back in z (sub-mesh 1).
MeshPtr BuildDune() {
    auto mesh = std::make_shared<Mesh>();
    constexpr int kColumns = 64;
    constexpr float kLeft = -5.0f, kRight = 5.0f;
    std::vector<uint32_t> face, wall;
    // Column i owns vertex 2i at the bottom and 2i + 1 at the surface. The loop includes both
    // ends, so 64 columns need 65 vertex pairs; the index loops below stop one earlier because
    // each quad also reaches into the next pair.
    for (int i = 0; i <= kColumns; ++i) {
        float x = kLeft + (kRight - kLeft) * static_cast<float>(i) / kColumns;
        float top = DuneHeight(x);
        mesh->vertices.push_back({x, kDuneBottom, 0});
        mesh->vertices.push_back({x, top, 0});
        mesh->normals.push_back({0, 0, -1});
        mesh->normals.push_back({0, 0, -1});
        // World units, so the grain tiles at a fixed size.
        mesh->uvs.push_back({x * 0.35f, kDuneBottom * 0.35f});
        mesh->uvs.push_back({x * 0.35f, top * 0.35f});
    }
    for (int i = 0; i < kColumns; ++i) {
        auto b = static_cast<uint32_t>(2 * i);
        face.insert(face.end(), {b, b + 2, b + 3, b, b + 3, b + 1});
    }
    // The wall gets its own vertices, although its front edge lies on the top edge of the face,
    // because normals and texture coordinates differ there. Its indices therefore start after the
    // face's 130 vertices.
    auto wallBase = static_cast<uint32_t>(mesh->vertices.size());
    for (int i = 0; i <= kColumns; ++i) {
        float x = kLeft + (kRight - kLeft) * static_cast<float>(i) / kColumns;
        float dx = 0.01f;
        // Slope from two samples 0.01 to either side. The tangent's x is positive, so turning it a
        // quarter turn to (-y, x) gives a normal that points upward; on level sand it would be (0,
        // 1, 0).
        Vec2 tangent = Vec2{2 * dx, DuneHeight(x + dx) - DuneHeight(x - dx)}.Normalized();
        Vec3 up{-tangent.y, tangent.x, 0};
        float top = DuneHeight(x);
        mesh->vertices.push_back({x, top, 0});
        mesh->vertices.push_back({x, top, kDuneDepth});
        mesh->normals.push_back(up);
        mesh->normals.push_back(up);
        mesh->uvs.push_back({x * 0.25f, 0.0f});
        mesh->uvs.push_back({x * 0.25f, kDuneDepth * 0.25f});
    }
    for (int i = 0; i < kColumns; ++i) {
        auto b = wallBase + static_cast<uint32_t>(2 * i);
        wall.insert(wall.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
    }
    // The sub-mesh numbers must match the order of the renderer's materials in BuildShowcase: sand
    // at 0, wall at 1.
    mesh->SetTriangles(std::move(face), 0);
    mesh->SetTriangles(std::move(wall), 1);
    mesh->MarkChanged();
    return mesh;
}
}  // namespace

Rect ShowcasePanelRect(Vec2 screenSize) {
    // Fractions of the screen, so the panel scales with it: a 1000 by 2000 screen gives x 80, y
    // 1680, width 840 and height 200.
    return {screenSize.x * 0.08f, screenSize.y * 0.84f, screenSize.x * 0.84f, screenSize.y * 0.1f};
}

ShowcaseLayout BuildShowcase(Scene& scene) {
    ShowcaseLayout layout;
    // The colours are stored in the layout first and the scene then reads them from there, so what
    // is reported and what is set cannot drift apart.
    layout.skyColor = Color::Hex(0x78B2DE);
    layout.ballLitColor = Color::Hex(0xFF8A3D);
    layout.panelColor = Color::Hex(0x2E5A88, 0.92f);
    layout.ballRadius = kBallRadius;

    auto& settings = scene.GetSystem<RenderSettings>();
    settings.ambientLight = {0.5f, 0.47f, 0.5f, 1};
    settings.bloom.enabled = true;
    settings.bloom.threshold = 0.85f;
    settings.bloom.intensity = 0.9f;

    GameObject* camObj = scene.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->GetTransform().SetPosition({0, 1.5f, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->constantWidth = 8.0f;
    cam->backgroundColor = layout.skyColor;

    GameObject* sun = scene.CreateObject("Sun");
    sun->GetTransform().SetRotation(Quat::Euler(35, 55, 0));
    auto* light = sun->AddComponent<Light>();
    light->color = Color::Hex(0xFFF1DC);
    light->intensity = 0.75f;

    GameObject* dune = scene.CreateObject("Dune");
    auto* duneRenderer = dune->AddComponent<MeshRenderer>();
    duneRenderer->mesh = BuildDune();
    auto sand = std::make_shared<Material>("Sand", "Sand");
    sand->SetMainTexture(TextureGenerators::SandGrain(128, 7));
    sand->SetColor(Color::Hex(0xFFF4E6));
    auto wallMat = std::make_shared<Material>("Wall", "Wall");
    wallMat->SetMainTexture(TextureGenerators::WallStrata(128, 128, 7));
    wallMat->doubleSided = true;
    duneRenderer->materials = {sand, wallMat};
    // The surface at x = -2.5 is near y = -1.55 and the face ends at -9, so this point has more
    // than 3 units of sand both above and below it.
    layout.sandPoint = {-2.5f, -5.0f, 0};

    GameObject* ball = scene.CreateObject("Ball");
    // Sunk 0.05 into the bottom of the channel so that the ball seems to rest in the sand: about
    // -2.0 + 0.7 - 0.05 = -1.35. Moving the centre to z = -0.2 brings more of the ball in front of
    // the face at z = 0.
    layout.ballCenter = {0, DuneHeight(0) + kBallRadius - 0.05f, -0.2f};
    ball->GetTransform().SetPosition(layout.ballCenter);
    auto* ballRenderer = ball->AddComponent<MeshRenderer>();
    ballRenderer->mesh = Mesh::Sphere(kBallRadius, 48, 24);
    ballRenderer->SetMaterial(std::make_shared<Material>("Ball", "Ball"));
    // These go into the property block, not the material, so they override it for this renderer
    // alone.
    ballRenderer->PropertyBlock().SetColor("_LColor", layout.ballLitColor);
    ballRenderer->PropertyBlock().SetColor("_SColor", Color::Hex(0xA8325A));
    ballRenderer->PropertyBlock().SetFloat("_LCurvature", 0.6f);

    GameObject* comet = scene.CreateObject("Comet");
    auto* orbit = comet->AddComponent<ShowcaseOrbit>();
    orbit->center = {0, 3.2f, -0.5f};
    orbit->radius = 1.8f;
    auto* trail = comet->AddComponent<TrailRenderer>();
    trail->time = 0.9f;
    trail->startWidth = 0.35f;
    trail->endWidth = 0.02f;
    trail->minVertexDistance = 0.03f;
    // Colours above 1 glow under bloom.
    trail->colorGradient = {{{0.0f, {2.0f, 1.2f, 0.35f, 1.0f}}, {0.45f, {1.7f, 0.35f, 0.8f, 0.85f}}, {1.0f, {0.6f, 0.3f, 1.5f, 0.0f}}}};
    trail->GetMaterial()->SetBlend(BlendMode::Alpha);
    // Equals the orbit's position at angle 0, here (1.8, 3.2, -0.5), so a clock starting at zero
    // causes no jump from the origin onto the circle.
    comet->GetTransform().SetPosition(orbit->center + Vec3{orbit->radius, 0, 0});

    GameObject* fountain = scene.CreateObject("Fountain");
    // Starts just above the sand, at about y = -1.08.
    fountain->GetTransform().SetPosition({2.6f, DuneHeight(2.6f) + 0.05f, -0.3f});
    auto* particles = fountain->AddComponent<ParticleSystem>();
    particles->emissionRate = 70.0f;
    particles->startLifetime = {0.8f, 1.4f};
    particles->startSpeed = {2.5f, 4.0f};
    particles->startSize = {0.12f, 0.3f};
    particles->startColorMin = {1.6f, 1.0f, 0.35f, 1};
    particles->startColorMax = {1.5f, 0.45f, 0.8f, 1};
    particles->GetMaterial()->SetBlend(BlendMode::Alpha);
    particles->gravityModifier = 0.5f;
    particles->coneAngle = 18.0f;
    particles->endSizeScale = 0.4f;
    particles->bursts = {{0.0f, 40}};
    return layout;
}

void FillShowcaseUi(UiDrawList& ui, Vec2 screenSize, const ShowcaseLayout& layout) {
    Rect r = ShowcasePanelRect(screenSize);
    UiQuad panel;
    panel.corners[0] = {r.x, r.y};
    panel.corners[1] = {r.x + r.width, r.y};
    panel.corners[2] = {r.x + r.width, r.y + r.height};
    panel.corners[3] = {r.x, r.y + r.height};
    panel.color = layout.panelColor;
    ui.quads.push_back(panel);
    // A lighter inner bar, clipped to the panel, as a scroll view would be.
    UiQuad bar = panel;
    // The inset depends on the height alone, so the margin is equal on the left, top and bottom:
    // 40 pixels for a panel 200 high.
    float inset = r.height * 0.2f;
    bar.corners[0] = {r.x + inset, r.y + inset};
    bar.corners[1] = {r.x + r.width * 0.7f, r.y + inset};
    bar.corners[2] = {r.x + r.width * 0.7f, r.y + r.height - inset};
    bar.corners[3] = {r.x + inset, r.y + r.height - inset};
    bar.color = Color::Hex(0xF2C14E);
    bar.clip = true;
    // Narrower than the bar on purpose, so that clipping shows: in a panel 840 wide the bar runs
    // to 588 but is cut at 504, both measured from the panel's left edge.
    bar.clipRect = {r.x, r.y, r.width * 0.6f, r.height};
    ui.quads.push_back(bar);
}

}  // namespace df
