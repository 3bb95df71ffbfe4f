#include "balls/BallsMaterialManager.h"

#include "events/SessionData.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<BallsMaterialManager> kMaterials("BallsMaterialManager");

std::shared_ptr<Material> BallsMaterialManager::MakeBallMaterial(Color light, Color shadow, float curvature) {
    auto m = std::make_shared<Material>("Ball", "Ball");
    m->SetColor("_LightColor", light);
    m->SetColor("_ShadowColor", shadow);
    m->SetVector("_Curvature", {curvature, curvature, curvature, 1.0f});
    return m;
}

void BallsMaterialManager::Awake() { GetScene().RegisterService(*this); }

void BallsMaterialManager::Init() {
    // A bright candy palette; shadows are the same hue, deeper.
    const uint32_t palette[][2] = {{0xff5a5f, 0xb8283c}, {0xffc23d, 0xd9822b}, {0x4cc9f0, 0x2a6fdb},
                                   {0x7ae582, 0x25a244}, {0xc77dff, 0x7b2cbf}, {0xff8fab, 0xd63384}};
    ballsMaterials.clear();
    for (const auto& p : palette) ballsMaterials.push_back(MakeBallMaterial(Color::Hex(p[0]), Color::Hex(p[1]), 0.6f));
    inactiveBallMaterial = MakeBallMaterial(Color::Hex(0xb9b4ad), Color::Hex(0x6e6862), 0.5f);
    bonusLevelGemMaterial = MakeBallMaterial(Color::Hex(0x7df9ff), Color::Hex(0x2b8cbe), 0.8f);
    ballStyles.clear();
    BallStyle plain;
    plain.name = "Classic";
    plain.type = BallStyle::Type::Colored;
    plain.rotationMin = {0, 0, 0};
    plain.rotationMax = {360, 360, 360};
    ballStyles.push_back(plain);
    _selectedStyle = 0;
    _selected.mesh = Mesh::Sphere(0.5f, 16, 12);
    _selected.hasSecondMaterial = false;
}

const BallStyle* BallsMaterialManager::GetCurrentBallStyle() const {
    if (ballStyles.empty()) return nullptr;
    return &ballStyles[static_cast<size_t>(std::clamp(_selectedStyle, 0, static_cast<int>(ballStyles.size()) - 1))];
}

std::shared_ptr<Material> BallsMaterialManager::GetMaterialForBall() {
    const SessionData* session = GetScene().FindService<SessionData>();
    if (session && session->IsBonusLevel && bonusLevelGemMaterial) return bonusLevelGemMaterial;
    if (ballsMaterials.empty()) return inactiveBallMaterial;
    return ballsMaterials[static_cast<size_t>(GetScene().GetRandom().Range(0, static_cast<int>(ballsMaterials.size())))];
}

}  // namespace df
