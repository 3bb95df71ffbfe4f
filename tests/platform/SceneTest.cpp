/*
 * Checks the scene's frame loop, object lifetime, routines, transforms and services. Recording
 * components append "<object>.<hook>" to the vector g_calls points at, and SceneTest points it at
 * its own; tests run some frames, then compare the whole sequence taken with Take(). A frame runs
 * Start for newcomers, then FixedUpdate when a physics step is due, Update and LateUpdate, and
 * removes objects whose destruction was requested. Tests outside the fixture leave g_calls null,
 * so their recorders stay silent.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"

namespace df {
namespace {

// Null outside SceneTest. The recorders check it before writing, so they can also be used in tests
// that record nothing.
std::vector<std::string>* g_calls = nullptr;

// Records every hook it receives as "<object>.<hook>".
class Recorder : public Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        if (g_calls) g_calls->push_back(GetGameObject().Name() + "." + hook);
    }
};

// Does what Recorder::Note does, for types that must not derive from Recorder because they would
// inherit its other hooks.
void NoteCall(const Component& c, const char* hook) {
    if (g_calls) g_calls->push_back(c.GetGameObject().Name() + "." + hook);
}
// Types that override only some of the per-frame hooks, or inherit all of them.
class FixedOnly : public Component {
public:
    void FixedUpdate() override { NoteCall(*this, "FixedUpdate"); }
};
class LateOnly : public Component {
public:
    void LateUpdate() override { NoteCall(*this, "LateUpdate"); }
};
// Inherits every hook from Component, so it should never appear in a recorded sequence.
class Quiet : public Component {};
// Overrides nothing itself but inherits Recorder's overrides. It must be called like a Recorder,
// so looking only at hooks a type declares itself would not be enough.
class InheritsEvery : public Recorder {};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
    // Hands over the calls so far and leaves the vector empty, so each check sees just what
    // happened since the last one. g_calls stays valid because the vector object itself remains.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(SceneTest, LifecycleOrderForASmallTree) {
    Scene scene;
    scene.GetTime().SetFixedDeltaTime(0.02f);
    GameObject* root = scene.CreateObject("root");
    GameObject* child = scene.CreateObject("child", &root->GetTransform());
    root->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent, before any frame.
    EXPECT_EQ(Take(), (Calls{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));

    // One full physics step. Both objects get Start before either gets FixedUpdate, and each hook
    // visits all objects before the next hook begins.
    scene.Frame(0.02f);
    EXPECT_EQ(Take(), (Calls{"root.Start", "child.Start", "root.FixedUpdate", "child.FixedUpdate", "root.Update",
                             "child.Update", "root.LateUpdate", "child.LateUpdate"}));

    // Half a physics step: no FixedUpdate this frame.
    scene.Frame(0.01f);
    EXPECT_EQ(Take(), (Calls{"root.Update", "child.Update", "root.LateUpdate", "child.LateUpdate"}));

    GameObject::Destroy(root);
    EXPECT_EQ(Take(), Calls{});  // deferred to the end of the frame
    // 0.01 s was left over, so this makes 0.015 s and no physics step is due. Update is missing
    // for another reason: objects waiting for destruction get no more frame hooks.
    scene.Frame(0.005f);
    // Children go before their parent, so a parent's OnDisable and OnDestroy run after its
    // children's.
    EXPECT_EQ(Take(), (Calls{"child.OnDisable", "child.OnDestroy", "root.OnDisable", "root.OnDestroy"}));
}

TEST_F(SceneTest, FrameHooksReachEveryTypeThatOverridesThemInCreationOrder) {
    Scene scene;
    scene.GetTime().SetFixedDeltaTime(0.02f);
    GameObject* fixed = scene.CreateObject("fixed");
    fixed->AddComponent<FixedOnly>();
    GameObject* quiet = scene.CreateObject("quiet");
    quiet->AddComponent<Quiet>();
    scene.CreateObject("every")->AddComponent<InheritsEvery>();
    scene.CreateObject("late")->AddComponent<LateOnly>();
    // Drops the Awake and OnEnable calls, so the next check starts with the frame itself.
    Take();
    scene.Frame(0.02f);
    EXPECT_EQ(Take(), (Calls{"every.Start", "fixed.FixedUpdate", "every.FixedUpdate", "every.Update", "every.LateUpdate",
                             "late.LateUpdate"}));

    // A component added later comes after the earlier ones in every hook.
    quiet->AddComponent<Recorder>();
    Take();
    // The quiet object is older than "every" and "late", yet its recorder comes last: order
    // follows when the component was added, not when its object was created.
    scene.Frame(0.02f);
    EXPECT_EQ(Take(), (Calls{"quiet.Start", "fixed.FixedUpdate", "every.FixedUpdate", "quiet.FixedUpdate", "every.Update",
                             "quiet.Update", "every.LateUpdate", "late.LateUpdate", "quiet.LateUpdate"}));

    // Destroyed ones leave every list (the sanitizer would catch a stale entry).
    GameObject::Destroy(fixed);
    GameObject::Destroy(quiet);
    scene.Frame(0.02f);
    // Discards the frame in which the two objects were removed; the two frames after it must not
    // mention them.
    Take();
    for (int i = 0; i < 2; ++i) scene.Frame(0.02f);
    EXPECT_EQ(Take(), (Calls{"every.FixedUpdate", "every.Update", "every.LateUpdate", "late.LateUpdate", "every.FixedUpdate",
                             "every.Update", "every.LateUpdate", "late.LateUpdate"}));
}

TEST_F(SceneTest, InactiveParentSilencesChildrenUntilActivated) {
    Scene scene;
    GameObject* parent = scene.CreateObject("parent");
    // Switched off before the child exists, so the child's recorder is added under an inactive
    // parent and its Awake is held back.
    parent->SetActive(false);
    GameObject* child = scene.CreateObject("child", &parent->GetTransform());
    child->AddComponent<Recorder>();
    EXPECT_FALSE(child->ActiveInHierarchy());
    scene.Frame(0.02f);
    EXPECT_EQ(Take(), Calls{});  // created, never woken nor started

    parent->SetActive(true);
    // The delayed Awake runs inside SetActive, while Start waits for the next frame.
    EXPECT_EQ(Take(), (Calls{"child.Awake", "child.OnEnable"}));
    scene.Frame(0.02f);
    EXPECT_EQ(Take(), (Calls{"child.Start", "child.FixedUpdate", "child.Update", "child.LateUpdate"}));

    parent->SetActive(false);
    EXPECT_EQ(Take(), Calls{"child.OnDisable"});
    scene.Frame(0.02f);
    EXPECT_EQ(Take(), Calls{});
}

TEST_F(SceneTest, DisabledComponentGetsNoFrameHooks) {
    Scene scene;
    GameObject* g = scene.CreateObject("g");
    auto* r = g->AddComponent<Recorder>();
    scene.Frame(0.02f);
    Take();
    r->SetEnabled(false);
    scene.Frame(0.02f);
    // SetEnabled calls OnDisable at once, and the frame after it adds nothing.
    EXPECT_EQ(Take(), Calls{"g.OnDisable"});
    r->SetEnabled(true);
    // Enabling again brings back OnEnable without a second Awake.
    EXPECT_EQ(Take(), Calls{"g.OnEnable"});
}

TEST_F(SceneTest, DestroyedObjectStopsAtOnceAndHandleReportsItGone) {
    Scene scene;
    GameObject* g = scene.CreateObject("g");
    g->AddComponent<Recorder>();
    Handle<GameObject> handle(g);
    scene.Frame(0.02f);
    Take();

    GameObject::Destroy(g);
    EXPECT_TRUE(handle);  // still there until the frame ends
    EXPECT_TRUE(g->DestroyRequested());
    scene.Frame(0.02f);
    EXPECT_EQ(Take(), (Calls{"g.OnDisable", "g.OnDestroy"}));  // no Update after the request
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(scene.Find("g"), nullptr);
}

TEST_F(SceneTest, ImmediateDestroyRunsHooksBeforeReturning) {
    Scene scene;
    GameObject* parent = scene.CreateObject("parent");
    GameObject* child = scene.CreateObject("child", &parent->GetTransform());
    auto* rec = child->AddComponent<Recorder>();
    // This handle points at the component, not the object, and must go empty when the object that
    // owns the component is destroyed.
    Handle<Recorder> handle(rec);
    Take();
    GameObject::DestroyImmediate(child);
    EXPECT_EQ(Take(), (Calls{"child.OnDisable", "child.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
    scene.Frame(0.02f);
    // Nothing is left queued: the later frame does not run the destroy hooks a second time.
    EXPECT_EQ(Take(), Calls{});
}

// Destroys itself and a neighbour from inside Update.
class SelfDestroyer : public Component {
public:
    Handle<GameObject> victim;
    void Update() override {
        // The victim goes first because the handle is a member of this component, and destroying
        // the own object ends the component's life.
        GameObject::DestroyImmediate(victim.Get());
        GameObject::DestroyImmediate(&GetGameObject());
    }
};

TEST_F(SceneTest, DestroyingDuringIterationIsSafe) {
    Scene scene;
    GameObject* a = scene.CreateObject("a");
    // Created after a, so its recorder's turn in Update comes after the killer's. It is destroyed
    // in the middle of that pass and must be skipped.
    GameObject* b = scene.CreateObject("b");
    auto* killer = a->AddComponent<SelfDestroyer>();
    killer->victim = b;
    b->AddComponent<Recorder>();
    scene.Frame(0.02f);
    scene.Frame(0.02f);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    auto got = Take();
    // b may have had Start before the killer ran, so the check looks for Update alone and not for
    // an empty record.
    EXPECT_EQ(std::count(got.begin(), got.end(), "b.Update"), 0);
}

TEST_F(SceneTest, DelayedCallDiesWithItsOwner) {
    Scene scene;
    GameObject* g = scene.CreateObject("g");
    auto* owner = g->AddComponent<Recorder>();
    GameObject* other = scene.CreateObject("other");
    auto* survivor = other->AddComponent<Recorder>();
    int ownerFired = 0, survivorFired = 0;
    // Both calls are due at 0.5 s. The owner dies after 0.2 s, and the frames that follow add
    // about 1 s, enough for the survivor's call to fire and for a repeat to be noticed.
    owner->Invoke(0.5, [&] { ++ownerFired; });
    survivor->Invoke(0.5, [&] { ++survivorFired; });
    scene.Frame(0.2f);
    GameObject::Destroy(g);
    for (int i = 0; i < 10; ++i) scene.Frame(0.1f);
    EXPECT_EQ(ownerFired, 0);
    EXPECT_EQ(survivorFired, 1);
}

TEST_F(SceneTest, DelayedCallWaitsForGameTime) {
    Scene scene;
    auto* c = scene.CreateObject("g")->AddComponent<Recorder>();
    int fired = 0;
    c->Invoke(1.0, [&] { ++fired; });
    // Nine frames make about 0.9 s, still short of the 1.0 s delay.
    for (int i = 0; i < 9; ++i) scene.Frame(0.1f);
    EXPECT_EQ(fired, 0);
    // Ten steps of 0.1f need not add up to exactly 1.0, so the call may come in either of these
    // two frames. The count of 1 also shows that it does not repeat.
    scene.Frame(0.1f);
    scene.Frame(0.1f);
    EXPECT_EQ(fired, 1);
}

// Logs a word after each kind of wait, so the log tells how far it has come. Both parameters are
// references kept across the waits, so the log and the scene's time must outlive the routine.
Routine Steps(std::vector<std::string>& log, const Time& time) {
    log.push_back("begin");
    co_await Wait::Frame();
    log.push_back("frame " + std::to_string(time.FrameCount()));
    co_await Wait::FixedStep();
    log.push_back("fixed");
    co_await Wait::Seconds(0.5);
    log.push_back("seconds");
}

Routine Outer(std::vector<std::string>& log, const Time& time) {
    log.push_back("outer");
    // Waits for the inner routine to finish; "outer done" cannot be logged while Steps is still
    // suspended.
    co_await Steps(log, time);
    log.push_back("outer done");
}

TEST_F(SceneTest, RoutinesWaitForFramesStepsAndSecondsAndNest) {
    Scene scene;
    auto* c = scene.CreateObject("g")->AddComponent<Recorder>();
    std::vector<std::string> log;
    RoutineId id = c->StartRoutine(Outer(log, scene.GetTime()));
    EXPECT_EQ(log, (Calls{"outer", "begin"}));  // runs at once to the first wait
    EXPECT_TRUE(c->IsRoutineRunning(id));
    // Resumes the routine after its frame wait; it then stops at the wait for a physics step.
    scene.Frame(0.01f);
    EXPECT_EQ(log.back(), "frame 1");
    // The frames add up to 0.015 s here and 0.025 s after the next one. The scene keeps its
    // default physics step, so these checks rely on that step falling between the two totals.
    scene.Frame(0.005f);  // no physics step yet
    EXPECT_EQ(log.back(), "frame 1");
    scene.Frame(0.01f);
    EXPECT_EQ(log.back(), "fixed");
    // About 0.6 s in all, enough for the wait of 0.5 s. The outer routine then continues by
    // itself.
    for (int i = 0; i < 6; ++i) scene.Frame(0.1f);
    EXPECT_EQ(log, (Calls{"outer", "begin", "frame 1", "fixed", "seconds", "outer done"}));
    EXPECT_FALSE(c->IsRoutineRunning(id));
}

TEST_F(SceneTest, RoutineStopsWhenStoppedOrObjectDeactivated) {
    Scene scene;
    GameObject* g = scene.CreateObject("g");
    auto* c = g->AddComponent<Recorder>();
    std::vector<std::string> log;
    RoutineId a = c->StartRoutine(Steps(log, scene.GetTime()));
    // "begin" is already logged, since StartRoutine runs to the first wait. Stopping prevents the
    // "frame" entry that the next frame would add.
    c->StopRoutine(a);
    scene.Frame(0.1f);
    EXPECT_EQ(log, Calls{"begin"});
    log.clear();
    c->StartRoutine(Steps(log, scene.GetTime()));
    // Deactivation ends the routine for good: switching the object back on does not resume it, so
    // the log still ends at "begin".
    g->SetActive(false);
    g->SetActive(true);
    scene.Frame(0.1f);
    EXPECT_EQ(log, Calls{"begin"});
}

TEST(TransformTest, ReparentingKeepsWorldPlacement) {
    Scene scene;
    GameObject* a = scene.CreateObject("a");
    a->GetTransform().SetLocalPosition({10, 0, 0});
    a->GetTransform().SetLocalScale({2, 2, 1});
    a->GetTransform().SetLocalEulerAngles({0, 0, 90});
    GameObject* b = scene.CreateObject("b");
    b->GetTransform().SetPosition({10, 4, 0});
    // By default the world placement is kept and the local values are recomputed. Under a parent
    // scaled by 2, the local scale becomes 0.5 so that the world scale stays 1.
    b->GetTransform().SetParent(&a->GetTransform());
    Vec3 world = b->GetTransform().Position();
    EXPECT_NEAR(world.x, 10, 1e-4);
    EXPECT_NEAR(world.y, 4, 1e-4);
    Vec3 local = b->GetTransform().LocalPosition();
    EXPECT_NEAR(local.x, 2, 1e-4);  // 4 units up is 2 local units along the rotated x axis
    EXPECT_NEAR(local.y, 0, 1e-4);
    EXPECT_NEAR(b->GetTransform().LossyScale().x, 1, 1e-4);

    // Moving the parent from x = 10 to 0 carries the child along, from world (10, 4) to (0, 4).
    a->GetTransform().SetLocalPosition({0, 0, 0});
    EXPECT_NEAR(b->GetTransform().Position().x, 0, 1e-4);

    // With false the local values are kept instead, so the local position (2, 0) becomes the world
    // position and the child jumps.
    b->GetTransform().SetParent(nullptr, false);
    EXPECT_NEAR(b->GetTransform().Position().x, 2, 1e-4);
}

// World rotation, matrix and inverse are kept until something above changes them; after any
// change a transform must read exactly as a fresh copy of its chain that was never read.
TEST(TransformTest, WorldReadingsFollowEveryChangeAboveThem) {
    struct Tree {
        Transform &top, &mid, &leaf, &other;
    };
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below can capture nothing and reach the
        // transforms through Tree.
        void (*change)(Tree& t);
    };
    const Case cases[] = {
        {"top rotated", [](Tree& t) { t.top.SetLocalEulerAngles({0, 0, 35}); }},
        {"top moved", [](Tree& t) { t.top.SetLocalPosition({-3, 7, 1}); }},
        {"top scaled", [](Tree& t) { t.top.SetLocalScale({2, 0.5f, 1}); }},
        {"middle set in world", [](Tree& t) { t.mid.SetPositionAndRotation({4, 4, 0}, Quat::Euler(0, 0, -60)); }},
        {"middle moved to another parent", [](Tree& t) { t.mid.SetParent(&t.other); }},
        {"middle taken out of the tree", [](Tree& t) { t.mid.SetParent(nullptr, false); }},
        {"leaf rotated in world", [](Tree& t) { t.leaf.SetRotation(Quat::Euler(0, 0, 200)); }},
        {"leaf moved in world", [](Tree& t) { t.leaf.SetPosition({1, -2, 0}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        Transform& top = scene.CreateObject("top")->GetTransform();
        Transform& mid = scene.CreateObject("mid", &top)->GetTransform();
        Transform& leaf = scene.CreateObject("leaf", &mid)->GetTransform();
        Transform& other = scene.CreateObject("other")->GetTransform();
        top.SetLocalPosition({2, 1, 0});
        top.SetLocalEulerAngles({0, 0, 90});
        mid.SetLocalPosition({0, 3, 0});
        mid.SetLocalEulerAngles({0, 0, 20});
        leaf.SetLocalPosition({1, 0, 0});
        leaf.SetLocalEulerAngles({0, 0, 10});
        other.SetLocalPosition({-5, 0, 0});
        other.SetLocalEulerAngles({0, 0, -45});
        const Vec3 probe{0.5f, -1.5f, 0.25f};
        // These reads fill the kept world values before the change. Without them everything would
        // be computed for the first time afterwards, and a stale value could not show.
        for (Transform* t : {&top, &mid, &leaf}) {
            (void)t->Rotation();
            (void)t->Position();
            (void)t->InverseTransformPoint(probe);
        }
        Tree tree{top, mid, leaf, other};
        c.change(tree);

        // The same chain built afresh from the local values the change left.
        std::vector<Transform*> chain;
        // Climbs from the leaf and inserts at the front, so the topmost ancestor comes first. The
        // chain follows the new parents: once the middle is taken out of the tree, it holds just
        // mid and leaf.
        for (Transform* t = &leaf; t; t = t->Parent()) chain.insert(chain.begin(), t);
        Transform* parent = nullptr;
        Transform* copy = nullptr;
        for (Transform* t : chain) {
            // Each copy hangs under the previous one and gets its local values before any world
            // reading, so it has nothing old to fall back on.
            copy = &scene.CreateObject("copy", parent)->GetTransform();
            copy->SetLocalPosition(t->LocalPosition());
            copy->SetLocalRotation(t->LocalRotation());
            copy->SetLocalScale(t->LocalScale());
            parent = copy;
        }
        // Climbs both chains in step; they have equal length because the copy was built from the
        // same parents. Equal local values should give equal results, so no tolerance is used.
        for (Transform *a = &leaf, *b = copy; a; a = a->Parent(), b = b->Parent()) {
            EXPECT_EQ(a->Rotation(), b->Rotation()) << a->GetGameObject().Name();
            EXPECT_EQ(a->Position(), b->Position()) << a->GetGameObject().Name();
            EXPECT_EQ(a->InverseTransformPoint(probe), b->InverseTransformPoint(probe)) << a->GetGameObject().Name();
        }
    }
}

TEST(TransformTest, FindingAndSiblingOrder) {
    Scene scene;
    GameObject* root = scene.CreateObject("Level");
    GameObject* truck = scene.CreateObject("Truck", &root->GetTransform());
    GameObject* area = scene.CreateObject("Area", &truck->GetTransform());
    GameObject* back = scene.CreateObject("Back", &root->GetTransform());
    // A transform's Find takes a path that starts below it, while FindDeep takes a bare name at
    // any depth and the scene's Find takes a path starting with the root object's name.
    EXPECT_EQ(root->GetTransform().Find("Truck/Area"), &area->GetTransform());
    EXPECT_EQ(root->GetTransform().Find("Truck/Nothing"), nullptr);
    EXPECT_EQ(root->GetTransform().FindDeep("Area"), &area->GetTransform());
    EXPECT_EQ(scene.Find("Level/Truck/Area"), area);
    // Back moves from index 1 to 0, which pushes Truck from 0 to 1.
    back->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(root->GetTransform().GetChild(0), &back->GetTransform());
    EXPECT_EQ(truck->GetTransform().GetSiblingIndex(), 1);
    // A cycle is refused.
    root->GetTransform().SetParent(&area->GetTransform());
    EXPECT_EQ(root->GetTransform().Parent(), nullptr);
}

TEST(FindTest, ComponentsInChildrenRespectActiveState) {
    Scene scene;
    GameObject* root = scene.CreateObject("root");
    GameObject* child = scene.CreateObject("child", &root->GetTransform());
    auto* rec = child->AddComponent<Recorder>();
    child->SetActive(false);
    // Inactive objects are skipped unless true is passed, here and in FindObjectsOfType.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), rec);
    EXPECT_EQ(scene.FindObjectsOfType<Recorder>().size(), 0u);
    EXPECT_EQ(scene.FindObjectsOfType<Recorder>(true).size(), 1u);
    // The search upward starts at the object itself and finds its component, although the object
    // is inactive.
    EXPECT_EQ(child->GetComponentInParent<Recorder>(), rec);
}

TEST(HandleTest, DereferencingAGoneTargetIsReportedNotFollowed) {
    Scene scene;
    GameObject* obj = scene.CreateObject("target");
    Handle<Recorder> handle(obj->AddComponent<Recorder>());
    EXPECT_NO_THROW((void)*handle);
    GameObject::DestroyImmediate(obj);
    EXPECT_EQ(handle.Get(), nullptr);
    // Get() answers null for a gone target, but dereferencing throws, and so does a handle that
    // was never set.
    EXPECT_THROW((void)*handle, std::logic_error);
    EXPECT_THROW((void)*Handle<Recorder>(), std::logic_error);
}

// Not a Component, so the scene cannot notice its end of life; whoever registers one has to
// unregister it before it goes away.
struct PlainService {
    int value = 0;
};

TEST(SceneServiceTest, FoundByTypeReplacedForgottenAndGoneWithItsComponent) {
    Scene scene("Game");
    EXPECT_EQ(scene.FindService<PlainService>(), nullptr);
    try {
        scene.GetService<PlainService>();
        // Reached only if GetService did not throw. FindService reports the same absence with a
        // null pointer instead.
        ADD_FAILURE() << "a missing service must be reported";
    } catch (const std::logic_error& e) {
        // The message has to name both the missing type and the scene, so a failed lookup can be
        // traced from the log alone.
        EXPECT_NE(std::string(e.what()).find("PlainService"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Game"), std::string::npos) << e.what();
    }

    PlainService first{1}, second{2};
    scene.RegisterService(first);
    EXPECT_EQ(&scene.GetService<PlainService>(), &first);
    // There is one place per type: the second registration replaces the first without an error.
    scene.RegisterService(second);
    EXPECT_EQ(scene.FindService<PlainService>(), &second);
    scene.UnregisterService(first);  // not the registered one: nothing changes
    EXPECT_EQ(scene.FindService<PlainService>(), &second);
    scene.UnregisterService(second);
    EXPECT_EQ(scene.FindService<PlainService>(), nullptr);

    // A component service is forgotten once it is destroyed, without unregistering itself.
    GameObject* obj = scene.CreateObject("manager");
    auto* rec = obj->AddComponent<Recorder>();
    scene.RegisterService(*rec);
    EXPECT_EQ(scene.FindService<Recorder>(), rec);
    GameObject::Destroy(obj);
    // Destroy only requests removal; the object, and its registration with it, goes when this
    // frame ends.
    scene.Frame(0.02f);
    EXPECT_EQ(scene.FindService<Recorder>(), nullptr);
}

}  // namespace
}  // namespace df
