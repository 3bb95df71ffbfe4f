#pragma once

#include <optional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class GameObject;
class Image;

enum class TargetScene : int { NotDefined = 0, Game = 1, SandCity = 2 };

/// The loading screen, a scene of its own ("Loader"): it decides whether the game opens in the
/// level or in the sand city, waits for the publisher SDK on the first start (its share of the
/// bar) and then loads the target scene. The program running the scenes takes the scene to load
/// next from TakeSceneRequest() after every frame.
class LoadingUI : public Component {
public:
    static constexpr const char* LoaderSceneName = "Loader";

    float waitInterval = 0.5f;
    /// The share of the bar given to the SDK's start-up.
    float mavloLoadRatio = 0.7f;
    Handle<Image> loadingBar;
    Handle<GameObject> logoImage;
    Handle<GameObject> sandCityLogo;

    /// Goes through the loading screen to `scene`.
    static void LoadSceneWithLoader(TargetScene scene);
    /// "Game" or "SandCity"; throws std::out_of_range for anything else.
    static std::string ResolveSceneName(TargetScene scene);
    /// The scene the loader would open now: the forced one, else by the stored level.
    static TargetScene ResolveTarget(bool clearForced);
    static std::optional<std::string> TakeSceneRequest();
    /// Asks for a scene to be loaded after this frame (the loader's own activation).
    static void RequestScene(std::string name);
    /// A new run of the app: the next loader is a first one again, nothing forced.
    static void ResetRun();
    static bool FirstTimeLoaded() { return s_firstTimeLoaded; }
    /// Holds the loader before it opens its target (a look at the loading screen itself).
    static bool holdBeforeActivation;

    void Awake() override;
    void Start() override;
    void Update() override;
    float BarFill() const;
    TargetScene Target() const { return _scene; }

    static void Describe(FieldList<LoadingUI>& f);

private:
    enum class Phase { FirstWait, WaitSdk, Loading, Done };
    void BeginLoad();
    void SetBar(float fill);

    static TargetScene s_forceScene;
    static bool s_firstTimeLoaded;
    static std::optional<std::string> s_request;

    TargetScene _scene = TargetScene::NotDefined;
    Phase _phase = Phase::FirstWait;
    bool _firstTime = false;
    float _wait = 0.0f;
    float _loadProgress = 0.0f;
    float _bar = 0.0f;
};

/// Stands in for the sand city until it is built: says so, and plays on.
class SandCityStandIn : public Component {
public:
    void Awake() override;
    static void Describe(FieldList<SandCityStandIn>&) {}
};

}  // namespace df
