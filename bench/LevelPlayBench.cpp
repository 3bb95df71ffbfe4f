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
#include "shell/GameSession.h"
#include "shell/HeadlessPlay.h"
#include "platform/input/InputRecording.h"
#include "platform/scene/Resources.h"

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

/// Plays the recording's level through the simulator's own play loop; false when the level
/// cannot be started.
bool Play(const InputRecording& replay, PlayResult& r) {
    HeadlessPlayOptions options;
    options.level = replay.level;
    options.recording = replay;
    options.seconds = kMaxSimulatedSeconds;
    auto last = Clock::now();
    double paused = 0.0;
    options.onStarted = [&](GameSession&) { last = Clock::now(); };
    options.afterFrame = [&](GameSession&, int64_t frame) {
        r.longestFrame = std::max(r.longestFrame, std::chrono::duration<double>(Clock::now() - last).count());
        ++r.frames;
        if (frame == 1) {
            // Timing pauses for the memory reading (it trims the heap).
            auto t0 = Clock::now();
            r.rssLoaded = bench::TrimmedResidentMiB();
            paused += std::chrono::duration<double>(Clock::now() - t0).count();
        }
        last = Clock::now();
        return true;
    };
    HeadlessPlayResult result = PlayLevelHeadless(options);
    if (!result.error.empty()) return false;
    r.simulated = result.simulatedSeconds;
    r.wall = result.wallMilliseconds / 1000.0 - paused;
    r.delivered = result.delivered;
    r.won = result.won;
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
