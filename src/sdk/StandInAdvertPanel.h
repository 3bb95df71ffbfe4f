#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Button;
class GameObject;
class Label;

/// Plays the local SDK's stand-in adverts: a full-screen panel, plainly marked as a stand-in,
/// that counts down a few seconds and then offers its close button. A rewarded advert pays
/// only when it was closed after the countdown; nothing else closes it.
class StandInAdvertPanel : public Component {
public:
    /// Seconds an advert plays before it can be closed.
    float duration = 5.0f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    bool IsPlaying() const { return _playing; }
    float SecondsLeft() const { return _left; }
    bool CanClose() const { return _playing && _left <= 0.0f; }
    /// The close button (shown once the countdown is over).
    void Close();

    static void Describe(FieldList<StandInAdvertPanel>& f);

private:
    void Build();
    void Refresh();

    Handle<GameObject> _panel;
    Handle<Label> _countdown;
    Handle<Button> _close;
    std::function<void(bool)> _onClose;
    bool _playing = false;
    float _left = 0.0f;
};

}  // namespace df
