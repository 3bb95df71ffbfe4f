#pragma once

namespace df {

/// The version the programs print: the project's, and the commit it was built from ("0.1.0
/// (3f2a1c9e07)"), or the project's alone when built outside a checkout.
const char* GameVersion();

}  // namespace df
