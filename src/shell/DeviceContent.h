#pragma once

namespace df {

/// The meshes and materials of the ground's devices (pits, drills, screws, planks, bombs), so
/// that their templates can name them.
class DeviceContent {
public:
    static void Register();
};

}  // namespace df
