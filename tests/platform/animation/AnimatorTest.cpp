#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace df {
namespace {

// A panel: hidden -> appear (scale 0 to 1 over 0.5 s) -> idle (a 1 s loop) <-> select, and
// disappear from anywhere.
std::shared_ptr<const AnimatorController> Panel() {
    AnimatorControllerBuilder b("Panel");
    b.Trigger("appear").Trigger("disappear").Bool("Active 1").Int("stars");
    b.State("hidden", 0.0f);
    b.State("appear").Track("", "scale", {{0.0f, 0.0f}, {0.5f, 1.0f}}).Event("half", 0.5f, true).Event("late", 0.45f);
    b.State("idle", 1.0f).Loop().Event("tick", 0.0f);
    b.State("select").Track("Stars/Star1", "position", {{0.0f, Vec3{0, 0, 0}}, {1.0f, Vec3{10, 0, 0}}}, Ease::EaseIn);
    b.State("disappear", 0.2f);
    b.State("gold", 0.1f);
    b.Transition("*", "appear").WhenTrigger("appear");
    b.Transition("*", "disappear").WhenTrigger("disappear");
    b.Transition("appear", "idle").ExitTime(1.0f);
    b.Transition("idle", "select").WhenBool("Active 1", true);
    b.Transition("select", "idle").WhenBool("Active 1", false);
    b.Transition("idle", "gold").When("stars", ConditionMode::Greater, 2);
    std::string error;
    auto c = b.Build(error);
    EXPECT_NE(c, nullptr) << error;
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = scene.CreateObject("Panel");
        GameObject* stars = scene.CreateObject("Stars", &root->GetTransform());
        star = scene.CreateObject("Star1", &stars->GetTransform());
        animator = root->AddComponent<Animator>();
        animator->SetController(Panel());
        animator->AnimationEvent.Add(
            [this](std::string n) { events.push_back(n + "@" + animator->CurrentStateName()); });
        animator->StateEnded.Add([this](std::string n) { events.push_back("end:" + n); });
    }
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) scene.Frame(dt);
    }
    LogCapture cap;
    Scene scene;
    GameObject* root = nullptr;
    GameObject* star = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> events;
};

TEST_F(AnimatorTest, TriggersBoolsIntsAndExitTimeMoveBetweenStates) {
    EXPECT_EQ(animator->CurrentStateName(), "hidden");
    Frames(3);
    EXPECT_TRUE(animator->IsInState("hidden"));  // no condition holds

    animator->SetTrigger("appear");
    EXPECT_TRUE(animator->GetTrigger("appear"));
    Frames(1);
    EXPECT_TRUE(animator->IsInState("appear"));
    EXPECT_FALSE(animator->GetTrigger("appear"));  // used up by the transition
    EXPECT_EQ(root->GetTransform().LocalScale(), Vec3(0, 0, 0));

    Frames(5);  // 0.25 s in
    EXPECT_NEAR(root->GetTransform().LocalScale().x, 0.5f, 1e-4f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-4f);
    Frames(6);  // 0.55 s: past the end by 0.05 s, which carries into idle
    EXPECT_TRUE(animator->IsInState("idle"));
    EXPECT_NEAR(animator->StateTime(), 0.05f, 1e-4f);
    EXPECT_NEAR(root->GetTransform().LocalScale().x, 1.0f, 1e-5f);

    animator->SetBool("Active 1", true);
    EXPECT_TRUE(animator->GetBool("Active 1"));
    Frames(1);
    EXPECT_TRUE(animator->IsInState("select"));
    Frames(1);
    EXPECT_TRUE(animator->IsInState("select"));  // bools stay set; select has no way on while true
    animator->SetBool("Active 1", false);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("idle"));

    animator->SetInteger("stars", 2);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("idle"));
    animator->SetInteger("stars", 3);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("gold"));

    // A trigger reset before the frame does nothing; an unknown name warns once.
    animator->SetTrigger("disappear");
    animator->ResetTrigger("disappear");
    animator->SetTrigger("vanish");
    animator->SetTrigger("vanish");
    Frames(1);
    EXPECT_TRUE(animator->IsInState("gold"));
    EXPECT_EQ(cap.Count(LogLevel::Warning, "vanish"), 1);

    animator->Play("appear", 0.5f);
    EXPECT_TRUE(animator->IsInState("appear"));
    EXPECT_NEAR(root->GetTransform().LocalScale().x, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, ChildTrackInterpolatesWithItsCurve) {
    animator->SetBool("Active 1", true);  // else select goes straight back to idle
    animator->Play("select");
    Frames(10);  // 0.5 s with ease-in: 10 * 0.5^3
    EXPECT_NEAR(star->GetTransform().LocalPosition().x, 1.25f, 1e-3f);
    Frames(20);
    EXPECT_NEAR(star->GetTransform().LocalPosition().x, 10.0f, 1e-4f);

    // A track whose object is missing, or whose property nobody registered, is skipped with
    // one warning and does not stop the others.
    AnimatorControllerBuilder b("Broken");
    b.State("s", 1.0f)
        .Track("Nope", "scale", {{0.0f, 2.0f}})
        .Track("", "glow", {{0.0f, 1.0f}})
        .Track("", "rotation", {{0.0f, 0.0f}, {1.0f, 90.0f}});
    animator->SetController(b.Build());
    Frames(10);
    EXPECT_NEAR(root->GetTransform().LocalEulerAngles().z, 45.0f, 1e-2f);
    EXPECT_EQ(cap.Count(LogLevel::Warning, "'Nope'"), 1);
    EXPECT_EQ(cap.Count(LogLevel::Warning, "'glow'"), 1);
}

TEST_F(AnimatorTest, RegisteredBindingsReceiveValuesAndArguments) {
    std::vector<std::string> seen;
    AnimationBindings::Register("materialFloat", [&](GameObject& g, const AnimValue& v, const std::string& arg) {
        seen.push_back(g.Name() + ":" + arg + "=" + std::to_string(static_cast<int>(v.AsFloat() * 100)));
    });
    AnimationTrack t;
    t.path = "Stars/Star1";
    t.property = "materialFloat";
    t.argument = "_Glow";
    t.keys = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    AnimatorControllerBuilder b("Glow");
    b.State("s").Track(t);
    animator->SetController(b.Build());
    Frames(5, 0.1f);
    AnimationBindings::Unregister("materialFloat");
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.back(), "Star1:_Glow=50");
}

TEST_F(AnimatorTest, EventsFireOnceAtTheirTimeAndTheEndFiresOnce) {
    animator->Play("appear");
    Frames(4);  // 0.2 s
    EXPECT_TRUE(events.empty());
    Frames(1);  // 0.25 s: half of the 0.5 s state
    EXPECT_EQ(events, (std::vector<std::string>{"half@appear"}));
    Frames(3);
    EXPECT_EQ(events.size(), 1u);
    Frames(1);  // 0.45 s
    EXPECT_EQ(events, (std::vector<std::string>{"half@appear", "late@appear"}));
    Frames(1);  // 0.5 s: the end, then on into idle, whose tick at 0 fires on entry
    EXPECT_EQ(events, (std::vector<std::string>{"half@appear", "late@appear", "end:appear", "tick@idle"}));
    events.clear();
    Frames(20);  // once round the loop
    EXPECT_EQ(events, (std::vector<std::string>{"tick@idle"}));

    // Named subscriptions, and a big step crossing several loops fires once per loop.
    int ticks = 0, ends = 0;
    auto key = animator->OnEvent("tick", [&] { ++ticks; });
    animator->OnStateEnd("disappear", [&] { ++ends; });
    animator->Step(3.0f);
    EXPECT_EQ(ticks, 3);
    animator->AnimationEvent.Remove(key);
    animator->SetTrigger("disappear");
    Frames(10);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ticks, 3);
}

TEST_F(AnimatorTest, DisablingPausesAndUnscaledTimeRunsWhileTheGameIsPaused) {
    animator->Play("appear");
    Frames(4);
    float t = animator->StateTime();
    animator->SetEnabled(false);
    Frames(10);
    EXPECT_EQ(animator->StateTime(), t);
    EXPECT_TRUE(animator->IsInState("appear"));
    animator->SetEnabled(true);
    Frames(1);
    EXPECT_NEAR(animator->StateTime(), t + 0.05f, 1e-5f);

    scene.GetTime().SetTimeScale(0.0f);
    Frames(2);
    EXPECT_NEAR(animator->StateTime(), t + 0.05f, 1e-5f);
    animator->SetUnscaledTime(true);
    Frames(2);
    EXPECT_NEAR(animator->StateTime(), t + 0.15f, 1e-5f);
}

TEST_F(AnimatorTest, DestroyingTheAnimatorFromItsOwnCallbacksIsSafe) {
    // From a named event.
    animator->OnEvent("late", [this] { GameObject::DestroyImmediate(animator); });
    animator->Play("appear");
    Frames(12);
    EXPECT_EQ(root->GetComponent<Animator>(), nullptr);

    // From the end of a state, destroying the whole object.
    Animator* other = scene.CreateObject("Other")->AddComponent<Animator>();
    other->SetController(Panel());
    other->OnStateEnd("disappear", [other] { GameObject::DestroyImmediate(&other->GetGameObject()); });
    other->SetTrigger("disappear");
    Frames(10);
    EXPECT_EQ(scene.Find("Other"), nullptr);

    // Dropping the controller (its last owner) from inside its own event.
    Animator* fourth = scene.CreateObject("Fourth")->AddComponent<Animator>();
    fourth->SetController(Panel());
    fourth->OnEvent("half", [fourth] { fourth->SetController(nullptr); });
    fourth->Play("appear");
    Frames(12);
    EXPECT_EQ(fourth->CurrentStateName(), "");

    // Deferred destroy of the object and a state switch from inside an event.
    Animator* third = scene.CreateObject("Third")->AddComponent<Animator>();
    third->SetController(Panel());
    third->OnEvent("late", [third] {
        third->Play("disappear");
        GameObject::Destroy(&third->GetGameObject());
    });
    third->Play("appear");
    Frames(12);
    EXPECT_EQ(scene.Find("Third"), nullptr);
}

}  // namespace
}  // namespace df
