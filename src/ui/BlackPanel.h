#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "ui/UiFade.h"

namespace df {

class CanvasGroup;
class GameObject;

/// The full-screen black that screens change under. FadeOut goes to black (blocking touches
/// on the way) and calls back once it is fully black; FadeIn clears it again.
class BlackPanel : public Component {
public:
    float fadeOutTime = 0.25f;
    float fadeInTime = 0.3f;

    void Awake() override;
    void Start() override;
    void Update() override;

    void FadeIn();
    void FadeOut(std::function<void()> onCompletion);
    /// The end of the fade to black.
    void OnFadeoutCompleted();

    float Opacity() const;
    bool IsFading() const { return _fade.running; }

    static void Describe(FieldList<BlackPanel>& f);

private:
    void Apply();
    Handle<CanvasGroup> _group;
    Handle<GameObject> _inputPrevention;
    std::function<void()> _onFadeOutAction;
    UiFade _fade;
    bool _ready = false;
    bool _fadeInQueued = false;
    bool _fadingOut = false;
};

}  // namespace df
