/*
 * Runs the game either in a window or headless, with live or recorded touches, and returns a
 * process exit code. Both ways initialise the SDK layer, store the chosen level, build a session
 * from a seed, attach a recording before the session starts, and then step frames until something
 * ends the loop. On these two paths 2 means an unusable level or recording, 1 a failure to start
 * or to write a result, and 0 a completed run.
 */
#include "core/GameApp.h"

#include <chrono>
#include <iostream>

#include <nlohmann/json.hpp>

#include "balls/BallsCounter.h"
#include "core/GameManager.h"
#include "core/GameSession.h"
#include "core/InputRecording.h"
#include "levels/ILevelDefinition.h"
#include "levels/Level.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/window/Application.h"
#include "progress/GameData.h"
#include "sdk/SdkBootstrap.h"
#include "sdk/SimDumps.h"
#include "ui/GameUIManager.h"

namespace df {

namespace {
void ApplyCommon(const LaunchOptions& options) {
    Log::SetPrintLevel(options.verbose ? LogLevel::Info : LogLevel::Warning);
    if (!options.assetsDir.empty()) Resources::SetRoot(options.assetsDir);
}

/// Stores the level to open on; false (after a message) when the name or number means nothing.
bool ApplyLevelOption(const LaunchOptions& options) {
    if (!options.level) return true;
    auto index = GameSession::ResolveLevel(*options.level);
    if (!index) {
        std::cerr << "Unknown level '" << *options.level << "': give a catalogue name or a number from 1\n";
        return false;
    }
    // The session is handed only a seed and a screen size, so the level reaches it through the
    // player's progress. This must therefore run before the session is built.
    GameData data(false);
    data.SetLevel(*index);
    return true;
}
}  // namespace

int RunDesktop(const LaunchOptions& options) {
    ApplyCommon(options);
    SdkBootstrap::Init(options);
    std::optional<InputRecording> replay;
    if (!options.replay.empty()) {
        std::string error;
        replay = InputRecording::Load(options.replay, error);
        if (!replay) {
            std::cerr << "dunefall: " << error << "\n";
            return 2;
        }
    }
    LaunchOptions effective = options;
    // A level given in the options wins over the one named in the recording.
    if (replay && !effective.level) effective.level = replay->level;
    if (!ApplyLevelOption(effective)) return 2;
    ApplicationConfig config;
    // A replay takes the recorded screen size, so that touch positions land where they did when
    // recorded.
    config.width = replay ? static_cast<int>(replay->screen.x) : options.width;
    config.height = replay ? static_cast<int>(replay->screen.y) : options.height;
    Application app(config);
    if (!app.Init()) {
        std::cerr << "dunefall: cannot open a window with OpenGL 3.3 (see the log above)\n";
        return 1;
    }
    // An explicit seed wins, then the recording's, then a fixed 1, so runs without a seed all
    // start from the same one.
    uint64_t seed = options.seed.value_or(replay ? replay->seed : 1);
    GameSession session(seed, app.ScreenSize());
    TouchReplayer* replayer = nullptr;
    if (replay) {
        replayer = &session.GetScene().GetSystem<TouchReplayer>();
        replayer->SetRecording(*replay);
    }
    // Null means nothing is recorded; the checks below rely on that.
    TouchRecorder* recorder = options.record.empty() ? nullptr : &session.GetScene().GetSystem<TouchRecorder>();
    if (!session.Start()) return 1;
    if (recorder) {
        Level* level = session.CurrentLevel();
        // Filled in after Start, because the current level is asked from the running session.
        recorder->recording.level = level && level->definition ? level->definition->GetName() : "";
        recorder->recording.seed = seed;
        recorder->recording.screen = app.ScreenSize();
    }
    // Supplies the touches of the first frame before the loop runs it; the loop makes no such call
    // itself.
    if (replayer) replayer->FeedNextFrame();
    // The callback refers to the local session, so it must not be called after this function
    // returns.
    app.SetUiProvider([&](Scene&) { return &session.BuildUi(); });
    Scene& scene = session.GetScene();
    // 0 means no frame limit. With a screenshot requested at least one frame runs, even when the
    // option says 0.
    int maxFrames = options.screenshot.empty() ? 0 : std::max(options.frames, 1);
    int status = 0;
    for (int frame = 1; app.BeginFrame(scene); ++frame) {
        // The +1 names the frame about to run. A replay uses the recorded step lengths instead of
        // the display's, so the simulation takes the same steps.
        float dt = replay ? replay->FrameTime(scene.GetTime().FrameCount() + 1) : app.DeltaTime();
        if (recorder) recorder->NoteFrameTime(dt);
        scene.Frame(dt);
        app.Render(scene);
        bool last = maxFrames > 0 && frame >= maxFrames;
        // Taken after Render and before EndFrame closes the frame. A failed save only sets the
        // status, so a recording is still written below.
        if (last && !app.SaveScreenshot(options.screenshot)) status = 1;
        app.EndFrame();
        if (last) break;
    }
    if (recorder) {
        std::string error;
        if (!recorder->recording.Save(options.record, error)) {
            std::cerr << "dunefall: " << error << "\n";
            status = 1;
        } else {
            std::cerr << "Recording written to " << options.record << "\n";
        }
    }
    return status;
}

namespace {

/// Plays one level headless: nobody digs unless a recording does; a won level is finished by
/// tapping the truck, as a player would.
int PlayHeadless(const LaunchOptions& options) {
    if (!ApplyLevelOption(options)) return 2;
    std::optional<InputRecording> replay;
    if (!options.replay.empty()) {
        std::string error;
        replay = InputRecording::Load(options.replay, error);
        if (!replay) {
            std::cerr << "dunefall-sim: " << error << "\n";
            return 2;
        }
    }
    auto wallStart = std::chrono::steady_clock::now();
    GameSession session(options.seed.value_or(replay ? replay->seed : 1), replay ? replay->screen : Vec2{540, 960});
    if (replay) session.GetScene().GetSystem<TouchReplayer>().SetRecording(*replay);
    if (!session.Start() || !session.Manager()) return 1;
    if (replay) session.GetScene().GetSystem<TouchReplayer>().FeedNextFrame();
    // Without a recording every step is 1/60 second, so simulated time does not depend on the
    // machine's speed.
    auto frameTime = [&](int64_t frame) { return replay ? replay->FrameTime(frame) : 1.0f / 60.0f; };
    bool tapped = false;
    int settledFrames = 0;
    InputSystem& input = session.GetScene().GetSystem<InputSystem>();
    session.Frame(frameTime(1));
    double simulated = frameTime(1);
    Level* level = session.CurrentLevel();
    if (!level) return 1;
    // The level may disappear while frames run; the handle is asked again each time and the loop
    // stops when it gives null.
    Handle<Level> levelHandle(level);
    // Copied now so that the report can still state them if the level is gone by the end.
    int ballsOnStart = level->BallsOnStart;
    int ballsToWin = level->BallsToWin;
    std::string name = level->definition ? level->definition->GetName() : "";
    GameManager* gm = session.Manager();
    while (simulated < options.seconds && gm->GetState() != GameManager::State::ResultScreen) {
        Level* current = levelHandle.Get();
        if (!current) break;
        if (!tapped && current->MinBallsCollected() && current->FinishBucket) {
            // One frame with movement sets the count back to 0, so the settled frames must follow
            // one another.
            settledFrames = current->IsEverythingSettled() ? settledFrames + 1 : 0;
            // Passes on the 31st settled frame in a row, about half a second at 60 steps per
            // second.
            if (settledFrames > 30) {
                Vec2 p = session.WorldToScreen(current->FinishBucket->GetTransform().Position() + Vec3{0, 0.6f, 0});
                // Down and up at one point, fed before the same frame, make a tap.
                input.Feed({InputEvent::Kind::FingerDown, 0, p});
                input.Feed({InputEvent::Kind::FingerUp, 0, p});
                // Closes both branches: the truck is tapped once, and the loop then waits for the
                // result screen or the time limit.
                tapped = true;
            }
        } else if (!tapped && current->IsEverythingSettled() && simulated > 3.0 &&
                   (!replay || session.GetScene().GetSystem<TouchReplayer>().Finished())) {
            // Gives up on the 121st settled frame, about two seconds in all. Movement only pauses
            // this count, and a replay must have finished first.
            if (++settledFrames > 120) break;
        }
        float dt = frameTime(session.GetScene().GetTime().FrameCount() + 1);
        session.Frame(dt);
        simulated += dt;
    }
    Level* current = levelHandle.Get();
    int delivered = current && current->FinishBucket ? current->FinishBucket->GetTotalContactedBalls() : 0;
    bool won = gm->GetState() == GameManager::State::ResultScreen;
    // A win reads the stars kept in the session data; otherwise the level is asked if it still
    // exists, else 0.
    int stars = won ? gm->sessionData.StarsForLevel : (current ? current->GetStars() : 0);
    double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    nlohmann::ordered_json out;
    out["level"] = name;
    out["ballsOnStart"] = ballsOnStart;
    out["ballsToWin"] = ballsToWin;
    out["delivered"] = delivered;
    out["stars"] = stars;
    out["won"] = won;
    // Rounded to three decimals, so 12.34567 becomes 12.346.
    out["simulatedSeconds"] = std::round(simulated * 1000.0) / 1000.0;
    out["wallMilliseconds"] = std::round(wallMs * 10.0) / 10.0;
    std::cout << out.dump() << "\n";
    // A lost level still returns 0: the outcome is in the printed "won" field, not in the exit
    // code.
    return 0;
}

}  // namespace

int RunSim(SimCommand command, const LaunchOptions& options) {
    ApplyCommon(options);
    // Set before any command runs, so no command starts with sound enabled.
    AudioDevice::ForceSilent(true);
    switch (command) {
        case SimCommand::DumpConfig: return DumpConfig(options);
        case SimCommand::DumpSave: return DumpSave(options);
        case SimCommand::Play: SdkBootstrap::Init(options); return PlayHeadless(options);
        default: break;
    }
    std::cerr << "dunefall-sim: this command is not built yet\n";
    return 1;
}

}  // namespace df
