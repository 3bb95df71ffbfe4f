/*
 * Returns the version text that a macro supplies at compile time.
 */
#include "shell/Version.h"

namespace df {

const char* GameVersion() { return DUNEFALL_VERSION_TEXT; }

}  // namespace df
