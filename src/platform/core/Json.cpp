/*
 * Emits the one compiled copy of basic_json's members that Json.h declares extern.
 */
#include "platform/core/Json.h"

template class nlohmann::basic_json<>;
