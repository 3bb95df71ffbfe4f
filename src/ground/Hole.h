#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class AudioSource;
class Ball;

/// A pit that swallows balls: a ball entering its trigger is pulled to the centre, shrinks and
/// bursts, and is lost. Two looks (spikes or a blender), one chosen per level; both spin
/// unless a screen is open.
class Hole : public Component {
public:
    Handle<GameObject> Blender;
    Handle<GameObject> Spikes;
    Handle<AudioSource> SuckedSound;
    Handle<AudioSource> KilledSound;

    /// Degrees per second of the look's spin.
    static constexpr float SpinSpeed = 200.0f;
    /// Share of a ball's shrink (of the full 3 s) after which it bursts.
    static constexpr float BurstAt = 0.2f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    /// Balls being swallowed right now.
    size_t FallingBallCount() const { return _fallingBalls.size(); }
    /// 0 (spikes) or 1 (blender) for a level index; the same index always gives the same look.
    static int LookFor(int levelIndex);

    static void Describe(FieldList<Hole>& f);

private:
    Routine Swallow(Handle<Ball> ball);
    void PlayChancy(AudioSource* source);
    bool IsFalling(const GameObject& ball) const;

    std::vector<Handle<GameObject>> _fallingBalls;
};

/// The level index the pit look is chosen by: the session's, or one taken from the level's name.
int CurrentLevelIndex(const Component& c);

}  // namespace df
