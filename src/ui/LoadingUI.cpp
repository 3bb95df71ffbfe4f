/*
 * Picks the scene to open, moves the loading bar and posts a request that the code running the
 * scenes collects. Update steps through phases: the first loader of a run waits a short interval
 * and then for the SDK, while later ones begin loading in Start. The forced target, the first-time
 * flag and the request are static, so they outlive the loader scene. ResetRun clears them for a
 * new run.
 */
#include "ui/LoadingUI.h"

#include <stdexcept>
#include <utility>

#include "persistence/MavloGameConfig.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "sdk/Mavlo.h"
#include "ui/PanelParts.h"

namespace df {

static const ComponentRegistration<LoadingUI> kLoading("LoadingUI", &LoadingUI::Describe);
static const ComponentRegistration<SandCityStandIn> kCityStandIn("SandCityStandIn", &SandCityStandIn::Describe);

TargetScene LoadingUI::s_forceScene = TargetScene::NotDefined;
bool LoadingUI::s_firstTimeLoaded = false;
std::optional<std::string> LoadingUI::s_request;
bool LoadingUI::holdBeforeActivation = false;

void LoadingUI::Describe(FieldList<LoadingUI>& f) {
    f("waitInterval", &LoadingUI::waitInterval)("mavloLoadRatio", &LoadingUI::mavloLoadRatio);
    f("loadingBar", &LoadingUI::loadingBar)("logoImage", &LoadingUI::logoImage)("sandCityLogo", &LoadingUI::sandCityLogo);
}

void LoadingUI::LoadSceneWithLoader(TargetScene scene) {
    s_forceScene = scene;
    RequestScene(LoaderSceneName);
}

std::string LoadingUI::ResolveSceneName(TargetScene scene) {
    switch (scene) {
        case TargetScene::Game: return "Game";
        case TargetScene::SandCity: return "SandCity";
        case TargetScene::NotDefined: break;
    }
    throw std::out_of_range("scene");
}

// Does not return NotDefined: a forced scene wins, otherwise the stored level decides. With
// startInCityScreenAfterLevel at 5, level 4 opens the game and level 5 the city; a negative
// setting means the game at any level.
TargetScene LoadingUI::ResolveTarget(bool clearForced) {
    TargetScene forced = s_forceScene;
    if (clearForced) s_forceScene = TargetScene::NotDefined;
    if (forced != TargetScene::NotDefined) return forced;
    int after = Mavlo::gameConfig()->startInCityScreenAfterLevel;
    if (after < 0 || GameData::GetLevelStatic() < after) return TargetScene::Game;
    return TargetScene::SandCity;
}

void LoadingUI::RequestScene(std::string name) { s_request = std::move(name); }

// Empties the slot as it reads it, so a request is handed out once. A second request made before
// that replaces the first.
std::optional<std::string> LoadingUI::TakeSceneRequest() { return std::exchange(s_request, std::nullopt); }

void LoadingUI::ResetRun() {
    s_forceScene = TargetScene::NotDefined;
    s_firstTimeLoaded = false;
    s_request.reset();
    holdBeforeActivation = false;
}

void LoadingUI::Awake() {
    // Only looks at the target, to choose the logo; clearing the forced scene here would lose it
    // before BeginLoad.
    _scene = ResolveTarget(false);
    _firstTime = !s_firstTimeLoaded;
}

void LoadingUI::Start() {
    bool city = _scene == TargetScene::SandCity;
    // The general logo also serves the city when no city logo is assigned.
    SetShown(logoImage.Get(), !city || !sandCityLogo);
    SetShown(sandCityLogo.Get(), city);
    SetBar(0.0f);
    if (_firstTime) {
        _phase = Phase::FirstWait;
        _wait = waitInterval;
    } else {
        BeginLoad();
    }
}

float LoadingUI::BarFill() const { return _bar; }

void LoadingUI::SetBar(float fill) {
    _bar = fill;
    if (Image* i = loadingBar.Get()) i->fillAmount = fill;
}

void LoadingUI::BeginLoad() {
    // Resolved again because the level and config may have changed during the wait, and this time
    // the forced scene is used up.
    _scene = ResolveTarget(true);
    _phase = Phase::Loading;
    _loadProgress = 0.0f;
}

void LoadingUI::Update() {
    float dt = GetTime().UnscaledDeltaTime();
    switch (_phase) {
        case Phase::FirstWait:
            _wait -= dt;
            if (_wait <= 0.0f) _phase = Phase::WaitSdk;
            break;
        case Phase::WaitSdk: {
            float progress = Mavlo::initializedProgress();
            SetBar(progress * mavloLoadRatio);
            if (progress >= 1.0f) BeginLoad();
            break;
        }
        case Phase::Loading: {
            // The scene's content is read in the background of the bar: its template first, and
            // the load counts as done once that is in memory (the scene then builds at once).
            if (_loadProgress < 0.9f) {
                std::string name;
                try {
                    name = ResolveSceneName(_scene);
                } catch (const std::out_of_range&) {
                    name = "Game";
                }
                _loadProgress = Resources::Load("Scenes/" + name) ? 0.9f : 0.0f;
                // A scene that cannot be read ends in Done without a request, so the loading
                // screen stays up.
                if (_loadProgress < 0.9f) {
                    Log::Error("The loader cannot read the scene " + name);
                    _phase = Phase::Done;
                    break;
                }
                // On a first start the bar goes on from the SDK's share: 0.7 + 0.9 * 0.3 = 0.97.
                // Later loaders show 0.9. The break leaves the final step to the next frame.
                SetBar(_firstTime ? mavloLoadRatio + _loadProgress * (1.0f - mavloLoadRatio) : _loadProgress);
                break;
            }
            SetBar(1.0f);
            // The phase stays Loading, so this is checked each frame until the hold is lifted,
            // without reading the template again.
            if (holdBeforeActivation) break;
            s_firstTimeLoaded = true;
            _phase = Phase::Done;
            RequestScene(ResolveSceneName(_scene));
            break;
        }
        case Phase::Done: break;
    }
}

void SandCityStandIn::Awake() {
    if (Button* play = PanelPart<Button>(&GetGameObject(), "Card/Play", "play button"))
        play->onClick.Add([] {
            GameLogicUtil::SetInstantPlaySetting();
            // Forcing Game matters here: by the stored level alone, ResolveTarget could lead
            // straight back to the city.
            LoadingUI::LoadSceneWithLoader(TargetScene::Game);
        });
}

}  // namespace df
