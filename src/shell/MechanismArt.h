#pragma once

namespace df {

/// Materials of the mechanisms' templates (ball gun, slider, dial chute, tap crate) that their
/// data meshes do not carry.
struct MechanismArt {
    static void Register();
};

}  // namespace df
