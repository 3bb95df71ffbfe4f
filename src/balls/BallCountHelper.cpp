/*
 * Counts balls by two rules. CountBalls walks the active balls under a root and looks inside big
 * balls and snowballs for their contents. CountAvailableBalls estimates how many can still be
 * delivered, from the manager's two ball lists, the bucket's contact record and heights in the
 * level.
 */
#include "balls/BallCountHelper.h"

#include "balls/Ball.h"
#include "balls/BallsCounter.h"
#include "balls/BallsManager.h"
#include "platform/scene/Scene.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"

namespace df {

namespace {
bool CarriesBalls(const Ball& b) { return b.Type() == Ball::BallType::Big || b.Type() == Ball::BallType::Snowball; }
}  // namespace

int BallCountHelper::CountBalls(const GameObject& root) {
    int n = 0;
    for (Ball* b : root.GetComponentsInChildren<Ball>()) {
        // The search returns the carrier as well, hence the minus one: six found balls count as
        // five.
        if (CarriesBalls(*b)) n += static_cast<int>(b->GetGameObject().GetComponentsInChildren<Ball>(true).size()) - 1;
        else n += 1;
    }
    return n;
}

int BallCountHelper::CountAvailableBalls(const BallsCounter& finishBucket) {
    const BallsManager* registry = finishBucket.GetScene().FindService<BallsManager>();
    if (!registry) return 0;
    const BallsManager& m = *registry;
    Ball* top = m.FindHighestActiveBall();
    if (!top) return 0;
    float topY = top->Rigidbody()->Position().y;
    float floorY = finishBucket.GetTransform().Position().y + 1.0f;
    int sum = 0;
    // Carriers count as a flat 20 here: one snowball and three small balls make 23.
    auto add = [&](const Ball& b) { sum += CarriesBalls(b) ? 20 : 1; };
    for (const auto& [id, h] : m.ActiveBalls) {
        Ball* b = h.Get();
        if (!b || !b->Rigidbody()) continue;
        float y = b->Rigidbody()->Position().y;
        if (y >= floorY || finishBucket.WasContacted(b->GetGameObject())) add(*b);
    }
    // Inactive balls are woken by contact, so those above the highest active ball are taken as out
    // of reach.
    for (const auto& [id, h] : m.InactiveBalls) {
        Ball* b = h.Get();
        if (!b || !b->Rigidbody()) continue;
        if (b->Rigidbody()->Position().y <= topY) add(*b);
    }
    return sum;
}

}  // namespace df
