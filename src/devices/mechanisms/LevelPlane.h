#pragma once

#include <optional>

#include "platform/core/Math.h"
#include "platform/ui/PointerEventData.h"

namespace df {

class Camera;

/// Where the player's finger lies on the level plane (z = 0), for parts that follow it.
namespace LevelPlane {

/// The point a pointer event carries (a replay's), or its screen point cast from the camera;
/// nullopt when neither is known.
std::optional<Vec2> PointerPoint(const PointerEventData& event, const Camera* camera);

}  // namespace LevelPlane

}  // namespace df
