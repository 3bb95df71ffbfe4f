/*
 * Eases two child objects towards mirrored x positions every frame, with Open choosing the target.
 * Start looks the wings up by name, and a missing one is skipped. Since Update reads Open
 * directly, a door that starts with Open set glides apart without Activate, and so without its
 * sound.
 */
#include "devices/mechanisms/Door.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<Door> kDoor("Door", &Door::Describe);

void Door::Describe(FieldList<Door>& f) { f("OpenSound", &Door::OpenSound)("Open", &Door::Open); }

void Door::Activate() {
    Open = true;
    if (AudioSource* s = OpenSound.Get()) s->Play();
}

void Door::Start() {
    if (Transform* t = GetTransform().Find("Left")) left = &t->GetGameObject();
    if (Transform* t = GetTransform().Find("Right")) right = &t->GetGameObject();
}

void Door::Update() {
    float dt = GetTime().DeltaTime();
    float x = Open ? OpenX : ClosedX;
    // Each wing keeps its own velocity between frames, which SmoothDamp reads and updates; y and z
    // stay as they are.
    auto slide = [&](GameObject* wing, float target, float& velocity) {
        if (!wing) return;
        Transform& t = wing->GetTransform();
        Vec3 p = t.LocalPosition();
        p.x = Mathf::SmoothDamp(p.x, target, velocity, SmoothTime, MaxSpeed, dt);
        t.SetLocalPosition(p);
    };
    slide(left.Get(), -x, leftVelocity);
    slide(right.Get(), x, rightVelocity);
}

}  // namespace df
