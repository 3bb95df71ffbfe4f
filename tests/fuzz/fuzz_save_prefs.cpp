// The values a save holds, as the player's progress reads them: a JSON object of keys and
// values (integers, floats, texts) put into a store, then the whole progress built from it and
// changed once, as the first level of a session does.
#include "FuzzSupport.h"
#include "platform/core/JsonText.h"
#include "platform/prefs/MemoryPreferences.h"
#include "progress/GameData.h"
#include "sdk/Mavlo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace df;
    fuzz::SetUp();
    std::string error;
    std::optional<nlohmann::json> doc = ParseJson(fuzz::Text(data, size), error);
    if (!doc || !doc->is_object()) return 0;
    auto store = std::make_shared<MemoryPreferences>();
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        const nlohmann::json& v = it.value();
        if (v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX)
            store->SetInt(it.key(), static_cast<int>(v.get<int64_t>()));
        else if (v.is_number_float())
            store->SetFloat(it.key(), static_cast<float>(v.get<double>()));
        else if (v.is_string())
            store->SetString(it.key(), v.get<std::string>());
    }
    ScopedPrefsStore prefs(store);
    ScopedMavlo sdk;
    GameData progress(true);
    progress.ChangeGemCount(5);
    progress.SetLevel(progress.GetLevel() + 1);
    return 0;
}
