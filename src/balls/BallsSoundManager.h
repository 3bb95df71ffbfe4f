#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class AudioSource;
class GameObject;
class Scene;

/// Impact sounds of balls by what they hit and how hard, and the truck's engine pitch.
class BallsSoundManager : public Component {
public:
    Handle<AudioSource> BallCollisionSound[3];
    Handle<AudioSource> BallCollisionPinSound[3];
    Handle<AudioSource> BallCollisionCarSound[3];
    Handle<AudioSource> BallCollisionDrillSound[3];
    Handle<AudioSource> ActivationSound;
    /// The pop of a big ball, bonus ball or snowball letting its balls out.
    Handle<AudioSource> BigBallPopSound;
    /// The camera's object: impacts far from it are not heard.
    Handle<GameObject> CameraFollower;

    static BallsSoundManager* Find(Scene& scene);

    void Awake() override;
    void OnBallsCollision(float relativeVelocityMagnitude, Vec3 transformPosition, GameObject* obj);
    void SetCarSoundPitch(float pitch);
    void PlayActivation(float pitch);
    void BigBallPop();

private:
    Handle<AudioSource> MakeSource(const char* clip, float volume);
};

}  // namespace df
