#pragma once

namespace df {

/// What the level, the ground and the devices ask of the game's flow. The game manager is the
/// scene's GameFlow service; lower layers call it through the scene and never know the manager.
class GameFlow {
public:
    virtual ~GameFlow() = default;
    /// A frame in which the player's drag tried to cut; true when it touched diggable ground.
    virtual void OnGameInput(bool inputHitGround) = 0;
    /// The player tapped the full truck: finish the level now.
    virtual void ForceFinishAnimation() = 0;
};

}  // namespace df
