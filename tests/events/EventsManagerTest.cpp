#include <gtest/gtest.h>

#include "events/EventsManager.h"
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
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));

    log.clear();
    events.GameInput.Add(&a, &Listener::OnInput);
    events.OnGameInput(true);
    events.OnGameInput(false);
    EXPECT_EQ(log, (std::vector<std::string>{"a:hit", "a:miss"}));
}

TEST(EventsManagerTest, ChangesDuringARaiseWaitForTheNextRaise) {
    EventsManager events;
    std::vector<std::string> log;
    Event<>::Key second{};
    Event<>::Key first = events.FirstBallCollected.Add([&] {
        log.push_back("first");
        events.FirstBallCollected.Add([&] { log.push_back("late"); });
        events.FirstBallCollected.Remove(second);
    });
    second = events.FirstBallCollected.Add([&] { log.push_back("second"); });
    events.OnFirstBallCollected();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    log.clear();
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
    GameLogicUtil::SetPremiumRefreshHandler(nullptr);
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace df
