// The shake rule on its own readings, and the desktop shake (S key, recordings) in the game.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "balls/Ball.h"
#include "camera/CameraBallFollower.h"
#include "core/GameHarness.h"
#include "devices/fields/PhoneShakeDetector.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "../levels/PlayEnvironment.h"
#include "shell/HeadlessPlay.h"

namespace df {
namespace {

using test::GameHarness;

constexpr double kFrame = 1.0 / 60.0;

/// Feeds `frames` readings of `a` from `start`; returns the times the detector called a shake.
std::vector<double> Feed(PhoneShakeDetector& d, Vec3 a, int frames, double& now) {
    // The caller's clock is moved on by each reading and carries over to the next call. The
    // cooldown compares times, so restarting the clock between steps would spoil it.
    std::vector<double> shakes;
    for (int i = 0; i < frames; ++i, now += kFrame)
        if (d.Sample(a, now)) shakes.push_back(now);
    return shakes;
}

// Each case feeds a fresh detector a sequence of readings on one running clock and counts the
// shakes it calls. Where a case calls more than one, the gap between them must be longer than the
// cooldown.
TEST(PhoneShakeTest, OnlyAQuickSidewaysJoltPassesTheFiltersAndTheCooldownHoldsRepeats) {
    ScopedMavlo sdk;
    const Vec3 rest = InputSystem::RestingAcceleration;
    const Vec3 strong = rest + Vec3{InputSystem::ShakeStrength, 0, 0};
    struct Step {
        Vec3 a;
        int frames;  // 0: one desktop shake (S key), mirrored when a.x < 0
    };
    // For these steps a.x is not a reading but the factor applied to the sideways part of the
    // built-in shake, 1 or -1.
    const Step shake{{1, 0, 0}, 0}, mirrored{{-1, 0, 0}, 0};
    struct Case {
        std::vector<Step> steps;
        size_t shakes;
        const char* what;
    };
    // At 60 readings a second, 120 frames are two seconds of rest, in which a late or repeated
    // call would still be counted. The 66 frames between the last two shakes are 1.1 s, against a
    // single frame in the case before.
    const Case cases[] = {
        {{{strong, 1}, {rest, 120}}, 0, "one frame of strong reading: the quick filter cannot follow it"},
        {{shake, {rest, 120}}, 1, "the desktop shake: once"},
        {{mirrored, {rest, 120}}, 1, "to the left first as well"},
        {{{{1, -1, 0}, 600}}, 0, "a slow lasting tilt never jolts"},
        {{{{0, 4, 0}, 24}, {rest, 60}}, 0, "up and down is no sideways shake"},
        {{shake, {rest, 1}, shake, {rest, 120}}, 1, "twice within a second: once"},
        {{shake, {rest, 66}, shake, {rest, 120}}, 2, "again after the cooldown"},
    };
    for (const Case& c : cases) {
        PhoneShakeDetector d;
        // Starts the filters from the phone at rest, so that the first readings of a case are not
        // judged against some other starting value.
        d.ResetFilters(rest);
        double now = 0.0;
        std::vector<double> all;
        for (const Step& s : c.steps) {
            if (s.frames > 0) {
                std::vector<double> got = Feed(d, s.a, s.frames, now);
                all.insert(all.end(), got.begin(), got.end());
                continue;
            }
            for (float t = 0; t < InputSystem::ShakeSeconds; t += static_cast<float>(kFrame), now += kFrame) {
                Vec3 a = InputSystem::ShakeReading(t);
                a.x *= s.a.x;
                if (d.Sample(a, now)) all.push_back(now);
            }
        }
        EXPECT_EQ(all.size(), c.shakes) << c.what;
        for (size_t i = 1; i < all.size(); ++i) EXPECT_GT(all[i] - all[i - 1], d.Cooldown) << c.what;
    }
}

GameHarness::Options Pocket(int enabled) {
    GameHarness::Options o{.levels = {test::LevelSpec{"Shaken", 10.0f, 3.0f, 4.0f, {test::SpawnerJson(0, 8, 8, 0, 0.5f, 1.0f)}}}};
    // The value is captured by copy, because the options are returned and the function is called
    // after this one has ended.
    o.config = [enabled](MavloGameConfig& c) { c.phoneShakeEnabled = enabled; };
    return o;
}

struct ShakeWatch {
    int cameraShakes = 0;
    float fastestBall = 0.0f;
};

/// Runs `seconds`, feeding a shake at each of `at` (seconds from now).
ShakeWatch RunShaking(GameHarness& game, std::vector<float> at, float seconds) {
    ShakeWatch w;
    CameraBallFollower* camera = game.Manager().CameraFollower.Get();
    float last = camera->shakingTime;
    size_t next = 0;
    // A camera shake is recognised by its remaining time jumping up by more than 0.1 from one
    // frame to the next; a time that falls or stands still is not counted. The moments in `at`
    // must be in ascending order, as only the next one is looked at.
    for (float t = 0; t < seconds; t += GameHarness::kDt) {
        if (next < at.size() && t >= at[next]) {
            game.Input().Feed({InputEvent::Kind::Shake, 0, {}, {}});
            ++next;
        }
        game.Frame();
        if (camera->shakingTime > last + 0.1f) ++w.cameraShakes;
        last = camera->shakingTime;
        // The balls are looked up again in each frame, so no pointer is kept to one that may have
        // gone since.
        for (Ball* b : game.CurrentLevel().GetGameObject().GetComponentsInChildren<Ball>())
            if (b->Rigidbody()) w.fastestBall = std::max(w.fastestBall, b->Rigidbody()->Velocity().Length());
    }
    return w;
}

TEST(PhoneShakeTest, TheDesktopShakeJoltsTheBallsAndShakesTheCameraOnlyWhenEnabled) {
    {
        // The inner block ends this game before the second one starts, so the two never exist side
        // by side.
        GameHarness game(Pocket(0));
        ASSERT_TRUE(game.started);
        game.Run(1.0f);  // the balls settle in their pocket
        EXPECT_EQ(game.GetScene().FindObjectOfType<PhoneShakeDetector>(), nullptr) << "off by default: it removed itself";
        ShakeWatch w = RunShaking(game, {0.1f}, 1.0f);
        EXPECT_EQ(w.cameraShakes, 0);
        EXPECT_LT(w.fastestBall, 1.5f) << "the balls lie still";
    }
    GameHarness game(Pocket(1));
    ASSERT_TRUE(game.started);
    game.Run(1.0f);
    ASSERT_NE(game.GetScene().FindObjectOfType<PhoneShakeDetector>(), nullptr);
    // A run without a shake on the enabled game, to show that the speed measured afterwards comes
    // from the shaking and not from balls still settling.
    ShakeWatch calm = RunShaking(game, {}, 0.5f);
    EXPECT_LT(calm.fastestBall, 1.5f);
    // The second shake comes 0.4 s after the first and is held back; the third comes 1.9 s after
    // the first and counts again.
    ShakeWatch w = RunShaking(game, {0.1f, 0.5f, 2.0f}, 3.0f);
    EXPECT_EQ(w.cameraShakes, 2) << "the second shake came within the cooldown";
    EXPECT_GT(w.fastestBall, 3.0f) << "jolted";
}

}  // namespace
}  // namespace df


namespace df {
namespace {

// "Level Shake" ships with the game but not in the default catalogue: a remote configuration
// lists it and switches shaking on. Its balls come to rest in a stone cup over the truck.
HeadlessPlayResult PlayShakeLevel(int shakeEnabled, int keepShakes) {
    // Declared first and so destroyed last: the configuration file in it has to outlast the
    // environment that is given its path.
    test::TempDir dir;
    std::ifstream in(Resources::Root() + "/config/remote_config.json");
    nlohmann::json config = nlohmann::json::parse(in);
    config["phoneShakeEnabled"] = shakeEnabled;
    // The value is itself JSON stored as a string, which is why the inner object is dumped before
    // it is assigned.
    config["levelConfigJson"] =
        nlohmann::json{{"levels", {"Level Shake"}}, {"bonusLevels", nlohmann::json::array()},
                       {"fallbackLevels", {"Level Shake"}}, {"chunks", nlohmann::json::array()}}.dump();
    std::string configFile = dir.File("remote_config.json");
    // The unnamed stream is closed at the end of this statement, so the file is complete on disk
    // before the environment is handed its path.
    std::ofstream(configFile) << config.dump();
    test::PlayEnvironment env(configFile);
    std::string error;
    HeadlessPlayOptions play;
    play.recording = InputRecording::Load(std::string(DUNEFALL_TEST_FIXTURES) + "/Shake/Level Shake.json", error);
    EXPECT_TRUE(play.recording) << error;
    // EXPECT_TRUE only notes the failure and goes on, and ASSERT cannot be used in a function that
    // returns a value, so this return keeps the missing recording from being used.
    if (!play.recording) return {};
    int kept = 0;
    // The counter moves only for shake events, since the kind is tested first. With keepShakes 2
    // the first two stay and the third is dropped, while the digging touches are left alone.
    std::erase_if(play.recording->events, [&](const InputRecording::Entry& e) {
        return e.kind == InputEvent::Kind::Shake && kept++ >= keepShakes;
    });
    play.level = "Level Shake";
    return PlayLevelHeadless(play);
}

TEST(PhoneShakeTest, ALevelWhereShakingHelpsIsWonWithThreeStarsOnlyByShaking) {
    struct Case {
        int enabled;
        int shakes;
        bool won;
        int minStars, maxStars;
        const char* what;
    };
    // 99 stands for keeping the recorded shakes, 0 for removing them. The star limits are equal
    // where the outcome is exact, and a range from 0 to 2 where only falling short of three
    // matters.
    const Case cases[] = {
        {1, 99, true, 3, 3, "the recorded solution: dig, then shake every second"},
        {1, 0, false, 0, 0, "no shaking: the balls stay in the cup"},
        {0, 99, false, 0, 0, "shaking switched off in the configuration does nothing"},
        {1, 2, true, 0, 2, "stopping after two shakes frees only some of the balls"},
    };
    for (const Case& c : cases) {
        HeadlessPlayResult r = PlayShakeLevel(c.enabled, c.shakes);
        // Checked first, because a run that could not be played would otherwise pass for a lost
        // one in the cases that expect a loss.
        ASSERT_EQ(r.error, "") << c.what;
        EXPECT_EQ(r.won, c.won) << c.what << ": " << r.ToJson().dump();
        EXPECT_GE(r.stars, c.minStars) << c.what << ": " << r.ToJson().dump();
        EXPECT_LE(r.stars, c.maxStars) << c.what << ": " << r.ToJson().dump();
    }
}

}  // namespace
}  // namespace df
