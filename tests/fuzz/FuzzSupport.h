#pragma once

// Shared set-up of the fuzz targets: the shipped content folder (so templates can name shipped
// prefabs), the log kept quiet, and the text of an input.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Resources.h"

namespace df::fuzz {

inline void SetUp() {
    static bool done = [] {
        Log::SetQuiet(true);
        Resources::SetRoot(DUNEFALL_FUZZ_ASSETS);
        return true;
    }();
    (void)done;
}

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace df::fuzz
