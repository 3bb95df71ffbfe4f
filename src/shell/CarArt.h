#pragma once

namespace df {

/// The bodies and wheels of the car collection (cars 1 to 19; car 0's pickup is content in
/// assets/Meshes). Every body is built around the same bed as the pickup's, so any car parks
/// as the level's truck and catches balls the same way; only what stands around the bed (cab,
/// bonnet, ladder, fins, ears, ...) tells the cars apart.
class CarArt {
public:
    static void Register();
};

}  // namespace df
