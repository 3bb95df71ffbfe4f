#pragma once

#include "devices/mechanisms/Activatable.h"
#include "platform/scene/Object.h"

namespace df {

class AudioSource;
class GameObject;

/// Two wings, "Left" and "Right", that glide apart along the door's x axis once it is opened
/// and stay open.
class Door : public Activatable {
public:
    Handle<AudioSource> OpenSound;
    bool Open = false;

    /// Local x of each wing's centre, door units.
    static constexpr float ClosedX = 2.0f;
    static constexpr float OpenX = 5.0f;
    static constexpr float SmoothTime = 0.3f;
    /// Door units per second.
    static constexpr float MaxSpeed = 4.0f;

    void Activate() override;
    void Start() override;
    void Update() override;
    static void Describe(FieldList<Door>& f);

private:
    Handle<GameObject> left;
    Handle<GameObject> right;
    float leftVelocity = 0.0f;
    float rightVelocity = 0.0f;
};

}  // namespace df
