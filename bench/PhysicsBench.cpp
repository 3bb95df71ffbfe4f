// Step time of settling balls in a cut level: through the physics layer, and the same bodies
// stepped by raw Box2D, in the same run. Both worlds hold the same bodies with the same sleep
// rules, walls keep every ball in, and every ball count is timed over the same window of steps;
// the awake balls of each side are reported so that a difference in sleeping shows.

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
constexpr int kWarmSteps = 150;   // balls fall in and start piling up before timing
constexpr int kTimedSteps = 300;  // then falling, piling and resting, the same steps for every count
constexpr float kWallX = 5.0f;    // the ground spans x -5 .. 5; walls beside it keep the balls in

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
    for (float side : {-1.0f, 1.0f}) {
        float inner = side * kWallX, outer = side * (kWallX + 0.5f);
        std::vector<Vec2> wall{{std::min(inner, outer), -12}, {std::max(inner, outer), -12},
                               {std::max(inner, outer), 25}, {std::min(inner, outer), 25}};
        pieces.push_back(std::move(wall));
    }
    return pieces;
}

Vec2 SpawnPoint(int i) {
    return {-3.0f + 0.32f * static_cast<float>(i % 20), 2.0f + 0.32f * static_cast<float>(i / 20)};
}

/// The level through the physics layer, as the game builds it.
struct LayerLevel {
    df::Scene scene;
    std::vector<df::Rigidbody2D*> bodies;
    explicit LayerLevel(int balls) {
        for (const auto& outline : CutLevel())
            scene.CreateObject("Ground")->AddComponent<df::PolygonCollider2D>()->SetPoints(outline);
        for (int i = 0; i < balls; ++i) {
            df::GameObject* go = scene.CreateObject("Ball");
            go->GetTransform().SetPosition({SpawnPoint(i), 0.0f});
            bodies.push_back(go->AddComponent<df::Rigidbody2D>());
            go->AddComponent<df::CircleCollider2D>()->SetRadius(kBallRadius);
        }
    }
    void Step() { scene.Frame(scene.GetTime().FixedDeltaTime()); }
    int Awake() const {
        int n = 0;
        for (const df::Rigidbody2D* rb : bodies) n += rb->IsAwake() ? 1 : 0;
        return n;
    }
    int Inside() const {
        int n = 0;
        for (const df::Rigidbody2D* rb : bodies) n += std::fabs(rb->GetTransform().Position().x) < kWallX ? 1 : 0;
        return n;
    }
};

/// The same bodies made directly in Box2D.
struct RawLevel {
    b2World world{b2Vec2(0.0f, -9.81f)};
    std::vector<b2Body*> bodies;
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
            bodies.push_back(b);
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
    int Awake() const {
        int n = 0;
        for (const b2Body* b : bodies) n += b->IsAwake() ? 1 : 0;
        return n;
    }
};

/// Steps both levels in turn over the same window of steps; counters give the microseconds per
/// step of each, their ratio, the awake balls of each side (mean over the window) and the balls
/// still inside the walls at the end.
void BM_SettleBalls(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int balls = static_cast<int>(state.range(0));
    LayerLevel layer(balls);
    RawLevel raw(balls);
    for (int i = 0; i < kWarmSteps; ++i) {
        layer.Step();
        raw.Step();
    }
    double layerSeconds = 0.0, rawSeconds = 0.0, layerAwake = 0.0, rawAwake = 0.0;
    int64_t steps = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        layer.Step();
        auto t1 = Clock::now();
        raw.Step();
        auto t2 = Clock::now();
        layerSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        layerAwake += layer.Awake();
        rawAwake += raw.Awake();
        ++steps;
    }
    double n = static_cast<double>(std::max<int64_t>(steps, 1));
    state.counters["layer_us"] = 1e6 * layerSeconds / n;
    state.counters["box2d_us"] = 1e6 * rawSeconds / n;
    state.counters["ratio"] = rawSeconds > 0.0 ? layerSeconds / rawSeconds : 0.0;
    // Growth: flat when the step cost is linear in the number of balls.
    state.counters["layer_us_per_ball"] = 1e6 * layerSeconds / n / static_cast<double>(balls);
    state.counters["awake_layer"] = layerAwake / n;
    state.counters["awake_box2d"] = rawAwake / n;
    state.counters["inside"] = layer.Inside();
}

}  // namespace

BENCHMARK(BM_SettleBalls)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->ArgName("balls")
    ->Iterations(kTimedSteps)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

