#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"

namespace df::test {

inline GameObject* MakeBall(Scene& scene, Vec2 pos, float radius = 0.15f, const char* name = "Ball") {
    GameObject* go = scene.CreateObject(name);
    go->GetTransform().SetPosition({pos, 0.0f});
    go->AddComponent<Rigidbody2D>();
    go->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return go;
}

inline GameObject* MakeGround(Scene& scene, std::vector<Vec2> outline, const char* name = "Ground", int layer = 10) {
    GameObject* go = scene.CreateObject(name);
    go->SetLayer(layer);
    go->AddComponent<PolygonCollider2D>()->SetPoints(std::move(outline));
    return go;
}

/// A channel from x=-4 to 4: rim at y=0, round walls down to a flat floor at y=-2 from
/// x=-1.5 to 1.5, all made of short edges (5 cm on the floor), solid ground below to y=-5.
inline std::vector<Vec2> BowlOutline() {
    std::vector<Vec2> pts{{-6, -5}, {6, -5}, {6, 0}, {4, 0}};
    for (int i = 1; i < 30; ++i) {  // right wall: quarter ellipse from (4, 0) to (1.5, -2)
        float t = 0.5f * kPi * static_cast<float>(i) / 30.0f;
        pts.push_back({1.5f + 2.5f * std::cos(t), -2.0f * std::sin(t)});
    }
    for (int i = 0; i <= 60; ++i) pts.push_back({1.5f - 0.05f * static_cast<float>(i), -2.0f});
    for (int i = 29; i >= 1; --i) {
        float t = 0.5f * kPi * static_cast<float>(i) / 30.0f;
        pts.push_back({-1.5f - 2.5f * std::cos(t), -2.0f * std::sin(t)});
    }
    pts.push_back({-4, 0});
    pts.push_back({-6, 0});
    return pts;
}

inline void Steps(Scene& scene, int n) {
    for (int i = 0; i < n; ++i) scene.Frame(scene.GetTime().FixedDeltaTime());
}

}  // namespace df::test
