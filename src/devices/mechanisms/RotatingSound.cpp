/*
 * Compares the current angle with the angle of the last click in each frame, and clicks once the
 * difference exceeds AngleToClick. The angle comes from the rigidbody if Start found one,
 * otherwise from the transform.
 */
#include "devices/mechanisms/RotatingSound.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<RotatingSound> kRotatingSound("RotatingSound", &RotatingSound::Describe);

void RotatingSound::Describe(FieldList<RotatingSound>& f) {
    f("AngleToClick", &RotatingSound::AngleToClick)("ClickSound", &RotatingSound::ClickSound);
}

void RotatingSound::Start() { componentRigidbody = GetGameObject().GetComponent<Rigidbody2D>(); }

float RotatingSound::CurrentAngle() const {
    if (Rigidbody2D* rb = componentRigidbody.Get()) return rb->Rotation();
    return GetTransform().EulerAngles().z;
}

void RotatingSound::Update() {
    const float angle = CurrentAngle();
    // DeltaAngle takes the short way round, so a turn from 350 to 6 degrees counts as 16, not 344.
    if (std::fabs(Mathf::DeltaAngle(angle, lastClickAngle)) <= AngleToClick) return;
    const double now = GetTime().GameTime();
    if (AudioSource* click = ClickSound.Get()) {
        // Each click within a second of the last lowers the pitch by 0.05, down to 0.5; a longer
        // pause restores 1.0.
        click->SetPitch(now - lastClickTime > 1.0 ? 1.0f : Mathf::MoveTowards(click->Pitch(), 0.5f, 0.05f));
        click->Play();
    }
    lastClickAngle = angle;
    lastClickTime = now;
}

}  // namespace df
