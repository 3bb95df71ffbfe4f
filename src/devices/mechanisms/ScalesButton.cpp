/*
 * Counts the live balls in the basket each frame and smooths that count over time. The basket,
 * belt and gear are all posed from the same smoothed number, so they move together. When it comes
 * within one ball of BallsToOpen, the doors are released and the count is held at full from then
 * on.
 */
#include "devices/mechanisms/ScalesButton.h"

#include <algorithm>
#include <limits>

#include "balls/BallsCounter.h"
#include "devices/mechanisms/Activatable.h"
#include "ground/PlankDestroyer.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<ScalesButton> kScalesButton("ScalesButton", &ScalesButton::Describe);

void ScalesButton::Describe(FieldList<ScalesButton>& f) {
    f("Basket", &ScalesButton::Basket)("Belt", &ScalesButton::Belt)("Gear", &ScalesButton::Gear)("Doors", &ScalesButton::Doors)(
        "BallsToOpen", &ScalesButton::BallsToOpen)("Target", &ScalesButton::Target);
}

// The rest position has to be stored before the first Update, which places the basket relative to
// it.
void ScalesButton::Start() {
    if (BallsCounter* basket = Basket.Get()) initialBasketPosition = basket->GetTransform().LocalPosition();
}

int ScalesButton::BallsInBasket() const {
    const BallsCounter* basket = Basket.Get();
    if (!basket) return 0;
    // A ball that burst or left the level while inside is still in the list.
    int n = 0;
    for (const auto& [id, ball] : basket->BallsInZone()) n += ball ? 1 : 0;
    return n;
}

void ScalesButton::Update() {
    // Balls beyond BallsToOpen add no weight, and once opened the basket stays down even if balls
    // leave it.
    float n = static_cast<float>(opened ? BallsToOpen : std::min(BallsInBasket(), BallsToOpen));
    smoothedBallsInBasket = Mathf::SmoothDamp(smoothedBallsInBasket, n, velocity, SmoothTime,
                                              std::numeric_limits<float>::infinity(), GetTime().DeltaTime());
    // With 10 balls to open, a smoothed count of 4 sinks the basket 1.5 / 10 * 4 = 0.6 units; the
    // test avoids dividing by zero.
    float k = BallsToOpen > 0 ? FullSink / static_cast<float>(BallsToOpen) * smoothedBallsInBasket : 0.0f;
    if (BallsCounter* basket = Basket.Get()) basket->GetTransform().SetLocalPosition(initialBasketPosition - Vec3{0, k, 0});
    // The belt stretches with the sink, its z scale going from 300 at rest to 450 at the full 1.5
    // units.
    if (GameObject* belt = Belt.Get()) belt->GetTransform().SetLocalScale({100, 100, 100 * k + 300});
    if (GameObject* gear = Gear.Get()) gear->GetTransform().SetLocalEulerAngles({4 * smoothedBallsInBasket - 90, 90, -90});
    if (!opened && smoothedBallsInBasket >= static_cast<float>(BallsToOpen - 1)) OpenDoors();
}

void ScalesButton::OpenDoors() {
    if (Activatable* target = Target.Get()) target->Activate();
    for (const Handle<GameObject>& h : Doors) {
        GameObject* door = h.Get();
        if (!door) continue;
        door->GetTransform().SetParent(&GetTransform(), true);
        auto* body = door->AddComponent<Rigidbody2D>();
        body->SetMass(DoorMass);
        door->AddComponent<PlankDestroyer>();
    }
    // Update tests this flag before calling here, so the doors get their body and PlankDestroyer
    // once.
    opened = true;
}

}  // namespace df
