// The game-settings record as the remote configuration hands it over: parsed, range-checked,
// printed again, and every list key split as the economy rules split it.
#include "FuzzSupport.h"
#include "persistence/ConfigList.h"
#include "persistence/MavloGameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace df;
    fuzz::SetUp();
    MavloGameConfig config = MavloGameConfig::FromText(fuzz::Text(data, size), "fuzz");
    (void)config.ToJson().dump();
    for (const MavloGameConfig::Field& f : MavloGameConfig::Fields()) {
        if (f.type == MavloGameConfig::FieldType::IntList)
            (void)ConfigList::SplitIntString(config.*std::get<std::string MavloGameConfig::*>(f.member));
        if (f.type == MavloGameConfig::FieldType::TextList)
            (void)ConfigList::SplitTextList(config.*std::get<std::string MavloGameConfig::*>(f.member));
    }
    return 0;
}
