/*
 * Plays the impact, activation and pop sounds of balls through audio sources created once on
 * Awake. OnBallsCollision drops impacts that are too slow or too far from the camera, picks a
 * family of three sources by the tag of what was hit, then one of the three by speed. Each source
 * is a single voice, so an impact whose source is still playing makes no new sound.
 */
#include "balls/BallsSoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<BallsSoundManager> kSounds("BallsSoundManager");

BallsSoundManager* BallsSoundManager::Find(Scene& scene) { return scene.FindService<BallsSoundManager>(); }

Handle<AudioSource> BallsSoundManager::MakeSource(const char* clip, float volume) {
    GameObject* g = GetScene().CreateObject(clip, &GetTransform());
    auto* s = g->AddComponent<AudioSource>();
    s->SetClip(SoundLibrary::Get(clip));
    s->SetVolume(volume);
    return s;
}

void BallsSoundManager::Awake() {
    GetScene().RegisterService(*this);
    const char* plain[3] = {"ball_hit_0", "ball_hit_1", "ball_hit_2"};
    const char* pin[3] = {"pin_hit_0", "pin_hit_1", "pin_hit_2"};
    const char* drill[3] = {"drill_hit_0", "drill_hit_1", "drill_hit_2"};
    const char* car[3] = {"truck_hit_0", "truck_hit_1", "truck_hit_2"};
    // The index is the strength of the hit, 0 being the softest. Plain hits get volumes 0.35, 0.55
    // and 0.75, pin and car hits 0.4, 0.6 and 0.8.
    for (int i = 0; i < 3; ++i) {
        BallCollisionSound[i] = MakeSource(plain[i], 0.35f + 0.2f * static_cast<float>(i));
        BallCollisionPinSound[i] = MakeSource(pin[i], 0.4f + 0.2f * static_cast<float>(i));
        BallCollisionCarSound[i] = MakeSource(car[i], 0.4f + 0.2f * static_cast<float>(i));
        BallCollisionDrillSound[i] = MakeSource(drill[i], 0.5f);
    }
    ActivationSound = MakeSource("ball_activation", 0.5f);
    BigBallPopSound = MakeSource("big_pop", 0.8f);
}

void BallsSoundManager::BigBallPop() {
    if (AudioSource* s = BigBallPopSound.Get()) s->Play();
}

void BallsSoundManager::OnBallsCollision(float v, Vec3 position, GameObject* obj) {
    if (v < 1.0f) return;
    // Only the difference in height counts, and without a camera object no impact is dropped for
    // distance.
    if (GameObject* cam = CameraFollower.Get())
        if (std::fabs(position.y - cam->GetTransform().Position().y) > 10.0f) return;
    bool ground = obj && obj->CompareTag("Ground");
    // Below speed 3 only the ground is heard, so index 0 is reached by ground hits alone. Speed 2
    // on a pin is silent, speed 3 gives index 1 and speed 5 gives index 2.
    if (v < 3.0f && !ground) return;
    Handle<AudioSource>* family = BallCollisionSound;
    if (obj && obj->CompareTag("CylinderObstacle")) family = BallCollisionPinSound;
    else if (obj && obj->CompareTag("Car")) family = BallCollisionCarSound;
    else if (obj && obj->CompareTag("Drill")) family = BallCollisionDrillSound;
    int index = v < 3.0f ? 0 : (v < 5.0f ? 1 : 2);
    AudioSource* s = family[index].Get();
    if (!s || s->IsPlaying()) return;
    s->SetPitch(GetScene().GetRandom().Range(0.9f, 1.1f));
    s->Play();
}

// The pitch lasts only until the next car impact played on the same source, because
// OnBallsCollision sets a random one before playing.
void BallsSoundManager::SetCarSoundPitch(float pitch) {
    for (auto& h : BallCollisionCarSound)
        if (AudioSource* s = h.Get()) s->SetPitch(pitch);
}

void BallsSoundManager::PlayActivation(float pitch) {
    if (AudioSource* s = ActivationSound.Get()) {
        s->SetPitch(pitch);
        s->Play();
    }
}

}  // namespace df
