/*
 * Wires the buttons of a debug card to handlers that change the running game, and rewrites the
 * card's status text after each press. Awake() finds the parts by path below this object and hides
 * the panel; Toggle() opens and closes it. Handlers that need a scene service look it up at each
 * press and skip the change where it is missing. colorScheme and carId are the panel's own
 * positions for stepping: Start() derives the first from the level, Toggle() reloads the second
 * from the selected car.
 */
#include "ui/DebugManager.h"

#include <vector>

#include "balls/Ball.h"
#include "balls/ColorSchemeManager.h"
#include "city/CityData.h"
#include "city/SandCityLogic.h"
#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "progress/BallEffectsData.h"
#include "progress/CarsData.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "progress/GameVisualData.h"
#include "sdk/Mavlo.h"

namespace df {

static const ComponentRegistration<DebugManager> kDebug("DebugManager", &DebugManager::Describe);

void DebugManager::Describe(FieldList<DebugManager>& f) {
    f("colorScheme", &DebugManager::colorScheme)("carId", &DebugManager::carId);
}

void DebugManager::Awake() {
    // The flag is static and outlives the scene, so each new panel starts it from off.
    SandCityLogic::CityVideoModeEnabled = false;
    Transform* panel = GetTransform().Find("Panel");
    _panel = panel ? &panel->GetGameObject() : nullptr;
    if (Transform* status = GetTransform().Find("Panel/Card/Status")) _status = status->GetGameObject().GetComponent<Label>();
    struct Wire {
        const char* name;
        void (DebugManager::*handler)();
    };
    const Wire wires[] = {
        {"prevEffect", &DebugManager::PrevEffect}, {"nextEffect", &DebugManager::NextEffect},
        {"prevBg", &DebugManager::PrevBg},         {"nextBg", &DebugManager::NextBg},
        {"prevCar", &DebugManager::PrevCar},       {"nextCar", &DebugManager::NextCar},
        {"prevLevel", &DebugManager::PrevLevel},   {"nextLevel", &DebugManager::NextLevel},
        {"disablePremium", &DebugManager::DisablePremium}, {"addGems", &DebugManager::AddGems},
        {"cityVideoMode", &DebugManager::CityVideoMode},   {"boostCity", &DebugManager::BoostCity},
        {"ballsX10", &DebugManager::BallsX10},
    };
    for (const Wire& w : wires) {
        Transform* t = GetTransform().Find(std::string("Panel/Card/") + w.name);
        Button* b = t ? t->GetGameObject().GetComponent<Button>() : nullptr;
        if (!b) {
            Log::Error(std::string("The debug panel has no button \"") + w.name + "\"");
            continue;
        }
        // The handler is copied into the lambda because the wires table is gone once Awake()
        // returns. Refresh() follows each press so that the status shows the new state.
        b->onClick.Add([this, handler = w.handler] {
            (this->*handler)();
            Refresh();
        });
    }
    // A press beside the card closes the panel.
    if (Transform* back = GetTransform().Find("Panel/Dim"))
        if (Button* b = back->GetGameObject().GetComponent<Button>()) b->onClick.Add([this] { Toggle(); });
    // Hides the child, not this object, whose Update() still has to watch for the key.
    if (GameObject* p = _panel.Get()) p->SetActive(false);
}

void DebugManager::Start() {
    // The scheme the level start chose, so the first step goes from what is on screen.
    GameManager* gm = GetScene().FindService<GameManager>();
    // The floor of 1 avoids a division by zero. With a change every 3 levels, level 7 gives scheme
    // 2.
    int every = std::max(1, Mavlo::gameConfig()->colorSchemeChangeEvery);
    colorScheme = gm ? gm->GetData().GetLevel() / every : 0;
}

void DebugManager::Update() {
    InputSystem* input = GetScene().FindSystem<InputSystem>();
    if (input && input->DebugKeyPressed()) Toggle();
}

bool DebugManager::IsShown() const {
    GameObject* p = _panel.Get();
    return p && p->ActiveSelf();
}

void DebugManager::Toggle() {
    // Reloaded on opening and closing alike, so stepping starts from the car selected by then,
    // even when it was changed elsewhere.
    if (GameManager* gm = GetScene().FindService<GameManager>()) carId = gm->GetData().GetCarsData()->GetSelectedCarId();
    if (GameObject* p = _panel.Get()) p->SetActive(!p->ActiveSelf());
    Refresh();
}

// With 3 effects, stepping forward from none runs 0, 1, 2, 0 and does not come back to none;
// stepping back from none runs 2, 1, 0, none. A count of zero gives -1 either way.
int DebugManager::NextEffectId(int current, int count, int direction) {
    if (count <= 0) return -1;
    if (direction > 0) return current < 0 || current + 1 >= count ? 0 : current + 1;
    if (current < 0) return count - 1;
    return current - 1;  // from 0 this is -1: no effect
}

void DebugManager::StepEffect(int direction) {
    GameManager* gm = GetScene().FindService<GameManager>();
    Data::BallEffectsData* effects = gm ? gm->GetData().GetBallEffectsData() : nullptr;
    if (!effects) return;
    int current = effects->HasSelectedEffect() ? effects->GetSelectedEffect()->id : -1;
    // Ids are treated as running from 0 to the count minus one, as FindEffect() gets the computed
    // number.
    int next = NextEffectId(current, static_cast<int>(effects->GetEffects().size()), direction);
    GameLogicUtil::SelectBallEffect(next < 0 ? nullptr : &effects->FindEffect(next), true);
}

void DebugManager::StepColorScheme(int direction) {
    // No limit is applied here: a step back from 0 hands -1 to ChangeColorSchemeDebug().
    colorScheme += direction;
    if (ColorSchemeManager* schemes = GetScene().FindService<ColorSchemeManager>()) schemes->ChangeColorSchemeDebug(colorScheme);
    Log::Info("Debug: colour scheme " + std::to_string(colorScheme));
}

// Static, hence the lookups through GameLogicUtil and GameManager::Instance() rather than the
// scene. The id is checked before anything is written; true means the car was selected, even if no
// manager was there to restart the level.
bool DebugManager::SetCarId(int id) {
    GameData* data = GameLogicUtil::ResolveActiveGameData();
    if (!data || !data->GetCarsData() || !data->GetCarsData()->TryFindCar(id)) return false;
    data->GetCarsData()->SetSelectedCar(id);
    if (GameManager* gm = GameManager::Instance()) gm->GoToLevelOffset(0, false);
    return true;
}

void DebugManager::PrevCar() {
    // carId moves after SetCarId() has accepted the new id, so it stays put when there is no such
    // car.
    if (carId > 0 && SetCarId(carId - 1)) --carId;
}

void DebugManager::NextCar() {
    if (SetCarId(carId + 1)) ++carId;
}

void DebugManager::PrevLevel() {
    if (GameManager* gm = GetScene().FindService<GameManager>()) gm->GoToLevelOffset(-1, false);
}

void DebugManager::NextLevel() {
    if (GameManager* gm = GetScene().FindService<GameManager>()) gm->GoToLevelOffset(1, false);
}

void DebugManager::DisablePremium() {
    if (Mavlo::isPremium()) Mavlo::disablePremium();
    else Mavlo::enablePremium();
}

void DebugManager::AddGems() {
    GameManager* gm = GetScene().FindService<GameManager>();
    if (!gm) return;
    gm->GetData().ChangeGemCount(GemsPerPress);
    gm->GetVisualData().Sync();
}

// One-way: a further press leaves it on, and Awake() is what puts it back to off.
void DebugManager::CityVideoMode() { SandCityLogic::CityVideoModeEnabled = true; }

void DebugManager::BoostCity() {
    if (CityData* city = SandCityLogic::ResolveActiveCityData()) city->SetIdleIncomeBoostTime();
    else Log::Info("Debug: no sand city in this scene to boost");
}

// Gathers the eligible balls before copying any, so copies are not copied again. Each gets ten
// copies at its own place, so 5 balls become 55. The limit counts eligible balls before copying:
// 150 still pass and gain 1500, 151 are refused.
void DebugManager::BallsX10() {
    std::vector<Ball*> eligible;
    for (Ball* b : GetScene().FindObjectsOfType<Ball>()) {
        if (b->State() == Ball::BallState::Inactive) continue;
        if (b->Type() != Ball::BallType::Small && b->Type() != Ball::BallType::Medium) continue;
        eligible.push_back(b);
    }
    if (static_cast<int>(eligible.size()) > MaxBallsToMultiply) {
        Log::Warning("Sorry, too much balls");
        return;
    }
    for (Ball* b : eligible) {
        GameObject& source = b->GetGameObject();
        Transform& t = source.GetTransform();
        for (int i = 0; i < 10; ++i) GetScene().Instantiate(source, t.Position(), t.Rotation(), t.Parent());
    }
}

void DebugManager::Refresh() {
    Label* status = _status.Get();
    GameManager* gm = GetScene().FindService<GameManager>();
    if (!status || !gm) return;
    Data::BallEffectsData* effects = gm->GetData().GetBallEffectsData();
    std::string effect = effects && effects->HasSelectedEffect() ? std::to_string(effects->GetSelectedEffect()->id) : "none";
    // Levels count from 0 in the data and from 1 on the card.
    status->text = "level " + std::to_string(gm->GetData().GetLevel() + 1) + "   car " + std::to_string(carId) +
                   "   effect " + effect + "   scheme " + std::to_string(colorScheme) + "\ngems " +
                   std::to_string(gm->GetData().GetGemCount()) + "   premium " + (Mavlo::isPremium() ? "on" : "off") +
                   "   city video " + (SandCityLogic::CityVideoModeEnabled ? "on" : "off");
}

}  // namespace df
