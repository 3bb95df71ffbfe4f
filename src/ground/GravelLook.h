#pragma once

#include <cstdint>
#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class GroundController;
class Mesh;

/// Draws a gravel band as the sand that is left inside it, so a hole blown or bored through
/// the gravel shows as a hole. Sits on a child of the band's GravelZone, with a MeshRenderer
/// carrying the gravel material; the band is the zone's height, across the whole level.
class GravelLook : public Component {
public:
    /// How far in front of the sand the gravel is drawn, world units.
    float lift = 0.02f;

    void Start() override;
    void LateUpdate() override;
    static void Describe(FieldList<GravelLook>& f);

private:
    void Rebuild(GroundController& ground);

    Handle<GroundController> _ground;
    std::shared_ptr<Mesh> _mesh;
    uint64_t _seen = 0;  // fingerprint of the pieces the mesh was built from
};

}  // namespace df
