#pragma once

#include "balls/Ball.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"

namespace df::test {

/// A ball as the game makes them (scale 0.3, circle radius 0.5: 0.3 across), active.
inline Ball* MakeGameBall(Scene& scene, Vec2 at, const char* name = "Ball") {
    GameObject* g = scene.CreateObject(name);
    g->GetTransform().SetPosition({at.x, at.y, 0});
    g->GetTransform().SetLocalScale({0.3f, 0.3f, 0.3f});
    g->AddComponent<Rigidbody2D>();
    g->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    return g->AddComponent<Ball>();
}

/// A box of `size` at `at`, turned by `degrees`: solid, or a trigger.
inline GameObject* MakeBox(Scene& scene, Vec2 at, Vec2 size, bool trigger, float degrees = 0.0f, const char* name = "Box") {
    GameObject* g = scene.CreateObject(name);
    g->GetTransform().SetPosition({at.x, at.y, 0});
    g->GetTransform().SetLocalEulerAngles({0, 0, degrees});
    auto* box = g->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return g;
}

/// Frames of one physics step each.
inline void StepFrames(Scene& scene, int n) {
    for (int i = 0; i < n; ++i) scene.Frame(scene.GetTime().FixedDeltaTime());
}

}  // namespace df::test
