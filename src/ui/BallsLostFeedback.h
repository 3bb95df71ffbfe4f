#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class AudioSource;
class GameObject;
class Label;
class Level;

/// The moment a level is lost: once the truck can no longer get enough balls and everything
/// has come to rest, a banner pops up over the sand ("All balls lost!" or "Not enough balls
/// left!", with the way out: the restart button) and a low sound plays. Once per level.
class BallsLostFeedback : public Component {
public:
    /// Seconds the level must stay lost and at rest before the banner shows, so a ball that is
    /// still bouncing towards the truck is not written off.
    float confirmTime = 0.6f;
    /// Seconds of the banner's pop-in.
    float popTime = 0.35f;

    void Awake() override;
    void Update() override;
    bool Showing() const;

    static void Describe(FieldList<BallsLostFeedback>& f);

private:
    void Show(const Level& level);
    Handle<GameObject> _banner;
    Handle<Label> _title;
    Handle<Label> _hint;
    Handle<AudioSource> _sound;
    Handle<Level> _watched;
    float _lostFor = 0.0f;
    float _shownFor = -1.0f;
};

}  // namespace df
