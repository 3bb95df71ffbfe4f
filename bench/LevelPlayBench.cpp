// A whole level played headless from its solution, the way `dunefall-sim play --replay` plays
// it: the recording's frame times, the truck tapped once the minimum is in and the balls have
// settled. Gives simulated seconds per wall second, the longest frame, and the resident memory
// after loading the level and after playing it through.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "BenchUtil.h"
#include "balls/BallsCounter.h"
#include "core/GameManager.h"
#include "core/GameSession.h"
#include "core/InputRecording.h"
#include "levels/Level.h"
#include "platform/input/Input.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "progress/GameData.h"

namespace df {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kMaxSimulatedSeconds = 30.0;  // the simulator's default limit

struct PlayResult {
    double simulated = 0.0;
    double wall = 0.0;
    double longestFrame = 0.0;
    int64_t frames = 0;
    int delivered = 0;
    bool won = false;
    double rssLoaded = 0.0;
    double rssPlayed = 0.0;
};

/// Plays the recording's level through; false when the level cannot be started.
bool Play(const InputRecording& replay, PlayResult& r) {
    GameData data(false);
    data.SetLevel(GameSession::ResolveLevel(replay.level).value_or(0));
    auto wallStart = Clock::now();
    GameSession session(replay.seed, replay.screen);
    TouchReplayer& replayer = session.GetScene().GetSystem<TouchReplayer>();
    replayer.SetRecording(replay);
    if (!session.Start() || !session.Manager()) return false;
    replayer.FeedNextFrame();
    InputSystem& input = session.GetScene().GetSystem<InputSystem>();

    auto frame = [&](float dt) {
        auto t0 = Clock::now();
        session.Frame(dt);
        r.longestFrame = std::max(r.longestFrame, std::chrono::duration<double>(Clock::now() - t0).count());
        r.simulated += dt;
        ++r.frames;
    };
    frame(replay.FrameTime(1));
    Level* level = session.CurrentLevel();
    if (!level) return false;
    Handle<Level> levelHandle(level);
    // Timing pauses for the memory reading (it trims the heap).
    auto paused = Clock::now();
    r.rssLoaded = bench::TrimmedResidentMiB();
    wallStart += Clock::now() - paused;

    GameManager* gm = session.Manager();
    bool tapped = false;
    int settledFrames = 0;
    while (r.simulated < kMaxSimulatedSeconds && gm->GetState() != GameManager::State::ResultScreen) {
        Level* current = levelHandle.Get();
        if (!current) break;
        if (!tapped && current->MinBallsCollected() && current->FinishBucket) {
            settledFrames = current->IsEverythingSettled() ? settledFrames + 1 : 0;
            if (settledFrames > 30) {
                Vec2 p = session.WorldToScreen(current->FinishBucket->GetTransform().Position() + Vec3{0, 0.6f, 0});
                input.Feed({InputEvent::Kind::FingerDown, 0, p});
                input.Feed({InputEvent::Kind::FingerUp, 0, p});
                tapped = true;
            }
        } else if (!tapped && current->IsEverythingSettled() && r.simulated > 3.0 && replayer.Finished()) {
            if (++settledFrames > 120) break;
        }
        frame(replay.FrameTime(session.GetScene().GetTime().FrameCount() + 1));
    }
    r.wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    Level* current = levelHandle.Get();
    r.delivered = current && current->FinishBucket ? current->FinishBucket->GetTotalContactedBalls() : 0;
    r.won = gm->GetState() == GameManager::State::ResultScreen;
    r.rssPlayed = bench::TrimmedResidentMiB();
    return true;
}

void BM_PlayLevelTramp(benchmark::State& state) {
    std::string error;
    std::optional<InputRecording> replay = InputRecording::Load(Resources::Root() + "/Solutions/Level Tramp.json", error);
    if (!replay) {
        state.SkipWithError(error.c_str());
        return;
    }
    const double rssBefore = bench::TrimmedResidentMiB();
    PlayResult total;
    double rssLoaded = 0.0, rssPlayed = 0.0;
    int64_t plays = 0;
    bool allWon = true;
    for (auto _ : state) {
        PlayResult r;
        if (!Play(*replay, r)) {
            state.SkipWithError("Level Tramp could not be started");
            return;
        }
        state.SetIterationTime(r.wall);
        total.simulated += r.simulated;
        total.wall += r.wall;
        total.frames += r.frames;
        total.longestFrame = std::max(total.longestFrame, r.longestFrame);
        total.delivered = r.delivered;
        allWon = allWon && r.won;
        rssLoaded = std::max(rssLoaded, r.rssLoaded);
        rssPlayed = std::max(rssPlayed, r.rssPlayed);
        ++plays;
    }
    const double rssAfter = bench::TrimmedResidentMiB();
    state.counters["sim_per_wall"] = total.wall > 0.0 ? total.simulated / total.wall : 0.0;
    state.counters["longest_frame_ms"] = 1e3 * total.longestFrame;
    state.counters["mean_frame_ms"] = total.frames > 0 ? 1e3 * total.wall / static_cast<double>(total.frames) : 0.0;
    state.counters["sim_s"] = plays > 0 ? total.simulated / static_cast<double>(plays) : 0.0;
    state.counters["delivered"] = total.delivered;
    state.counters["won"] = allWon ? 1 : 0;
    state.counters["rss_before_MiB"] = rssBefore;
    state.counters["rss_loaded_MiB"] = rssLoaded;
    state.counters["rss_played_MiB"] = rssPlayed;
    state.counters["rss_after_MiB"] = rssAfter;
}
// A play takes about a second of wall time; three give a stable mean and a fair longest frame.
BENCHMARK(BM_PlayLevelTramp)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace df
