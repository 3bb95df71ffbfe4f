/*
 * Finds the object that should receive a touch: the touch becomes a point on the level plane,
 * physics lists the colliders there, and the ancestors of each are searched for an active
 * component that wants pointer events.
 */
#include "platform/ui/ColliderHitTester.h"

#include <cmath>

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace df {

namespace {

std::optional<Vec2> PlanePoint(Scene& scene, Vec2 screen) {
    Camera* cam = Camera::Main(scene);
    if (!cam) return std::nullopt;
    Ray ray = cam->ScreenPointToRay(screen);
    // A ray almost parallel to the plane has no usable crossing, and the next line divides by this
    // value.
    if (std::fabs(ray.direction.z) < 1e-6f) return std::nullopt;
    // Solves origin.z + t * direction.z = 0: from z = -10 with direction.z = 0.5, t is 20.
    float t = -ray.origin.z / ray.direction.z;
    if (t <= 0.0f) return std::nullopt;
    return ray.GetPoint(t).xy();
}

}  // namespace

PointerSystem::WorldHitTester ColliderHitTester(Scene& scene) {
    // The scene is captured by reference, so it must outlive the returned function.
    return [&scene](Vec2 screen, const std::optional<Vec2>& world) -> GameObject* {
        std::optional<Vec2> p = world ? world : PlanePoint(scene, screen);
        if (!p) return nullptr;
        // Collider order comes first: an ancestor of an earlier collider wins over a later
        // collider's own object.
        for (Collider2D* c : scene.GetSystem<PhysicsWorld>().OverlapPointAll(*p))
            for (GameObject* g = &c->GetGameObject(); g; g = g->ParentObject())
                for (const auto& comp : g->Components())
                    if (!comp->DestroyRequested() && comp->WantsPointerEvents() && comp->IsActiveAndEnabled()) return g;
        return nullptr;
    };
}

}  // namespace df
