#pragma once

#include "levels/LevelConfig.h"

namespace df {

struct MavloGameConfig;

/// The game's one way to the tuning record and the level catalogue, read at the moment of use.
class GameConfig {
public:
    static const MavloGameConfig& Get();
    /// The catalogue of the remote configuration, or the built-in one.
    static LevelConfig LevelCatalogue();
};

}  // namespace df
