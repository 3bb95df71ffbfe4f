/*
 * Steps small scenes and checks which contact hooks reach which components, in what order and how
 * often. Recorder components append text lines to a shared EventLog, which the tests then count
 * and search; other components destroy objects from inside a hook or override just some hooks. The
 * later tests cover layer filtering, destruction during delivery, and the mask that decides which
 * hooks a component receives. Objects and components have to be in place before Steps runs,
 * because events arise only while the scene advances or when a touching collider is switched off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsTestUtil.h"
#include "platform/physics/Collision2D.h"

namespace df {
namespace {

using test::MakeBall;
using test::MakeGround;
using test::Steps;

struct EventLog {
    std::vector<std::string> lines;
    // Matches whole lines, so the own object, the hook and the other object must all agree.
    int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
};

// Writes "<own object>.<hook>:<other object>@<step>" for every physics hook.
class PhysicsRecorder : public Component {
public:
    EventLog* log = nullptr;
    // Fixed step number of each stay, kept apart from the log so that gaps between steps can be
    // found.
    std::vector<int> stays;
    void OnTriggerEnter2D(Collider2D& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay2D(Collider2D& other) override {
        stays.push_back(static_cast<int>(GetTime().FixedStepCount()));
        Note("TriggerStay", other);
    }
    void OnTriggerExit2D(Collider2D& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        // Kept as a copy so that the test can read the impact after the steps have run.
        lastEnter = c;
        Note("CollisionEnter", *c.collider);
    }
    void OnCollisionStay2D(const Collision2D& c) override { Note("CollisionStay", *c.collider); }
    void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit", *c.collider); }
    Collision2D lastEnter;

private:
    void Note(const char* hook, Collider2D& other) {
        // Without a log the recorder writes no lines, but stays and lastEnter are still filled.
        if (!log) return;
        log->lines.push_back(GetGameObject().Name() + "." + hook + ":" + other.GetGameObject().Name());
    }
};

TEST(PhysicsEventsTest, TriggerEnterAndExitOncePerPassStayEveryStepBetween) {
    Scene scene;
    EventLog log;
    GameObject* zone = scene.CreateObject("Zone");
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->SetSize({4, 1});
    box->SetIsTrigger(true);
    auto* zoneRec = zone->AddComponent<PhysicsRecorder>();
    zoneRec->log = &log;
    // The ball, radius 0.15, falls from y=2 through a zone spanning y=-0.5 to 0.5. It touches
    // after 1.35 m, near step 26, and is clear after 2.65 m, near step 37, so 80 steps cover the
    // whole pass with about ten stays.
    GameObject* ball = MakeBall(scene, {0, 2});
    auto* ballRec = ball->AddComponent<PhysicsRecorder>();
    ballRec->log = &log;
    Steps(scene, 80);

    EXPECT_EQ(log.Count("Zone.TriggerEnter:Ball"), 1);
    EXPECT_EQ(log.Count("Ball.TriggerEnter:Zone"), 1);
    EXPECT_EQ(log.Count("Zone.TriggerExit:Ball"), 1);
    EXPECT_EQ(log.Count("Ball.TriggerExit:Zone"), 1);
    // Guards the loop below, which would pass without comparing anything if there were fewer than
    // two stays.
    ASSERT_GE(ballRec->stays.size(), 3u);
    for (size_t i = 1; i < ballRec->stays.size(); ++i) EXPECT_EQ(ballRec->stays[i], ballRec->stays[i - 1] + 1);
    // Both sides must hear of the contact in the very same steps, not merely equally often.
    EXPECT_EQ(zoneRec->stays, ballRec->stays);
    // Enter, then stays, then exit, in that order.
    auto first = [&](const std::string& s) { return std::find(log.lines.begin(), log.lines.end(), s) - log.lines.begin(); };
    // The helper gives the index of the first matching line. A missing line yields the log's size,
    // so the counts checked above are what prove that enter and exit are there.
    EXPECT_LT(first("Ball.TriggerEnter:Zone"), first("Ball.TriggerStay:Zone"));
    EXPECT_LT(first("Ball.TriggerStay:Zone"), first("Ball.TriggerExit:Zone"));
}

TEST(PhysicsEventsTest, CollisionReportsBothSidesAndImpact) {
    Scene scene;
    EventLog log;
    GameObject* ground = MakeGround(scene, {{-3, -1}, {3, -1}, {3, 0}, {-3, 0}});
    ground->AddComponent<PhysicsRecorder>()->log = &log;
    GameObject* ball = MakeBall(scene, {0, 1.5f});
    auto* rec = ball->AddComponent<PhysicsRecorder>();
    rec->log = &log;
    Steps(scene, 60);
    EXPECT_EQ(log.Count("Ball.CollisionEnter:Ground"), 1);
    EXPECT_EQ(log.Count("Ground.CollisionEnter:Ball"), 1);
    // Touchdown comes near step 27 of 60, which leaves about thirty steps for stays.
    EXPECT_GT(log.Count("Ball.CollisionStay:Ground"), 10);
    // Impact speed from a 1.35 m fall, taken before the solver stopped the ball.
    EXPECT_NEAR(rec->lastEnter.RelativeSpeed(), std::sqrt(2.0f * 9.81f * 1.35f), 0.4f);
    // Seen from the ball, the normal points away from the ground and towards the ball.
    EXPECT_NEAR(rec->lastEnter.Normal().y, 1.0f, 1e-3f);
    EXPECT_GE(rec->lastEnter.ContactCount(), 1);
    // The plain fields describe the other side, and the ground has no Rigidbody2D, hence null. The
    // field with the "other" prefix holds the receiver's own collider.
    EXPECT_EQ(rec->lastEnter.rigidbody, nullptr);
    EXPECT_EQ(rec->lastEnter.otherCollider, ball->GetComponent<Collider2D>());

    // Disabling a touching collider delivers the exit at once, to both sides, once.
    ground->GetComponent<PolygonCollider2D>()->SetEnabled(false);
    EXPECT_EQ(log.Count("Ball.CollisionExit:Ground"), 1);
    EXPECT_EQ(log.Count("Ground.CollisionExit:Ball"), 1);
    Steps(scene, 5);
    // Later steps must not report the same separation a second time.
    EXPECT_EQ(log.Count("Ball.CollisionExit:Ground"), 1);
}

TEST(PhysicsEventsTest, LayerMatrixDecidesWhoTouches) {
    Scene scene;
    PhysicsWorld& world = scene.GetSystem<PhysicsWorld>();
    world.IgnoreLayerCollision(10, 8);
    MakeGround(scene, {{-3, -1}, {3, -1}, {3, 0}, {-3, 0}}, "Ground", 10);
    GameObject* ghost = MakeBall(scene, {0, 0.5f});
    // Set before the first step, so the ball never starts a contact on its former layer.
    ghost->SetLayer(8);
    GameObject* solid = MakeBall(scene, {1, 0.5f});
    Steps(scene, 40);
    // Unhindered, 40 steps of 0.02 s drop it about 3.1 m, well past the ground's underside at -1.
    // The solid ball rests one radius above the surface.
    EXPECT_LT(ghost->GetTransform().Position().y, -1.0f);
    EXPECT_NEAR(solid->GetTransform().Position().y, 0.15f, 0.02f);
}

// Destroys, from its collision hook, the other object or its own, as game code does.
class Destroyer : public Component {
public:
    bool destroyOther = true;
    bool immediate = true;
    void OnCollisionEnter2D(const Collision2D& c) override {
        GameObject* target = destroyOther ? &c.GetGameObject() : &GetGameObject();
        if (immediate) GameObject::DestroyImmediate(target);
        else GameObject::Destroy(target);
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        if (immediate) GameObject::DestroyImmediate(&other.GetGameObject());
        else GameObject::Destroy(&other.GetGameObject());
    }
};

TEST(PhysicsEventsTest, HandlersMayDestroyEitherObjectDuringDelivery) {
    // Runs once with objects destroyed through DestroyImmediate inside the hook and once through
    // Destroy; both must end with the same objects.
    for (bool immediate : {true, false}) {
        Scene scene;
        GameObject* ground = MakeGround(scene, {{-5, -1}, {5, -1}, {5, 0}, {-5, 0}});
        ground->AddComponent<Destroyer>()->immediate = immediate;  // eats balls
        EventLog log;
        std::vector<GameObject*> balls;
        for (int i = 0; i < 12; ++i) {
            GameObject* b = MakeBall(scene, {-3.0f + 0.5f * static_cast<float>(i), 0.6f});
            auto* d = b->AddComponent<Destroyer>();  // and every other ball eats itself first
            d->destroyOther = false;
            d->immediate = immediate;
            // Six balls keep their own Destroyer switched on. For those, the ground's handler and
            // the ball's own may both ask for the same ball to go during one contact.
            d->SetEnabled(i % 2 == 0);
            b->AddComponent<PhysicsRecorder>()->log = &log;
        }
        // A trigger that deletes what enters it, with balls piled on each other inside.
        GameObject* pit = scene.CreateObject("Pit");
        pit->GetTransform().SetPosition({0, 5, 0});
        auto* pitBox = pit->AddComponent<BoxCollider2D>();
        pitBox->SetSize({3, 3});
        pitBox->SetIsTrigger(true);
        pit->AddComponent<Destroyer>()->immediate = immediate;
        // Neighbours are about 0.22 apart, less than the 0.3 diameter, so the balls overlap one
        // another as well as the pit from the start, and contacts among them are pending while the
        // pit destroys them.
        for (int i = 0; i < 6; ++i) MakeBall(scene, {-0.5f + 0.2f * static_cast<float>(i), 5.0f + 0.1f * static_cast<float>(i)});
        Steps(scene, 60);
        EXPECT_EQ(scene.ObjectCount(), 2u) << "immediate " << immediate;  // ground and pit remain
        // A ball destroyed while touching gets no exit hook, unlike one whose contact ends because
        // a collider was disabled.
        for (const std::string& line : log.lines) EXPECT_EQ(line.find("Exit"), std::string::npos) << line;
    }
}

// Counts the hooks it overrides; the world decides from the type which ones it gets.
class EnterOnly : public Component {
public:
    int enters = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++enters; }
};
// Inherits the enter hook and adds stay, to show that an override from a base class counts too.
class EnterAndStay : public EnterOnly {
public:
    int stays = 0;
    void OnTriggerStay2D(Collider2D&) override { ++stays; }
};
// The override is private, so code outside the class cannot name it, yet a virtual call through
// Component still reaches it.
class HiddenStay : public Component {
public:
    int stays = 0;

private:
    void OnTriggerStay2D(Collider2D&) override { ++stays; }
};
// Overrides every hook but asks for none until it is told to listen.
class Switchable : public Component {
public:
    int calls = 0;
    // Replaces the mask derived from the type: every hook when on, none when off.
    void Listen(bool on) { ListenForContactHooks(on ? ContactHook::All : 0); }
    void OnTriggerEnter2D(Collider2D&) override { ++calls; }
    void OnTriggerStay2D(Collider2D&) override { ++calls; }
    void OnTriggerExit2D(Collider2D&) override { ++calls; }
};

TEST(PhysicsEventsTest, HooksGoToComponentsThatOverrideOrAskForThem) {
    EXPECT_EQ(Component::ContactHooksOf<Component>(), 0);
    EXPECT_EQ(Component::ContactHooksOf<EnterOnly>(), ContactHook::TriggerEnter);
    EXPECT_EQ(Component::ContactHooksOf<EnterAndStay>(), ContactHook::TriggerEnter | ContactHook::TriggerStay);
    // A hook the check cannot see is taken as overridden.
    EXPECT_EQ(Component::ContactHooksOf<HiddenStay>() & ContactHook::TriggerStay, ContactHook::TriggerStay);
    EXPECT_EQ(Component::ContactHooksOf<PhysicsRecorder>(), ContactHook::All);

    Scene scene;
    GameObject* zone = scene.CreateObject("Zone");
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->SetSize({4, 1});
    box->SetIsTrigger(true);
    auto* enterOnly = zone->AddComponent<EnterOnly>();
    auto* derived = zone->AddComponent<EnterAndStay>();
    auto* hidden = zone->AddComponent<HiddenStay>();
    auto* switchable = zone->AddComponent<Switchable>();
    switchable->Listen(false);
    // The object's mask is the union over its components. Switchable adds nothing here although it
    // overrides three hooks.
    EXPECT_EQ(zone->ContactHooks(), ContactHook::TriggerEnter | ContactHook::TriggerStay);
    GameObject* ball = MakeBall(scene, {0, 0});  // floats inside the zone
    // Without gravity the ball stays in the zone, so the pair keeps touching for the rest of the
    // test.
    ball->GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    Steps(scene, 10);
    EXPECT_EQ(enterOnly->enters, 1);
    EXPECT_EQ(derived->enters, 1);
    EXPECT_GT(derived->stays, 3);
    EXPECT_EQ(hidden->stays, derived->stays);
    EXPECT_EQ(switchable->calls, 0);

    // Asking later, or a listener added to the other side while the pair touches, gets the
    // stays from then on.
    switchable->Listen(true);
    auto* late = ball->AddComponent<EnterAndStay>();
    int before = derived->stays;
    Steps(scene, 2);
    EXPECT_EQ(derived->stays, before + 2);
    EXPECT_EQ(late->stays, 2);
    // The pair was already touching when this component arrived, so its enter is not replayed.
    EXPECT_EQ(late->enters, 0);
    EXPECT_EQ(switchable->calls, 2);

    // Removing the only listener of a kind stops its events; the others keep theirs.
    GameObject::DestroyImmediate(derived);
    GameObject::DestroyImmediate(hidden);
    // Switchable still asks for everything, so the union stays at All.
    EXPECT_EQ(zone->ContactHooks(), ContactHook::TriggerEnter | ContactHook::All);
    switchable->Listen(false);
    EXPECT_EQ(zone->ContactHooks(), ContactHook::TriggerEnter);
    Steps(scene, 2);
    // The ball's own listener keeps its stays, 2 + 2, even though nobody on the zone's side wants
    // them any more.
    EXPECT_EQ(late->stays, 4);
    EXPECT_EQ(switchable->calls, 2);
}

}  // namespace
}  // namespace df
