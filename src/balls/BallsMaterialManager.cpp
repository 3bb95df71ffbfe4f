/*
 * Builds the materials, skins and effects that balls are drawn with, and works out which skin and
 * effect are in use. Init fills the lists in three steps: the built-in palette, then whatever the
 * callback stored by SetContent adds, then fallbacks for lists still empty. The getters look the
 * selection up again on each call, and a preview takes precedence over the saved choice. The
 * callback and the previews are static, so all instances share them and they outlast any one
 * scene.
 */
#include "balls/BallsMaterialManager.h"

#include <algorithm>

#include "events/SessionData.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "progress/BallEffectsData.h"
#include "progress/BallsData.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"

namespace df {

static const ComponentRegistration<BallsMaterialManager> kMaterials("BallsMaterialManager");

namespace {
// Being local to the function, the slot is built on first use, so SetContent works even when
// called during another file's static initialisation.
BallsMaterialManager::Content& ContentSlot() {
    static BallsMaterialManager::Content content;
    return content;
}
std::optional<int> s_previewSkin;
std::optional<int> s_previewEffect;
}  // namespace

std::shared_ptr<Material> BallsMaterialManager::MakeBallMaterial(Color light, Color shadow, float curvature) {
    auto m = std::make_shared<Material>("Ball", "Ball");
    m->SetColor("_LightColor", light);
    m->SetColor("_ShadowColor", shadow);
    m->SetVector("_Curvature", {curvature, curvature, curvature, 1.0f});
    return m;
}

void BallsMaterialManager::SetContent(Content content) { ContentSlot() = std::move(content); }

void BallsMaterialManager::SetPreview(std::optional<int> skin, std::optional<int> effect) {
    s_previewSkin = skin;
    s_previewEffect = effect;
}

void BallsMaterialManager::Awake() { GetScene().RegisterService(*this); }

void BallsMaterialManager::Init() {
    // The candy palette; shadows are the same hue, deeper and a little cooler.
    const uint32_t palette[][2] = {{0xff5a5f, 0xb8283c}, {0xffc23d, 0xd9822b}, {0x4cc9f0, 0x2a6fdb},
                                   {0x7ae582, 0x25a244}, {0xc77dff, 0x7b2cbf}, {0xff8fab, 0xd63384}};
    // Clearing the lists first lets Init run again without doubling their entries.
    ballsMaterials.clear();
    for (const auto& p : palette) ballsMaterials.push_back(MakeBallMaterial(Color::Hex(p[0]), Color::Hex(p[1]), 0.6f));
    inactiveBallMaterial = MakeBallMaterial(Color::Hex(0xb9b4ad), Color::Hex(0x6e6862), 0.5f);
    bonusLevelGemMaterial = MakeBallMaterial(Color::Hex(0x7df9ff), Color::Hex(0x2b8cbe), 0.8f);
    ballStyles.clear();
    ballEffects.clear();
    ballSecondMaterial.reset();
    // The callback runs after the materials above are set, so it can replace them, and before the
    // fallbacks, which only fill lists it left empty.
    if (const Content& content = ContentSlot()) content(*this);
    if (ballStyles.empty()) {
        BallStyle plain;
        plain.name = "Classic";
        plain.mesh = Mesh::Sphere(0.5f, 16, 12);
        ballStyles.push_back(std::move(plain));
    }
    // Entry 0 is what balls wear with no effect selected: nothing.
    if (ballEffects.empty()) ballEffects.push_back(nullptr);
}

// An id outside the skin list falls back to 0. An empty list gives 0 as well, so callers must
// check ballStyles before indexing with the result.
int BallsMaterialManager::SelectedStyleIndex() const {
    int id = s_previewSkin ? *s_previewSkin : GameLogicUtil::GetSelectedBallId();
    if (id < 0 || id >= static_cast<int>(ballStyles.size())) return 0;
    return id;
}

const BallStyle* BallsMaterialManager::GetCurrentBallStyle() const {
    if (ballStyles.empty()) return nullptr;
    return &ballStyles[static_cast<size_t>(SelectedStyleIndex())];
}

// Each call rewrites the one cached record, so a reference kept from an earlier call shows the
// newest selection, not the old one.
const BallsMaterialManager::SelectedBall& BallsMaterialManager::SelectedBallRecord() const {
    // The record follows the selection: the skin's mesh, and whether it draws a second material.
    int id = SelectedStyleIndex();
    _selected.mesh = ballStyles.empty() ? nullptr : ballStyles[static_cast<size_t>(id)].mesh;
    // This test by id decides only for a previewed skin or when there is no balls data; otherwise
    // the flag of the saved record replaces it below.
    _selected.hasSecondMaterial = id == 8 || id == 13;
    if (!s_previewSkin)
        if (GameData* data = GameLogicUtil::ResolveActiveGameData(); data && data->GetBallsData())
            _selected.hasSecondMaterial = data->GetBallsData()->GetSelectedBall().HasSecondMaterial();
    return _selected;
}

BallEffect* BallsMaterialManager::GetCurrentBallEffect() const {
    if (ballEffects.empty()) return nullptr;
    int id = -1;
    if (s_previewEffect) {
        id = *s_previewEffect;
    } else if (GameData* data = GameLogicUtil::ResolveActiveGameData()) {
        if (Data::BallEffectsData* effects = data->GetBallEffectsData(); effects && effects->HasSelectedEffect())
            id = effects->GetSelectedEffect()->id;
    }
    // Ids are shifted by one to step over the empty entry. With 4 entries, id 2 gives entry 3,
    // while id 3 would need entry 4 and so falls back to entry 0, as does -1.
    size_t entry = id >= 0 && static_cast<size_t>(id) + 1 < ballEffects.size() ? static_cast<size_t>(id) + 1 : 0;
    return ballEffects[entry].get();
}

// A palette pick draws from the scene's random generator, so an extra call shifts the later draws;
// the gem and grey results draw nothing.
std::shared_ptr<Material> BallsMaterialManager::GetMaterialForBall() {
    const SessionData* session = GetScene().FindService<SessionData>();
    if (session && session->IsBonusLevel && bonusLevelGemMaterial) return bonusLevelGemMaterial;
    if (ballsMaterials.empty()) return inactiveBallMaterial;
    return ballsMaterials[static_cast<size_t>(GetScene().GetRandom().Range(0, static_cast<int>(ballsMaterials.size())))];
}

}  // namespace df
