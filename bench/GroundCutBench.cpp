// One finger step of digging, whole: the sweep that finds the touched pieces, the clipping, and
// the rebuild of every touched piece's collider (faces and walls wait until a frame is drawn).
// The same clipping is done by raw Clipper on copies of the same paths inside the same loop, so
// the ratio comes from one run. Levels: Level Tramp through GameSession, and levels of the same
// ground built in code at several heights (more pieces), fresh or already cut many times.

#include <benchmark/benchmark.h>

#include <clipper.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/GameContent.h"
#include "shell/GameSession.h"
#include "ground/Convert.h"
#include "ground/Ground.h"
#include "ground/GroundController.h"
#include "ground/GroundGeometry.h"
#include "levels/Level.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "progress/GameData.h"

namespace df {
namespace {

using Clock = std::chrono::steady_clock;
using Utils::Convert;

constexpr float kCutRadius = 0.6f;   // the default finger
constexpr float kFrame = 1.0f / 50.0f;  // one fixed step a frame
constexpr float kFingerStep = 0.2f;  // world units a finger moves in one frame of a brisk drag
// A level "cut many times": about one short narrow stroke (drill and hole sized, 0.1-0.3 radius)
// per square unit, which leaves about two thirds of the sand in many ragged pieces.
constexpr float kCutsPerSquareUnit = 1.0f;
// Finger steps timed per figure: the stroke crosses Level Tramp about three times, rebuilding it
// between passes (untimed).
constexpr int kStepsPerFigure = 600;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

/// Processor seconds this thread has used: unlike the wall clock, it leaves out the time the
/// thread waited for a core on a loaded machine.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

/// Mean, 99th percentile and longest of frame times, milliseconds, as counters name_mean_ms...
void FrameCounters(benchmark::State& state, const std::string& prefix, std::vector<double> frames) {
    std::sort(frames.begin(), frames.end());
    const double n = static_cast<double>(std::max<size_t>(frames.size(), 1));
    double sum = 0.0;
    for (double f : frames) sum += f;
    state.counters[prefix + "mean_ms"] = 1e3 * sum / n;
    state.counters[prefix + "p99_ms"] = frames.empty() ? 0.0 : 1e3 * frames[static_cast<size_t>(0.99 * (n - 1))];
    state.counters[prefix + "max_ms"] = frames.empty() ? 0.0 : 1e3 * frames.back();
}

/// A level with diggable ground, either the first level of the game or a bare ground of a given
/// height made from the game's ground template.
class DigLevel {
public:
    static std::unique_ptr<DigLevel> Tramp() {
        auto level = std::unique_ptr<DigLevel>(new DigLevel);
        GameData data(false);
        data.SetLevel(GameSession::ResolveLevel("Level Tramp").value_or(0));
        level->_session = std::make_unique<GameSession>(1);
        if (!level->_session->Start()) return nullptr;
        level->_session->Frame(1.0f / 60.0f);
        Level* l = level->_session->CurrentLevel();
        level->_ground = l ? l->GroundController.Get() : nullptr;
        return level->_ground ? std::move(level) : nullptr;
    }

    static std::unique_ptr<DigLevel> Built(float height) {
        GameContent::Register();
        auto level = std::unique_ptr<DigLevel>(new DigLevel);
        level->_scene = std::make_unique<Scene>("Dig", 1);
        const std::string text = R"({"root": {"name": "Ground", "components": [
            {"type": "GroundController", "groundPreset": "Ground/Ground", "size": [8, )" +
                                 std::to_string(height) + "]}]}}";
        std::string error;
        auto t = Template::FromText(text, "bench ground", error);
        GameObject* go = t ? level->_scene->Instantiate(*t) : nullptr;
        level->_ground = go ? go->GetComponent<GroundController>() : nullptr;
        return level->_ground ? std::move(level) : nullptr;
    }

    Scene& GetScene() { return _session ? _session->GetScene() : *_scene; }
    GroundController& Ground() { return *_ground; }
    PhysicsWorld& World() { return GetScene().GetSystem<PhysicsWorld>(); }

    /// Bounds of the diggable area, world units.
    Vec2 Min() const { return Centre() - _ground->size * 0.5f; }
    Vec2 Max() const { return Centre() + _ground->size * 0.5f; }

    /// Applies what the last cut left pending in the physics world (the collider rebuild), as the
    /// next physics step would; cheap when nothing is pending.
    void Flush() { World().SyncTransforms(); }

    /// One frame of the game at the fixed step: what runs between two finger steps. Box2D only
    /// forgets its list of moved proxies when it steps, and each destroyed proxy is looked up in
    /// that list, so cuts without frames between them get slower and slower.
    void Frame() {
        if (_session) _session->Frame(kFrame);
        else _scene->Frame(kFrame);
    }

    /// Random short narrow strokes all over the area, one a frame.
    void CutManyTimes() {
        Random rng(7);
        const Vec2 lo = Min(), hi = Max();
        const int strokes = static_cast<int>(kCutsPerSquareUnit * (hi.x - lo.x) * (hi.y - lo.y));
        for (int i = 0; i < strokes; ++i) {
            Vec2 from{rng.Range(lo.x, hi.x), rng.Range(lo.y, hi.y)};
            Vec2 to = from + rng.InsideUnitCircle();
            _ground->CutLine(from, to, rng.Range(0.1f, 0.3f), false);
            Frame();
        }
        Flush();
    }

    /// The pieces a cut from `from` to `to` touches, found as the controller finds them.
    std::vector<const ClipperLib::Path*> Touched(Vec2 from, Vec2 to) {
        _ground->TouchedPieces(from, to, kCutRadius, _scratch);
        std::vector<const ClipperLib::Path*> out;
        for (const df::Ground* g : _scratch) out.push_back(&g->Path());
        return out;
    }

private:
    DigLevel() = default;
    Vec2 Centre() const {
        Vec3 p = _ground->GetTransform().Position();
        return {p.x, p.y};
    }

    std::unique_ptr<GameSession> _session;
    std::unique_ptr<Scene> _scene;
    GroundController* _ground = nullptr;
    std::vector<df::Ground*> _scratch;
};

/// Outline rebuilds of every piece so far (a new piece counts its first build).
int64_t Rebuilds(GroundController& ground) {
    int64_t n = 0;
    for (const Handle<Ground>& h : ground.Grounds())
        if (const Ground* g = h.Get()) n += g->RefreshCount();
    return n;
}

/// A finger dragged across the whole area in rows, one point per frame.
std::vector<Vec2> Serpentine(Vec2 lo, Vec2 hi) {
    std::vector<Vec2> pts;
    bool leftToRight = true;
    for (float y = hi.y - 0.7f; y > lo.y + 0.3f; y -= 1.6f) {
        const int n = static_cast<int>((hi.x - lo.x - 0.4f) / kFingerStep);
        for (int i = 0; i <= n; ++i) {
            float x = lo.x + 0.2f + kFingerStep * static_cast<float>(leftToRight ? i : n - i);
            pts.push_back({x, y});
        }
        leftToRight = !leftToRight;
    }
    return pts;
}

/// What a cut asks of Clipper for one piece: the difference, then the simplification of its
/// result with positive fill.
ClipperLib::Paths RawDifference(const ClipperLib::Path& subject, const ClipperLib::Path& cutter) {
    ClipperLib::Clipper clipper;
    clipper.AddPath(subject, ClipperLib::ptSubject, true);
    clipper.AddPath(cutter, ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    clipper.Execute(ClipperLib::ctDifference, solution, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    ClipperLib::SimplifyPolygons(solution, ClipperLib::pftPositive);
    return solution;
}

/// Times finger steps along a serpentine, rebuilding the level (untimed) once the stroke has
/// been across all of it. Manual time is the whole step; the counters give raw Clipper on the
/// same paths, their ratio, the frame that follows the step (untimed: the physics step that
/// pairs the rebuilt collider, and everything else a frame does), and the average number of
/// pieces in the level and touched per step.
void RunFingerSteps(benchmark::State& state, const std::function<std::unique_ptr<DigLevel>()>& make, bool cutFirst) {
    std::unique_ptr<DigLevel> level;
    std::vector<Vec2> stroke;
    size_t next = 0;
    double stepCpu = 0.0, clipperCpu = 0.0;
    double stepSeconds = 0.0, clipperSeconds = 0.0, frameSeconds = 0.0, pieces = 0.0, touched = 0.0, rebuilt = 0.0;
    int64_t steps = 0;
    for (auto _ : state) {
        if (!level || next + 1 >= stroke.size()) {
            level.reset();
            level = make();
            if (!level) {
                state.SkipWithError("the level could not be built");
                return;
            }
            if (cutFirst) level->CutManyTimes();
            stroke = Serpentine(level->Min(), level->Max());
            next = 0;
        }
        const Vec2 from = stroke[next], to = stroke[next + 1];
        ++next;
        // Copies of what the controller will clip, and its cutter, made before the clock starts.
        std::vector<ClipperLib::Path> subjects;
        for (const ClipperLib::Path* p : level->Touched(from, to)) subjects.push_back(*p);
        const ClipperLib::Path cutter = GroundGeometry::GetCutterTouchPath(
            Convert::ToIntPoint(to), Convert::ToIntPoint(from), Convert::ToIntUnits(kCutRadius));
        pieces += static_cast<double>(level->Ground().Grounds().size());
        const int64_t rebuildsBefore = Rebuilds(level->Ground());
        touched += static_cast<double>(subjects.size());

        const double c0 = ThreadSeconds();
        auto t0 = Clock::now();
        level->Ground().CutLine(from, to, kCutRadius, false);
        level->Flush();
        auto t1 = Clock::now();
        const double c1 = ThreadSeconds();
        for (const ClipperLib::Path& s : subjects) benchmark::DoNotOptimize(RawDifference(s, cutter));
        const double c2 = ThreadSeconds();
        auto t2 = Clock::now();

        auto t2b = Clock::now();
        rebuilt += static_cast<double>(Rebuilds(level->Ground()) - rebuildsBefore);
        level->Frame();
        auto t3 = Clock::now();

        state.SetIterationTime(Seconds(t0, t1));
        frameSeconds += Seconds(t2b, t3);
        stepSeconds += Seconds(t0, t1);
        clipperSeconds += Seconds(t1, t2);
        stepCpu += c1 - c0;
        clipperCpu += c2 - c1;
        ++steps;
    }
    level.reset();
    const double n = static_cast<double>(std::max<int64_t>(steps, 1));
    state.counters["step_us"] = 1e6 * stepSeconds / n;
    state.counters["clipper_us"] = 1e6 * clipperSeconds / n;
    state.counters["ratio"] = clipperSeconds > 0.0 ? stepSeconds / clipperSeconds : 0.0;
    // The same in the thread's processor time, which a loaded machine disturbs far less.
    state.counters["cpu_step_us"] = 1e6 * stepCpu / n;
    state.counters["cpu_clipper_us"] = 1e6 * clipperCpu / n;
    state.counters["cpu_ratio"] = clipperCpu > 0.0 ? stepCpu / clipperCpu : 0.0;
    state.counters["frame_us"] = 1e6 * frameSeconds / n;
    state.counters["pieces"] = pieces / n;
    state.counters["touched"] = touched / n;
    // Pieces rebuilt per step: at most the touched ones plus the pieces a split makes.
    state.counters["rebuilt"] = rebuilt / n;
}

/// Level Tramp as the game loads it; range(0): 0 fresh, 1 already cut many times.
void BM_FingerCutTramp(benchmark::State& state) { RunFingerSteps(state, &DigLevel::Tramp, state.range(0) != 0); }
BENCHMARK(BM_FingerCutTramp)
    ->ArgName("cut")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kStepsPerFigure)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

/// The same ground 8 wide at several heights: the cost of a step against the number of pieces.
void BM_FingerCutHeight(benchmark::State& state) {
    const float height = static_cast<float>(state.range(0));
    RunFingerSteps(state, [height] { return DigLevel::Built(height); }, state.range(1) != 0);
}
BENCHMARK(BM_FingerCutHeight)
    ->ArgNames({"height", "cut"})
    ->ArgsProduct({{10, 40, 160}, {0, 1}})
    ->Iterations(kStepsPerFigure)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

/// The holes cut by the ground geometry alone, one after another as the controller cuts them,
/// on copies of the pieces' outlines: what the clipper must do for them, with no scene, no
/// colliders and no pieces made.
void RawHoles(ClipperLib::Paths pieces, const std::vector<Vec2>& spots, float radius) {
    for (Vec2 p : spots) {
        const Vec2 to = p + Vec2{0, 0.001f};
        const ClipperLib::Paths clip{GroundGeometry::GetCutterTouchPath(Convert::ToIntPoint(to), Convert::ToIntPoint(p),
                                                                        Convert::ToIntUnits(radius))};
        const float reach = radius + 0.01f, sweepReach = radius + 0.005f;  // the controller's skins
        const size_t n = pieces.size();
        for (size_t i = 0; i < n; ++i) {
            if (pieces[i].empty() || GroundGeometry::SweepContact(pieces[i], p, to, reach, sweepReach) < 0.0f) continue;
            ClipperLib::Paths parts = GroundGeometry::SplitAtHoles(GroundGeometry::CutPath(pieces[i], clip));
            pieces[i] = parts.empty() ? ClipperLib::Path{} : std::move(parts.front());
            for (size_t k = 1; k < parts.size(); ++k) pieces.push_back(std::move(parts[k]));
        }
    }
    benchmark::DoNotOptimize(pieces);
}

/// Many holes cut within one frame, as a level's pre-cut tunnels at load or an explosion do:
/// microseconds per hole against the number of holes in the frame. Manual time is the cuts and
/// the flush of their colliders. Counters: the same per hole with the physics step that follows
/// (Box2D pairs the new proxies there, or within the flush once a frame has made very many),
/// the processor time of the ground geometry alone on the same holes (see RawHoles), and the
/// pieces left.
void BM_HolesInOneFrame(benchmark::State& state) {
    constexpr float kHoleRadius = 0.3f;
    const int holes = static_cast<int>(state.range(0));
    double seconds = 0.0, cpu = 0.0, stepSeconds = 0.0, rawCpu = 0.0, pieces = 0.0;
    for (auto _ : state) {
        std::unique_ptr<DigLevel> level = DigLevel::Built(40.0f);
        if (!level) {
            state.SkipWithError("the level could not be built");
            return;
        }
        Random rng(3);
        const Vec2 lo = level->Min(), hi = level->Max();
        std::vector<Vec2> spots;
        for (int i = 0; i < holes; ++i) spots.push_back({rng.Range(lo.x, hi.x), rng.Range(lo.y, hi.y)});
        ClipperLib::Paths outlines;
        for (const Handle<Ground>& h : level->Ground().Grounds())
            if (const Ground* g = h.Get()) outlines.push_back(g->Path());
        const double c0 = ThreadSeconds();
        auto t0 = Clock::now();
        for (Vec2 p : spots) level->Ground().CutHole(p, kHoleRadius, false);
        level->Flush();
        auto t1 = Clock::now();
        cpu += ThreadSeconds() - c0;
        level->Frame();
        auto t2 = Clock::now();
        const double r0 = ThreadSeconds();
        RawHoles(std::move(outlines), spots, kHoleRadius);
        rawCpu += ThreadSeconds() - r0;
        state.SetIterationTime(Seconds(t0, t1));
        seconds += Seconds(t0, t1);
        stepSeconds += Seconds(t0, t2);
        pieces += static_cast<double>(level->Ground().Grounds().size());
    }
    const double iterations = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    const double perHole = 1e6 / iterations / holes;
    state.counters["us_per_hole"] = seconds * perHole;
    state.counters["cpu_us_per_hole"] = cpu * perHole;
    state.counters["with_step_us_per_hole"] = stepSeconds * perHole;
    state.counters["raw_cpu_us_per_hole"] = rawCpu * perHole;
    state.counters["pieces"] = pieces / iterations;
}
BENCHMARK(BM_HolesInOneFrame)->ArgName("holes")->Arg(10)->Arg(40)->Arg(160)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

/// Listens for contacts as a ball does: every touch of every step reaches it.
class ContactListener : public Component {
public:
    int64_t contacts = 0;
    void OnCollisionEnter2D(const Collision2D& c) override { contacts += c.collider ? 1 : 0; }
    void OnCollisionStay2D(const Collision2D& c) override { contacts += c.collider ? 1 : 0; }
};

/// 300 balls on a tall ground while a finger digs under them, one step a frame, every ball kept
/// awake: the whole frame (finger step, physics step with its contact events, everything else)
/// as the mean, the 99th percentile and the longest, in wall time and in the thread's processor
/// time, with the awake balls and the touching pairs of the contact set.
void BM_DigUnderBalls(benchmark::State& state) {
    constexpr int kBalls = 300;
    std::unique_ptr<DigLevel> level = DigLevel::Built(40.0f);
    if (!level) {
        state.SkipWithError("the level could not be built");
        return;
    }
    const Vec2 lo = level->Min(), hi = level->Max();
    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < kBalls; ++i) {
        GameObject* go = level->GetScene().CreateObject("Ball");
        go->GetTransform().SetPosition({lo.x + 0.5f + 0.35f * static_cast<float>(i % 20), hi.y + 0.3f + 0.35f * static_cast<float>(i / 20), 0});
        bodies.push_back(go->AddComponent<Rigidbody2D>());
        go->AddComponent<CircleCollider2D>()->SetRadius(0.15f);
        go->AddComponent<ContactListener>();
    }
    for (int i = 0; i < 100; ++i) level->Frame();  // the balls land on the sand
    const std::vector<Vec2> stroke = Serpentine(lo, hi);
    std::vector<double> frames, cpuFrames;
    double awake = 0.0, pairs = 0.0;
    size_t next = 0;
    for (auto _ : state) {
        const Vec2 from = stroke[next % (stroke.size() - 1)], to = stroke[next % (stroke.size() - 1) + 1];
        ++next;
        // Every ball is kept awake (untimed), so the frame pays for the whole pile and not
        // only for the few balls near the finger.
        for (Rigidbody2D* rb : bodies) rb->WakeUp();
        const double c0 = ThreadSeconds();
        auto t0 = Clock::now();
        level->Ground().CutLine(from, to, kCutRadius, false);
        level->Frame();
        auto t1 = Clock::now();
        const double c1 = ThreadSeconds();
        state.SetIterationTime(Seconds(t0, t1));
        frames.push_back(Seconds(t0, t1));
        cpuFrames.push_back(c1 - c0);
        int a = 0;
        for (const Rigidbody2D* rb : bodies) a += rb->IsAwake() ? 1 : 0;
        awake += a;
        pairs += level->World().ContactPairCount();
    }
    const double n = static_cast<double>(std::max<size_t>(frames.size(), 1));
    FrameCounters(state, "", frames);
    FrameCounters(state, "cpu_", cpuFrames);
    state.counters["awake"] = awake / n;
    state.counters["pairs"] = pairs / n;
}
BENCHMARK(BM_DigUnderBalls)->Iterations(kStepsPerFigure)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace df
