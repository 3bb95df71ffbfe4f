#pragma once

namespace df {

/// The meshes and materials of the force fields and hazards: fan blades, chevrons, spikes,
/// portal rings and swirls, hazard stripes, and the colours that tell each device apart.
class DeviceArt {
public:
    static void Register();
};

}  // namespace df
