#pragma once

#include <functional>
#include <set>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "ui/UiFade.h"

namespace df {

class CanvasGroup;

/// The dimmed backdrop popups share. Every popup holds it by a tag; it fades out only when the
/// last tag lets go.
class PopupBackPanel : public Component {
public:
    float fadeTime = 0.2f;

    void Awake() override;
    void Update() override;

    void Show(const std::string& tag);
    void Hide(const std::string& tag, std::function<void()> onComplete = {});
    void HideImmediately(const std::string& tag);
    /// The end of the fade-out.
    void OnFadeOutCompleted();

    bool IsHeld(const std::string& tag) const { return _locks.count(tag) != 0; }
    bool IsShown() const;

    static void Describe(FieldList<PopupBackPanel>& f);

private:
    void Apply();
    std::set<std::string> _locks;
    Handle<CanvasGroup> _group;
    std::function<void()> _onComplete;
    UiFade _fade;
    bool _fadingOut = false;
};

}  // namespace df
