/*
 * Turns a pointer event into a point on z = 0, casting a ray when the event carries no world
 * point.
 */
#include "devices/mechanisms/LevelPlane.h"

#include <cmath>

#include "platform/render/Camera.h"

namespace df {

std::optional<Vec2> LevelPlane::PointerPoint(const PointerEventData& event, const Camera* camera) {
    if (event.world) return event.world;
    if (!camera) return std::nullopt;
    Ray ray = camera->ScreenPointToRay(event.position);
    // A ray nearly parallel to the plane would make the division below blow up.
    if (std::fabs(ray.direction.z) < 1e-6f) return std::nullopt;
    float t = -ray.origin.z / ray.direction.z;
    // The plane must lie ahead: an origin at z = -10 with a z direction of 1 gives t = 10.
    if (t <= 0.0f) return std::nullopt;
    return ray.GetPoint(t).xy();
}

}  // namespace df
