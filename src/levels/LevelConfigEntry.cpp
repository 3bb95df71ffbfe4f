#include "levels/LevelConfigEntry.h"

#include "sdk/Mavlo.h"

namespace df {

LevelConfigEntry::LevelConfigEntry()
    : JsonConfigEntry<Data::LevelConfig>(Data::LevelConfig::DefaultValue(), []() -> std::optional<std::string> {
          auto config = Mavlo::gameConfig();
          // An empty text that was sent is handed to the parser, which says it does not parse.
          if (config->levelConfigJson.empty() && !config->levelConfigJsonSent) return std::nullopt;
          return config->levelConfigJson;
      }) {}

}  // namespace df
