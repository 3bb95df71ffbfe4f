// The twenty cars of the collection as the level's truck: whichever car is selected parks at
// the finish, wears its own model and catches balls exactly as the pickup does.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "balls/BallsCounter.h"
#include "core/GameHarness.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "progress/CarsData.h"

namespace df {
namespace {

using test::DropLevel;
using test::GameHarness;
using test::LevelSpec;

/// The truck's gameplay shape: every box collider (size, offset, trigger) in the truck's tree.
std::string ColliderSignature(GameObject& truck) {
    // Gives one text line per collider in the order the tree search returns them, so two trucks
    // match only if the same boxes come in the same order. Sizes and offsets are compared rounded
    // to three decimals.
    std::string out;
    for (BoxCollider2D* box : truck.GetComponentsInChildren<BoxCollider2D>()) {
        char line[160];
        // The root is written as "truck" because its real name carries the car id, such as "Truck
        // 3", and would make every signature differ.
        std::snprintf(line, sizeof line, "%s %.3f %.3f %.3f %.3f %d\n", &box->GetGameObject() == &truck ? "truck" : box->GetGameObject().Name().c_str(), box->Size().x,
                      box->Size().y, box->Offset().x, box->Offset().y, box->IsTrigger() ? 1 : 0);
        out += line;
    }
    return out;
}

TEST(CarCollectionTest, EverySelectedCarParksWithItsOwnModelAndCatchesTheSameBalls) {
    GameHarness game({.levels = {DropLevel("Drop A")}});
    ASSERT_TRUE(game.started);
    GameManager& gm = game.Manager();
    CarsData& cars = *gm.GetData().GetCarsData();
    std::string pickupColliders;
    std::set<const Mesh*> bodies;
    for (int id = 0; id < CarsData::CarsAmount; ++id) {
        SCOPED_TRACE("car " + std::to_string(id));
        CarData& car = cars.FindCar(id);
        car.SetState(CarDataState::PLAYABLE);
        cars.SetSelectedCar(car);
        // The restart follows the selection so the level is set up with this car; the bucket and
        // truck are looked up again afterwards.
        gm.RestartLevel();
        game.Frame();
        BallsCounter* bucket = game.CurrentLevel().FinishBucket.Get();
        ASSERT_NE(bucket, nullptr);
        GameObject& truck = bucket->GetGameObject();
        EXPECT_EQ(truck.Name(), "Truck " + std::to_string(id));
        Transform* shell = truck.GetTransform().Find("Body/Shell");
        ASSERT_NE(shell, nullptr);
        auto* renderer = shell->GetGameObject().GetComponent<MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->mesh && !renderer->mesh->vertices.empty());
        // Meshes are compared by address, so this catches two cars sharing one mesh object, not
        // two meshes with equal vertices.
        EXPECT_TRUE(bodies.insert(renderer->mesh.get()).second) << "each car has a body of its own";
        std::string colliders = ColliderSignature(truck);
        // Car 0 sets the reference, so the loop has to start with it.
        if (id == 0) pickupColliders = colliders;
        else EXPECT_EQ(colliders, pickupColliders) << "the bed and its trigger are the pickup's";
        // The count must be exactly five while the level is settled; the stars are read only after
        // that.
        ASSERT_TRUE(game.RunUntil([&] { return bucket->GetTotalContactedBalls() == 5 && game.CurrentLevel().IsEverythingSettled(); },
                                  6.0f));
        EXPECT_EQ(game.CurrentLevel().GetStars(), 3);
    }
}

}  // namespace
}  // namespace df
