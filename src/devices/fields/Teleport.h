#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class AudioSource;
class Ball;

/// A ball that enters the trigger appears at once at `OtherEnd`, growing from nothing, while a
/// copy of it shrinks into the entrance. One transfer per ball at a time.
class Teleport : public Component {
public:
    Handle<GameObject> OtherEnd;
    Handle<AudioSource> SuckInSound;

    /// Seconds a transfer takes.
    static constexpr float TransferSeconds = 0.5f;

    void OnTriggerEnter2D(Collider2D& other) override;
    /// Whether a ball or its shrinking copy is in transfer here.
    bool IsTeleporting(const GameObject& ballObject) const;
    int TransfersRunning() const { return static_cast<int>(_teleportingBalls.size()) / 2; }

    static void Describe(FieldList<Teleport>& f);

private:
    Routine Transfer(Handle<Ball> ball);

    std::vector<Handle<GameObject>> _teleportingBalls;
};

}  // namespace df
