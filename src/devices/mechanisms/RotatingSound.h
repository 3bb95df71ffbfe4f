#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class AudioSource;
class Rigidbody2D;

/// Clicks as its body turns, once every AngleToClick degrees; clicks in quick succession fall
/// in pitch, so a fast spin sounds like a ratchet running down.
class RotatingSound : public Component {
public:
    /// Degrees of turn between clicks.
    float AngleToClick = 15.0f;
    Handle<AudioSource> ClickSound;
    float lastClickAngle = 0.0f;
    /// Game time of the last click, seconds; long ago at first, so the first click is at full pitch.
    double lastClickTime = -1000.0;
    Handle<Rigidbody2D> componentRigidbody;

    void Start() override;
    void Update() override;
    static void Describe(FieldList<RotatingSound>& f);

private:
    float CurrentAngle() const;
};

}  // namespace df
