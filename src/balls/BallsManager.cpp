/*
 * Keeps the scene's balls in two maps, inactive ones in one and the rest in the other, and answers
 * lookups from them. The component offers itself as a scene service on Awake, so other components
 * find it through the scene. Only AddBall sorts a ball by state, so a ball whose state changes
 * must be added again to move over.
 */
#include "balls/BallsManager.h"

#include "balls/Ball.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<BallsManager> kBallsManager("BallsManager");

void BallsManager::Awake() { GetScene().RegisterService(*this); }

void BallsManager::AddBall(Ball& ball) {
    uint64_t id = ball.GetGameObject().InstanceId();
    // Both maps are cleared of the id first, so a ball added again moves instead of being listed
    // in both.
    ActiveBalls.erase(id);
    InactiveBalls.erase(id);
    (ball.State() == Ball::BallState::Inactive ? InactiveBalls : ActiveBalls)[id] = Handle<Ball>(&ball);
}

void BallsManager::RemoveBall(const GameObject& ballObject) {
    ActiveBalls.erase(ballObject.InstanceId());
    InactiveBalls.erase(ballObject.InstanceId());
}

Ball* BallsManager::FindInactive(const GameObject& ballObject) const {
    auto it = InactiveBalls.find(ballObject.InstanceId());
    return it == InactiveBalls.end() ? nullptr : it->second.Get();
}

Ball* BallsManager::FindActive(const GameObject& ballObject) const {
    auto it = ActiveBalls.find(ballObject.InstanceId());
    return it == ActiveBalls.end() ? nullptr : it->second.Get();
}

Ball* BallsManager::FindHighestActiveBall() const {
    Ball* best = nullptr;
    float bestY = 0.0f;
    for (const auto& [id, handle] : ActiveBalls) {
        Ball* b = handle.Get();
        if (!b || !b->Rigidbody()) continue;
        float y = b->Rigidbody()->Position().y;
        // The null test takes the first ball at any height, so with heights -7 and -4 the -7 is
        // taken first and then gives way to -4.
        if (!best || y > bestY) {
            best = b;
            bestY = y;
        }
    }
    return best;
}

}  // namespace df
