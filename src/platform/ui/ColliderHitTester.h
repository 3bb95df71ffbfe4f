#pragma once

#include "platform/ui/PointerSystem.h"

namespace df {

class Scene;

/// The pointer system's world hit tester for a level: the first collider under the finger whose
/// object, or an ancestor of it, takes pointer events (the truck's touch part, a slider's
/// handle, a tappable obstacle). The finger's point on the level plane (z = 0) is the touch's
/// own when it carries one, otherwise the screen point cast from the main camera; without a
/// main camera a live touch hits nothing.
PointerSystem::WorldHitTester ColliderHitTester(Scene& scene);

}  // namespace df
