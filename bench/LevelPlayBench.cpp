// A whole level played headless from its solution, the way `dunefall-sim play --replay` plays
// it: the recording's frame times, the truck tapped once the minimum is in and the balls have
// settled. First as a user runs it, a fresh simulator process timed from start to exit; then
// the play loop alone, warm, in this process, split into its three phases: loading (the game
// scene and the first frame, which builds the level), the play's frames until the level is won,
// and the victory screen until the result screen. Beside them: simulated seconds per wall
// second, the longest frame, the play's frames against Box2D's own step inside those same
// frames, and the resident memory after loading the level and after playing it through.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "BenchUtil.h"
#include "core/GameManager.h"
#include "shell/GameSession.h"
#include "shell/HeadlessPlay.h"
#include "platform/input/InputRecording.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"

extern char** environ;

namespace df {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kMaxSimulatedSeconds = 30.0;  // the simulator's default limit

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

/// Wall and Box2D seconds of one phase of a play, and its frames.
struct Phase {
    double wall = 0.0;
    double box2d = 0.0;
    int64_t frames = 0;

    void Add(const Phase& o) {
        wall += o.wall;
        box2d += o.box2d;
        frames += o.frames;
    }
};

struct PlayResult {
    double simulated = 0.0;
    double wall = 0.0;
    double longestFrame = 0.0;  // of the play's frames, loading and victory screen left out
    Phase load, play, victory;
    int delivered = 0;
    bool won = false;
    double rssLoaded = 0.0;
    double rssPlayed = 0.0;
};

/// Plays the recording's level through the simulator's own play loop; false when the level
/// cannot be started. A frame belongs to the phase the game was in when it began: the first
/// frame builds the level and counts as loading, a frame begun while the level is being played
/// is one of the play's, a frame begun once the level is won is the victory screen's. The loop's
/// own work between two frames (the truck tapper, the settle test) counts with the next frame.
bool Play(const InputRecording& replay, PlayResult& r) {
    HeadlessPlayOptions options;
    options.level = replay.level;
    options.recording = replay;
    options.seconds = kMaxSimulatedSeconds;
    const auto start = Clock::now();
    auto last = start;
    double paused = 0.0;
    double box2dLast = 0.0;
    PhysicsWorld* world = nullptr;
    bool playing = true;  // the state the next frame begins in
    options.onStarted = [&](GameSession& session) {
        world = &session.GetScene().GetSystem<PhysicsWorld>();
        box2dLast = world->Box2DStepSeconds();
    };
    options.afterFrame = [&](GameSession& session, int64_t frame) {
        const double wall = SecondsSince(last);
        const double box2d = world ? world->Box2DStepSeconds() : 0.0;
        Phase* phase = frame == 1 ? &r.load : playing ? &r.play : &r.victory;
        phase->wall += frame == 1 ? SecondsSince(start) : wall;
        phase->box2d += box2d - box2dLast;
        ++phase->frames;
        box2dLast = box2d;
        if (phase == &r.play) r.longestFrame = std::max(r.longestFrame, wall);
        GameManager* gm = session.Manager();
        playing = gm && gm->GetState() == GameManager::State::Playing;
        if (frame == 1) {
            // Timing pauses for the memory reading (it trims the heap).
            auto t0 = Clock::now();
            r.rssLoaded = bench::TrimmedResidentMiB();
            paused += SecondsSince(t0);
        }
        last = Clock::now();
        return true;
    };
    HeadlessPlayResult result = PlayLevelHeadless(options);
    if (!result.error.empty()) return false;
    r.simulated = result.simulatedSeconds;
    r.wall = result.wallMilliseconds / 1000.0 - paused;
    // What the play does after its last frame (its result) ends the victory screen.
    r.victory.wall += std::max(0.0, r.wall - r.load.wall - r.play.wall - r.victory.wall);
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
        total.load.Add(r.load);
        total.play.Add(r.play);
        total.victory.Add(r.victory);
        total.longestFrame = std::max(total.longestFrame, r.longestFrame);
        total.delivered = r.delivered;
        allWon = allWon && r.won;
        rssLoaded = std::max(rssLoaded, r.rssLoaded);
        rssPlayed = std::max(rssPlayed, r.rssPlayed);
        ++plays;
    }
    const double rssAfter = bench::TrimmedResidentMiB();
    const double n = plays > 0 ? static_cast<double>(plays) : 1.0;
    const Phase& frames = total.play;
    state.counters["sim_per_wall"] = total.wall > 0.0 ? total.simulated / total.wall : 0.0;
    state.counters["load_ms"] = 1e3 * total.load.wall / n;
    state.counters["frames_ms"] = 1e3 * frames.wall / n;
    state.counters["victory_ms"] = 1e3 * total.victory.wall / n;
    state.counters["play_frames"] = static_cast<double>(frames.frames) / n;
    state.counters["victory_frames"] = static_cast<double>(total.victory.frames) / n;
    state.counters["longest_frame_ms"] = 1e3 * total.longestFrame;
    state.counters["mean_frame_ms"] = frames.frames > 0 ? 1e3 * frames.wall / static_cast<double>(frames.frames) : 0.0;
    state.counters["box2d_ms"] = 1e3 * frames.box2d / n;
    state.counters["frame_vs_box2d"] = frames.box2d > 0.0 ? frames.wall / frames.box2d : 0.0;
    state.counters["sim_s"] = total.simulated / n;
    state.counters["delivered"] = total.delivered;
    state.counters["won"] = allWon ? 1 : 0;
    state.counters["rss_before_MiB"] = rssBefore;
    state.counters["rss_loaded_MiB"] = rssLoaded;
    state.counters["rss_played_MiB"] = rssPlayed;
    state.counters["rss_after_MiB"] = rssAfter;
}
// A play takes about 50 ms of wall time; ten give a stable mean and a fair longest frame.
BENCHMARK(BM_PlayLevelTramp)->Name("BM_PlayLevelTrampWarm")->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

/// Runs the simulator on the solution in a fresh process; the wall seconds from start to exit,
/// the processor seconds it used (user and system: on a loaded machine the wall clock also
/// counts the time it waited for a core) and the simulated seconds it printed, or false.
bool PlayProcess(const std::string& solution, double& wall, double& cpu, double& simulated, bool& won) {
    char dataDir[] = "/tmp/dunefall-bench-XXXXXX";
    if (!mkdtemp(dataDir)) return false;
    const std::string out = std::string(dataDir) + "/result.json";
    std::vector<std::string> args{DUNEFALL_SIM_PATH, "--data-dir", dataDir, "--assets", Resources::Root(),
                                  "play", "--level", "Level Tramp", "--replay", solution};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    auto t0 = Clock::now();
    int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    int status = 0;
    rusage usage{};
    if (rc == 0) wait4(pid, &status, 0, &usage);
    wall = std::chrono::duration<double>(Clock::now() - t0).count();
    cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    posix_spawn_file_actions_destroy(&files);
    std::string text;
    if (FILE* f = std::fopen(out.c_str(), "r")) {
        char buf[4096];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        std::fclose(f);
    }
    std::string cleanup = std::string("rm -rf '") + dataDir + "'";
    if (std::system(cleanup.c_str()) != 0) {}
    if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    auto at = text.find("\"simulatedSeconds\":");
    if (at == std::string::npos) return false;
    simulated = std::atof(text.c_str() + at + 19);
    won = text.find("\"won\":true") != std::string::npos;
    return true;
}

/// What a user runs: `dunefall-sim play --replay` of Level Tramp, the whole process timed
/// (start-up, loading, play, exit).
void BM_PlayLevelTrampProcess(benchmark::State& state) {
    const std::string solution = Resources::Root() + "/Solutions/Level Tramp.json";
    double wall = 0.0, cpu = 0.0, simulated = 0.0;
    bool allWon = true;
    for (auto _ : state) {
        double w = 0.0, c = 0.0, sim = 0.0;
        bool won = false;
        if (!PlayProcess(solution, w, c, sim, won)) {
            state.SkipWithError("the simulator did not play Level Tramp");
            return;
        }
        state.SetIterationTime(w);
        wall += w;
        cpu += c;
        simulated += sim;
        allWon = allWon && won;
    }
    state.counters["sim_per_wall"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["sim_per_cpu"] = cpu > 0.0 ? simulated / cpu : 0.0;
    state.counters["won"] = allWon ? 1 : 0;
}
BENCHMARK(BM_PlayLevelTrampProcess)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace df
