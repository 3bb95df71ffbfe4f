// Step time of settling balls in a cut level: through the physics layer, and the same bodies
// stepped by raw Box2D, in the same run.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/PolygonUtil.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"

namespace {

using df::Vec2;

constexpr float kBallRadius = 0.15f;
constexpr int kWarmSteps = 150;  // balls fall in and start piling up before timing

/// Three ground pieces, each cut by a winding channel: concave outlines of a few hundred points.
std::vector<std::vector<Vec2>> CutLevel() {
    std::vector<std::vector<Vec2>> pieces;
    for (int k = 0; k < 3; ++k) {
        float top = -4.0f * static_cast<float>(k);
        float bottom = top - 3.0f;
        float dir = (k % 2 == 0) ? 1.0f : -1.0f;
        std::vector<Vec2> pts{{-5, bottom}, {5, bottom}, {5, top}};
        // A channel 1.2 wide, dipping 1.5 deep, sloping towards one side, sampled every 3 cm.
        for (int i = 0; i <= 330; ++i) {
            float x = 5.0f - 10.0f * static_cast<float>(i) / 330.0f;
            float dip = 1.5f * std::exp(-x * x / 6.0f) + 0.05f * dir * x;
            pts.push_back({x, top - dip - 0.03f * std::sin(x * 7.0f)});
        }
        pts.push_back({-5, top});
        pieces.push_back(std::move(pts));
    }
    return pieces;
}

Vec2 SpawnPoint(int i) {
    return {-3.0f + 0.32f * static_cast<float>(i % 20), 2.0f + 0.32f * static_cast<float>(i / 20)};
}

/// The level through the physics layer, as the game builds it.
struct LayerLevel {
    df::Scene scene;
    explicit LayerLevel(int balls) {
        for (const auto& outline : CutLevel())
            scene.CreateObject("Ground")->AddComponent<df::PolygonCollider2D>()->SetPoints(outline);
        for (int i = 0; i < balls; ++i) {
            df::GameObject* go = scene.CreateObject("Ball");
            go->GetTransform().SetPosition({SpawnPoint(i), 0.0f});
            go->AddComponent<df::Rigidbody2D>();
            go->AddComponent<df::CircleCollider2D>()->SetRadius(kBallRadius);
        }
    }
    void Step() { scene.Frame(scene.GetTime().FixedDeltaTime()); }
};

/// The same bodies made directly in Box2D.
struct RawLevel {
    b2World world{b2Vec2(0.0f, -9.81f)};
    explicit RawLevel(int balls) {
        for (const auto& raw : CutLevel()) {
            std::vector<Vec2> clean;
            df::PolygonUtil::Clean(raw, 2.0f * b2_linearSlop, clean);
            std::vector<b2Vec2> loop;
            for (Vec2 p : clean) loop.push_back({p.x, p.y});
            b2BodyDef bd;
            b2Body* ground = world.CreateBody(&bd);
            b2ChainShape chain;
            chain.CreateLoop(loop.data(), static_cast<int32>(loop.size()));
            b2FixtureDef fd;
            fd.shape = &chain;
            fd.friction = 0.4f;
            ground->CreateFixture(&fd);
        }
        for (int i = 0; i < balls; ++i) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            Vec2 p = SpawnPoint(i);
            bd.position = {p.x, p.y};
            bd.angularDamping = 0.05f;
            b2Body* b = world.CreateBody(&bd);
            b2CircleShape c;
            c.m_radius = kBallRadius;
            b2FixtureDef fd;
            fd.shape = &c;
            fd.friction = 0.4f;
            fd.density = 1.0f;
            b->CreateFixture(&fd);
        }
    }
    void Step() { world.Step(1.0f / 50.0f, 8, 3); }
};

/// Steps both levels in turn; counters give the microseconds per step of each and their ratio.
/// A level is rebuilt every kCycle steps so the timing covers falling, piling and resting.
void BM_SettleBalls(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kCycle = 600;
    const int balls = static_cast<int>(state.range(0));
    std::unique_ptr<LayerLevel> layer;
    std::unique_ptr<RawLevel> raw;
    int step = kCycle;
    double layerSeconds = 0.0, rawSeconds = 0.0;
    int64_t steps = 0;
    for (auto _ : state) {
        if (step >= kCycle) {
            state.PauseTiming();
            layer = std::make_unique<LayerLevel>(balls);
            raw = std::make_unique<RawLevel>(balls);
            for (int i = 0; i < kWarmSteps; ++i) {
                layer->Step();
                raw->Step();
            }
            step = 0;
            state.ResumeTiming();
        }
        auto t0 = Clock::now();
        layer->Step();
        auto t1 = Clock::now();
        raw->Step();
        auto t2 = Clock::now();
        layerSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++steps;
        ++step;
    }
    double n = static_cast<double>(std::max<int64_t>(steps, 1));
    state.counters["layer_us"] = 1e6 * layerSeconds / n;
    state.counters["box2d_us"] = 1e6 * rawSeconds / n;
    state.counters["ratio"] = rawSeconds > 0.0 ? layerSeconds / rawSeconds : 0.0;
    // Growth: flat when the step cost is linear in the number of balls.
    state.counters["layer_us_per_ball"] = 1e6 * layerSeconds / n / static_cast<double>(balls);
}

}  // namespace

BENCHMARK(BM_SettleBalls)->Arg(100)->Arg(300)->Arg(1000)->ArgName("balls")->Unit(benchmark::kMicrosecond);

