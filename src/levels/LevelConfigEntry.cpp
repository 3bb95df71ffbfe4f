#include "levels/LevelConfigEntry.h"

#include "sdk/Mavlo.h"

namespace df {

LevelConfigEntry::LevelConfigEntry()
    : JsonConfigEntry<Data::LevelConfig>(Data::LevelConfig::DefaultValue(), []() -> std::optional<std::string> {
          std::string text = Mavlo::gameConfig()->levelConfigJson;
          // An empty field is the record's way of saying "no catalogue sent".
          if (text.empty()) return std::nullopt;
          return text;
      }) {}

}  // namespace df
