#pragma once

#include "persistence/JsonConfigEntry.h"
#include "levels/LevelConfig.h"

namespace df {

/// The level catalogue entry: `levelConfigJson` of the current game-settings record, with the
/// built-in catalogue as its default (also when the key is empty or does not parse).
class LevelConfigEntry : public JsonConfigEntry<Data::LevelConfig> {
public:
    LevelConfigEntry();
};

}  // namespace df
