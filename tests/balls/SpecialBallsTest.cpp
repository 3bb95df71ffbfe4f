/*
 * Checks the balls that hold or change others: when a big ball bursts, how bonus balls and
 * snowballs take balls in and let them out, and how liquid spreads and stretches. Each test writes
 * its balls as JSON, spawns them far from the sand and calls the collision, trigger or event entry
 * points itself, so speed and timing are exact. Frames are then run to let the effects play out. A
 * holder's content includes the holder itself, so the tests skip that entry when they follow the
 * held balls. Handles are taken before a burst because the holder is destroyed by it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "balls/Ball.h"
#include "balls/BallsManager.h"
#include "balls/BigBall.h"
#include "balls/BonusBall.h"
#include "balls/LiquidBall.h"
#include "balls/SnowBall.h"
#include "balls/SpecialBall.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "support/LevelScene.h"

namespace df {
namespace {

using test::LevelScene;
using State = Ball::BallState;
using Type = Ball::BallType;

test::LevelSpec Sand() { return {"Sand", 10.0f, 3.0f, 4.0f, {}}; }

// `extra` is pasted directly after the Ball component, so it has to begin with its own comma, as
// in `, {"type": "BigBall"}`, while `children` must not. The collider radius of 0.5 is multiplied
// by `scale`: 0.3 gives a world radius of 0.15, and the holders' 1.0 gives 0.5.
std::string BallJson(const std::string& name, float x, float y, Type type, State state, const std::string& extra = "",
                     const std::string& children = "", float scale = 0.3f) {
    return R"({"name": ")" + name + R"(", "position": [)" + test::Num(x) + ", " + test::Num(y) + R"(, 0], "scale": [)" +
           test::Num(scale) + ", " + test::Num(scale) + ", " + test::Num(scale) +
           R"(], "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.5},
           {"type": "Ball", "ballType": )" + std::to_string(static_cast<int>(type)) + R"(, "currentState": )" +
           std::to_string(static_cast<int>(state)) + "}" + extra + "]" +
           (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

/// `count` ordinary inactive balls for inside a holder, in an inactive group.
std::string Pack(int count) {
    std::string inside;
    // The comma goes before every ball but the first, since JSON allows none after the last
    // element.
    for (int i = 0; i < count; ++i) inside += (i ? "," : "") + BallJson("Inner " + std::to_string(i), 0, 0, Type::Small, State::Inactive);
    return R"({"name": "Inside", "active": false, "children": [)" + inside + "]}";
}

/// Copies a template written in the test into the scene, far from the sand (x 30).
GameObject* Spawn(LevelScene& game, const std::string& json) {
    // A mistake in the JSON is recorded as a failure together with the parser's message, and the
    // result is then null.
    std::string error;
    auto t = Template::FromText(R"({"root": )" + json + "}", "test", error);
    EXPECT_TRUE(t) << error;
    return t ? game.GetScene().Instantiate(*t) : nullptr;
}

/// A collision of `self` with `other` at `speed`, as the physics layer would report it.
Collision2D Hit(GameObject& self, GameObject& other, float speed) {
    // Seen from `self`, which receives the callback: `collider` and `rigidbody` belong to the
    // object it ran into, `otherCollider` is its own. The velocity points straight down with
    // length `speed`.
    Collision2D c;
    c.collider = other.GetComponent<Collider2D>();
    c.otherCollider = self.GetComponent<Collider2D>();
    c.rigidbody = other.GetComponent<Rigidbody2D>();
    c.relativeVelocity = {0, -speed};
    return c;
}

// Placed at x 40, ten units from the balls under test, so it meets them only through a collision
// built by Hit.
GameObject* Splitter(LevelScene& game) {
    GameObject* g = game.GetScene().CreateObject("Splitter");
    g->SetLayer(SpecialBall::SplittingLayer);
    g->GetTransform().SetPosition({40, 0, 0});
    g->AddComponent<BoxCollider2D>();
    return g;
}

TEST(SpecialBallsTest, WhatBurstsABallHoldingBalls) {
    // Splitting layer: always. A ball's hit: only faster than BreakForce and near the cutter.
    struct Case {
        const char* what;
        bool splitter;
        bool cutter;
        float cutterDistance;
        float speed;
        bool byBall;
        bool bursts;
    };
    // Together the rows bracket both limits. With the cutter 1.0 away, speed 9 bursts the ball and
    // 7 does not, so the force limit lies between them; at speed 9 a cutter 1.7 away is already
    // too far. The plank row repeats the bursting numbers and differs only in what did the
    // hitting.
    const Case cases[] = {
        {"the splitting layer, slowly", true, false, 0, 0.1f, false, true},
        {"a hard hit without a cutter", false, false, 0, 50, true, false},
        {"a hard hit near the cutter", false, true, 1.0f, 9, true, true},
        {"a soft hit near the cutter", false, true, 1.0f, 7, true, false},
        {"a hard hit far from the cutter", false, true, 1.7f, 9, true, false},
        {"a hard hit by something that is no ball", false, true, 1.0f, 9, false, false},
    };
    for (const Case& c : cases) {
        // A new game for every row, so a burst or a leftover cutter cannot influence the next one.
        LevelScene game(Sand());
        ASSERT_TRUE(game.Ready()) << game.error;
        GameObject* big = Spawn(game, BallJson("Big", 30, 0, Type::Big, State::Active, R"(, {"type": "BigBall"})", Pack(5), 1.0f));
        auto* component = big->GetComponent<BigBall>();
        ASSERT_EQ(component->Content().size(), 6u) << "itself and its pack";
        if (c.cutter) {
            GameObject* cutter = game.GetScene().CreateObject("Cutter");
            cutter->GetTransform().SetPosition({30 + c.cutterDistance, 0, 0});
            component->TargetCutter = cutter;
        }
        GameObject* other = c.splitter ? Splitter(game)
                            : c.byBall ? Spawn(game, BallJson("Hitter", 31, 0, Type::Small, State::Active))
                                       : game.GetScene().CreateObject("Plank");
        if (!c.splitter && !c.byBall) other->AddComponent<BoxCollider2D>();
        // The handles are copied out before the hit, without the big ball's own entry, because
        // that one dies in a burst while the pack must live on.
        std::vector<Handle<Ball>> pack;
        for (const auto& h : component->Content())
            if (h.Get() != big->GetComponent<Ball>()) pack.push_back(h);
        Handle<GameObject> alive(big);
        component->OnCollisionEnter2D(Hit(*big, *other, c.speed));
        // The outcome is read after a full frame, by which time a burst ball has to be gone and
        // its pack active.
        game.Frame();
        EXPECT_EQ(!alive, c.bursts) << c.what;
        if (c.bursts)
            for (const auto& h : pack) {
                // Stops the test on a lost ball, since the lines below go through the handle.
                ASSERT_TRUE(h) << c.what;
                EXPECT_TRUE(h->GetGameObject().ActiveInHierarchy()) << c.what;
                EXPECT_NE(h->State(), State::Inactive) << c.what << ": every released ball is activated";
                EXPECT_TRUE(game.Balls().FindActive(h->GetGameObject())) << c.what;
            }
    }
}

// Nineteen packed balls and one visitor make twenty, which leave in groups of 9, 9 and 2.
TEST(SpecialBallsTest, ABonusBallSwallowsAndLetsTwentyOutNineAPhysicsStepSmaller) {
    LevelScene game(Sand());
    ASSERT_TRUE(game.Ready()) << game.error;
    GameObject* bonus = Spawn(game, BallJson("Bonus", 30, 0, Type::Bonus, State::Active, R"(, {"type": "BonusBall"})", Pack(19), 1.0f));
    auto* component = bonus->GetComponent<BonusBall>();
    game.Frame();
    // One more ball rolls into its trigger area and is taken in.
    GameObject* visitor = Spawn(game, BallJson("Visitor", 30.5f, 0, Type::Small, State::Active));
    // The visitor is swallowed within this call: it is switched off and becomes a child of the
    // bonus ball with no frame in between.
    component->OnTriggerEnter2D(*visitor->GetComponent<Collider2D>());
    EXPECT_FALSE(visitor->ActiveSelf());
    EXPECT_EQ(visitor->GetTransform().Parent(), &bonus->GetTransform());
    ASSERT_EQ(component->Content().size(), 21u);

    // Here each content entry pairs a handle with a scale, and that scale is the base for the size
    // checks at the end. Copying the pairs keeps them readable after the bonus ball is gone.
    std::vector<std::pair<Handle<Ball>, float>> held;
    for (const auto& [id, entry] : component->Content())
        if (entry.first.Get() != bonus->GetComponent<Ball>()) held.push_back(entry);
    auto out = [&] {
        int n = 0;
        // The pack's group is inactive, so a ball counts as out only once it is active along its
        // whole parent chain.
        for (const auto& [h, scale] : held) n += h && h->GetGameObject().ActiveInHierarchy() ? 1 : 0;
        return n;
    };
    Handle<GameObject> alive(bonus);
    component->Burst();
    EXPECT_EQ(out(), 9) << "nine at once";
    // The first entry is the count straight after the burst, so seen[1] is the count one step
    // later.
    std::vector<int> seen{out()};
    for (int step = 0; step < 6 && alive; ++step) {
        // Each frame lasts one fixed physics step, so the groups can be counted step by step. The
        // loop ends early when the bonus ball disappears.
        game.Frame(game.GetScene().GetTime().FixedDeltaTime());
        seen.push_back(out());
    }
    EXPECT_EQ(seen[1], 18);
    EXPECT_EQ(seen.back(), 20);
    EXPECT_FALSE(alive);
    for (const auto& [h, scale] : held) {
        ASSERT_TRUE(h);
        // A released ball has 0.45 to 0.75 of its recorded scale; one recorded at 0.3 must end
        // between 0.135 and 0.225.
        float now = h->GetTransform().LocalScale().x;
        EXPECT_GE(now, 0.45f * scale - 1e-5f);
        EXPECT_LE(now, 0.75f * scale + 1e-5f);
    }
}

TEST(SpecialBallsTest, ASnowballGrowsWithWhatItPullsInAndLetsItOutAtItsOwnSize) {
    LevelScene game(Sand());
    ASSERT_TRUE(game.Ready()) << game.error;
    GameObject* snow = Spawn(game, BallJson("Snow", 30, 0, Type::Snowball, State::Active, R"(, {"type": "SnowBall"})", Pack(19), 1.0f));
    auto* component = snow->GetComponent<SnowBall>();
    // The scale of 0.35 differs from the pack's 0.3, so the final check can tell the visitor's own
    // size from a common one.
    GameObject* visitor = Spawn(game, BallJson("Visitor", 30.5f, 0, Type::Small, State::Active, "", "", 0.35f));
    game.Frame();
    component->OnTriggerEnter2D(*visitor->GetComponent<Collider2D>());
    ASSERT_EQ(component->Content().size(), 21u) << "taken in at once, pulled in over 0.2 s";
    // 173/44 is about 3.932, so the target is about 1.068. That is just above the starting scale
    // of 1, which is why the later growth check asks only for more than 1.
    EXPECT_NEAR(component->TargetScale(), 5.0f - 173.0f / 44.0f, 1e-5f);
    EXPECT_TRUE(visitor->GetComponent<Collider2D>()->IsTrigger()) << "a ball being pulled in does not push";
    // Longer than the 0.2 s pull, so the visitor is now stowed away. Its collider must be solid
    // again by then, or it would pass through other balls once released.
    game.Run(0.3f);
    EXPECT_FALSE(visitor->ActiveSelf());
    EXPECT_FALSE(visitor->GetComponent<Collider2D>()->IsTrigger());
    EXPECT_GT(snow->GetTransform().LocalScale().x, 1.0f) << "it grows towards its target";

    Handle<GameObject> visitorHandle(visitor), alive(snow);
    component->Burst();
    game.Run(0.2f);
    EXPECT_FALSE(alive);
    ASSERT_TRUE(visitorHandle);
    EXPECT_TRUE(visitor->ActiveInHierarchy());
    EXPECT_NEAR(visitor->GetTransform().LocalScale().x, 0.35f, 1e-5f);
}

TEST(SpecialBallsTest, LiquidSpreadsToTheBallsItActivatesAndStretchesWithSpeed) {
    LevelScene game(Sand());
    ASSERT_TRUE(game.Ready()) << game.error;
    GameObject* drop = Spawn(game, BallJson("Drop", 30, 0, Type::Small, State::Active, R"(, {"type": "LiquidBall"})", "", 0.3f));
    // Three units from the drop, so the two never touch and the liquid can reach it only through
    // the event raised below.
    GameObject* dry = Spawn(game, BallJson("Dry", 33, 0, Type::Small, State::Inactive));
    game.Frame();
    auto* liquid = drop->GetComponent<LiquidBall>();
    EXPECT_TRUE(liquid->affectScale);
    EXPECT_EQ(drop->GetComponent<Collider2D>()->Material(), game.GetScene().GetService<BallsMaterialManager>().LiquidMaterial);
    // Raises the event by hand as if the drop had just activated the dry ball; the dry one gains a
    // LiquidBall during the call.
    drop->GetComponent<Ball>()->OnActivateOtherBall.Invoke(*dry->GetComponent<Ball>());
    EXPECT_NE(dry->GetComponent<LiquidBall>(), nullptr);

    struct Case {
        float speed;
        float stretch;  // of the local y scale against the radius
    };
    // Slow drops are squat and fast ones long: 0.3 becomes 0.27 at speed 0.5, 0.345 at 3.5 and
    // 0.39 at 6. Speed 20 gives 0.39 again, so the stretch is capped.
    for (Case c : {Case{0.5f, 0.9f}, Case{3.5f, 1.15f}, Case{6.0f, 1.3f}, Case{20.0f, 1.3f}}) {
        drop->GetComponent<Rigidbody2D>()->SetVelocity({c.speed, 0});
        // Called directly after setting the velocity, so no physics step can change the speed in
        // between.
        liquid->Update();
        EXPECT_NEAR(drop->GetTransform().LocalScale().y, 0.3f * c.stretch, 1e-4f) << "speed " << c.speed;
    }
}

}  // namespace
}  // namespace df
