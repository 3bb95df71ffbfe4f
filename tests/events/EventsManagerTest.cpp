/*
 * Checks how level events reach their subscribers: the order of calls, what happens when a handler
 * adds, removes or destroys subscribers while a raise is running, and raises that nobody listens
 * to. Each test builds its own EventsManager, subscribes handlers to its event members and raises
 * them through the matching On... methods. Handlers mostly append to a string log, so one
 * comparison proves both who was called and in what order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "events/EventsManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "progress/GameLogicUtil.h"

namespace df {
namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnStarted() { log->push_back(name); }
    void OnInput(bool hit) { log->push_back(name + (hit ? ":hit" : ":miss")); }
};

TEST(EventsManagerTest, HandlersRunInSubscriptionOrderAndDuplicatesRunTwice) {
    EventsManager events;
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    events.LevelStarted.Add(&a, &Listener::OnStarted);
    events.LevelStarted.Add(&b, &Listener::OnStarted);
    events.LevelStarted.Add(&a, &Listener::OnStarted);
    events.OnLevelStarted();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));

    log.clear();
    events.LevelStarted.Remove(&a, &Listener::OnStarted);  // removes one of the two
    events.OnLevelStarted();
    // The order shows which duplicate went: from a, b, a the earliest a is removed, leaving b, a.
    // Dropping the last one would have given a, b.
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));

    log.clear();
    events.GameInput.Add(&a, &Listener::OnInput);
    events.OnGameInput(true);
    events.OnGameInput(false);
    EXPECT_EQ(log, (std::vector<std::string>{"a:hit", "a:miss"}));
}

TEST(EventsManagerTest, AddedDuringARaiseWaitsAndRemovedDuringARaiseIsSkipped) {
    EventsManager events;
    std::vector<std::string> log;
    // Declared ahead of the first handler because that handler captures it by reference. The real
    // key is stored before the raise, so the removal inside the handler finds the second
    // subscription.
    Event<>::Key second{};
    Event<>::Key first = events.FirstBallCollected.Add([&] {
        log.push_back("first");
        events.FirstBallCollected.Add([&] { log.push_back("late"); });
        events.FirstBallCollected.Remove(second);
    });
    second = events.FirstBallCollected.Add([&] { log.push_back("second"); });
    events.OnFirstBallCollected();
    EXPECT_EQ(log, (std::vector<std::string>{"first"})) << "a handler removed during the raise is not called";
    log.clear();
    // Without this the next raise would run the first handler again, logging "first" and adding
    // another "late".
    events.FirstBallCollected.Remove(first);
    events.OnFirstBallCollected();
    EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

TEST(EventsManagerTest, RaisingWithoutListenersIsQuietAndStatusChangeRefreshesPremium) {
    EventsManager events;
    events.OnLevelCompleted();
    events.OnAwaitingResultScreen();
    events.OnMinimumBallsCollected();
    int refreshes = 0;
    GameLogicUtil::SetPremiumRefreshHandler([&] { ++refreshes; });
    events.OnSubscriptionStatusChanged();  // nobody listens, premium still refreshed
    int heard = 0;
    events.SubscriptionStatusChanged.Add([&] { ++heard; });
    events.OnSubscriptionStatusChanged();
    // The premium handler is set without an events object and holds a reference to the local
    // counter, so it must be cleared before this test returns.
    GameLogicUtil::SetPremiumRefreshHandler(nullptr);
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(heard, 1);
}

// A listener living on a scene object, subscribed with itself as owner.
class HubListener : public Component {
public:
    std::vector<std::string>* log = nullptr;
    Handle<GameObject> victim;
    void OnStarted() {
        log->push_back(GetGameObject().Name());
        // Destroyed only if the handle still resolves, since this handler runs again in the second
        // raise, after the victim has gone.
        if (GameObject* v = victim.Get()) GameObject::Destroy(v);
    }
};

// A plain listener that unsubscribes when it dies.
struct ScopedListener {
    EventsManager* events;
    std::vector<std::string>* log;
    std::function<void()> onCall;
    void OnStarted() {
        log->push_back("plain");
        if (onCall) onCall();
    }
    // Uses the events pointer, so the manager must outlive every listener of this type.
    ~ScopedListener() { events->LevelStarted.Remove(this, &ScopedListener::OnStarted); }
};

TEST(EventsManagerTest, AHandlerThatDestroysAnotherSubscriberNeverCallsTheDead) {
    // Scene objects: the first listener destroys the second in the same raise.
    {
        Scene scene;
        EventsManager events;
        std::vector<std::string> log;
        auto* a = scene.CreateObject("a")->AddComponent<HubListener>();
        auto* b = scene.CreateObject("b")->AddComponent<HubListener>();
        a->log = b->log = &log;
        a->victim = &b->GetGameObject();
        // HubListener never unsubscribes, so skipping b depends on the event noticing that its
        // owner is destroyed, both within the first raise and after the frame.
        events.LevelStarted.Add(a, &HubListener::OnStarted);
        events.LevelStarted.Add(b, &HubListener::OnStarted);
        events.OnLevelStarted();
        scene.Frame(0.02f);  // b's memory is gone now
        events.OnLevelStarted();
        EXPECT_EQ(log, (std::vector<std::string>{"a", "a"}));
    }
    // Plain objects: the first handler deletes the second listener, which unsubscribes itself.
    {
        EventsManager events;
        std::vector<std::string> log;
        // The braced temporary is destroyed at the end of this statement, so Remove also runs for
        // an address that was never subscribed and has to tolerate that.
        auto second = std::make_unique<ScopedListener>(ScopedListener{&events, &log, nullptr});
        ScopedListener first{&events, &log, [&] { second.reset(); }};
        events.LevelStarted.Add(&first, &ScopedListener::OnStarted);
        events.LevelStarted.Add(second.get(), &ScopedListener::OnStarted);
        events.OnLevelStarted();
        EXPECT_EQ(log, (std::vector<std::string>{"plain"}));
        EXPECT_EQ(events.LevelStarted.Count(), 1u);
    }
}

}  // namespace
}  // namespace df
