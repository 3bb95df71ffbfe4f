// The shake rule on its own readings, and the desktop shake (S key, recordings) in the game.
#include <gtest/gtest.h>

#include <vector>

#include "balls/Ball.h"
#include "camera/CameraBallFollower.h"
#include "core/GameHarness.h"
#include "devices/fields/PhoneShakeDetector.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"

namespace df {
namespace {

using test::GameHarness;

constexpr double kFrame = 1.0 / 60.0;

/// Feeds `frames` readings of `a` from `start`; returns the times the detector called a shake.
std::vector<double> Feed(PhoneShakeDetector& d, Vec3 a, int frames, double& now) {
    std::vector<double> shakes;
    for (int i = 0; i < frames; ++i, now += kFrame)
        if (d.Sample(a, now)) shakes.push_back(now);
    return shakes;
}

TEST(PhoneShakeTest, OnlyAQuickSidewaysJoltPassesTheFiltersAndTheCooldownHoldsRepeats) {
    ScopedMavlo sdk;
    const Vec3 rest = InputSystem::RestingAcceleration;
    const Vec3 strong = rest + Vec3{InputSystem::ShakeStrength, 0, 0};
    struct Step {
        Vec3 a;
        int frames;  // 0: one desktop shake (S key), mirrored when a.x < 0
    };
    const Step shake{{1, 0, 0}, 0}, mirrored{{-1, 0, 0}, 0};
    struct Case {
        std::vector<Step> steps;
        size_t shakes;
        const char* what;
    };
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
    for (float t = 0; t < seconds; t += GameHarness::kDt) {
        if (next < at.size() && t >= at[next]) {
            game.Input().Feed({InputEvent::Kind::Shake, 0, {}, {}});
            ++next;
        }
        game.Frame();
        if (camera->shakingTime > last + 0.1f) ++w.cameraShakes;
        last = camera->shakingTime;
        for (Ball* b : game.CurrentLevel().GetGameObject().GetComponentsInChildren<Ball>())
            if (b->Rigidbody()) w.fastestBall = std::max(w.fastestBall, b->Rigidbody()->Velocity().Length());
    }
    return w;
}

TEST(PhoneShakeTest, TheDesktopShakeJoltsTheBallsAndShakesTheCameraOnlyWhenEnabled) {
    {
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
    ShakeWatch calm = RunShaking(game, {}, 0.5f);
    EXPECT_LT(calm.fastestBall, 1.5f);
    ShakeWatch w = RunShaking(game, {0.1f, 0.5f, 2.0f}, 3.0f);
    EXPECT_EQ(w.cameraShakes, 2) << "the second shake came within the cooldown";
    EXPECT_GT(w.fastestBall, 3.0f) << "jolted";
}

}  // namespace
}  // namespace df
