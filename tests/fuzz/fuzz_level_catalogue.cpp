// The level catalogue sent as `levelConfigJson`: read through the catalogue entry, then every
// generated entry's name decoded and its replacement level made, as the loader does.
#include "FuzzSupport.h"
#include "levels/ILevelDefinition.h"
#include "levels/LevelConfig.h"
#include "levels/LevelLoader.h"
#include "persistence/JsonConfigEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace df;
    fuzz::SetUp();
    static const Data::LevelConfig builtIn = Data::LevelConfig::DefaultValue();
    std::string text = fuzz::Text(data, size);
    JsonConfigEntry<Data::LevelConfig> entry(builtIn, [&]() -> std::optional<std::string> { return text; });
    Data::LevelConfig catalogue = entry.GetValue();
    int index = 0;
    for (const auto* list : {&catalogue.levels, &catalogue.bonusLevels, &catalogue.fallbackLevels}) {
        for (const std::string& name : *list) {
            int seed = 0, length = 0;
            (void)LevelLoader::ParseGeneratedEntry(name, seed, length);
            if (++index < 8) (void)LevelLoader::ReplaceInvalidLevel(seed)->GetName();
        }
    }
    return 0;
}
