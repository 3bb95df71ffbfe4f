/*
 * Runs the game from parsed launch options, either in a window or headless, and returns an exit
 * status. Both entry points apply the common options first. The windowed path then settles level,
 * car, window size and seed before the first scene loads, because the loaded scene depends on
 * them, and afterwards drives one loop of step, automatic input, render and screenshots. The
 * headless path silences audio and hands over to a single command. In the statuses set here, 2
 * means the request could not be understood and 1 means it was understood but failed.
 */
#include "shell/GameApp.h"

#include <iostream>
#include <set>

#include "balls/BallsMaterialManager.h"
#include "balls/ColorSchemeManager.h"
#include "core/GameManager.h"
#include "shell/BallSheet.h"
#include "shell/GameSession.h"
#include "shell/HeadlessPlay.h"
#include "platform/input/InputRecording.h"
#include "levels/ILevelDefinition.h"
#include "levels/Level.h"
#include "shell/AutoDigger.h"
#include "shell/GeneratedLevelCheck.h"
#include "shell/LevelChecker.h"
#include "shell/Campaign.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/window/Application.h"
#include "progress/CarsData.h"
#include "shell/SdkBootstrap.h"
#include "shell/SimDumps.h"
#include "ui/GameUIManager.h"
#include "ui/LoadingUI.h"

namespace df {

namespace {
void ApplyCommon(const LaunchOptions& options) {
    Log::SetPrintLevel(options.verbose ? LogLevel::Info : LogLevel::Warning);
    if (!options.assetsDir.empty()) Resources::SetRoot(options.assetsDir);
    if (options.debugPanel) GameUIManager::isDebugBuild = true;
}

/// Stores the level to open on; false (after a message) when the name or number means nothing.
bool ApplyLevelOption(const LaunchOptions& options) {
    // No level asked for counts as success and leaves the start level as it was.
    if (!options.level) return true;
    if (!SelectStartLevel(*options.level)) {
        std::cerr << "Unknown level '" << *options.level << "': give a catalogue name or a number from 1\n";
        return false;
    }
    return true;
}
}  // namespace

int RunDesktop(const LaunchOptions& options) {
    ApplyCommon(options);
    // The ball sheet is a run of its own: it ends here, before the SDK and the game window are set
    // up.
    if (!options.ballSheet.empty()) return RenderBallSheet(options.ballSheet, options.width, options.height);
    BallsMaterialManager::SetPreview(options.skin, options.effect);
    ColorSchemeManager::SetPreviewScheme(options.scheme);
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
    // The options are const, so a copy takes the recording's level. A level given on the command
    // line wins over the recorded one.
    LaunchOptions effective = options;
    if (replay && !effective.level) effective.level = replay->level;
    if (!ApplyLevelOption(effective)) return 2;
    if (options.car) {
        // Owned and selected in the save, as taking it on the new-car panel does: the level
        // parks the selected car.
        CarsData cars;
        CarData& car = cars.FindCar(*options.car);
        // Progress is set to the car's own target, so the save holds a complete unlock whatever
        // that target is.
        car.SetUnlockProgress(car.GetUnlockProgressTarget());
        car.SetState(CarDataState::PLAYABLE);
        cars.SetSelectedCar(car);
    }
    ApplicationConfig config;
    // A replay takes its window size from the recording and ignores the requested width and
    // height, so the screen matches the one that was recorded.
    config.width = replay ? static_cast<int>(replay->screen.x) : options.width;
    config.height = replay ? static_cast<int>(replay->screen.y) : options.height;
    Application app(config);
    if (!app.Init()) {
        std::cerr << "dunefall: cannot open a window with OpenGL 3.3 (see the log above)\n";
        return 1;
    }
    // An explicit seed wins, then the recording's, then 1. With a recorded seed of 7 and no option
    // the session runs on 7; with option 3 it runs on 3.
    uint64_t seed = options.seed.value_or(replay ? replay->seed : 1);
    GameSession session(seed, app.ScreenSize());
    TouchReplayer* replayer = nullptr;
    if (replay) {
        replayer = &session.GetScene().GetSystem<TouchReplayer>();
        replayer->SetRecording(*replay);
    }
    TouchRecorder* recorder = options.record.empty() ? nullptr : &session.GetScene().GetSystem<TouchRecorder>();
    // The game opens in the loader, which picks the level or the city; a recording plays (or is
    // made on) the level itself, frame for frame, and a screen asked for opens where it lives.
    LoadingUI::ResetRun();
    std::string firstScene = replay || recorder ? "Game" : LoadingUI::LoaderSceneName;
    // Tests the original options, not the copy, so a level that came only from a recording makes
    // no loader request.
    if (options.level) LoadingUI::LoadSceneWithLoader(TargetScene::Game);
    if (!options.screen.empty()) {
        static const std::set<std::string> keys = {"mainMenu", "hud", "tutorial", "settings", "shop", "shop1", "shop2", "shop3", "winCommon", "winBonus",
                                                   "cityTeaser", "rateApp", "blocker", "loading", "sandCity"};
        if (!keys.count(options.screen)) {
            std::cerr << "dunefall: unknown screen '" << options.screen << "': give one of " << GameUIManager::PreviewKeys() << "\n";
            return 2;
        }
        // A requested screen overrides the scene chosen above, even for a replay or a recording.
        // Every key except "loading" and "sandCity" opens in "Game".
        firstScene = options.screen == "loading" ? LoadingUI::LoaderSceneName : options.screen == "sandCity" ? "SandCity" : "Game";
        LoadingUI::holdBeforeActivation = options.screen == "loading";
    }
    // The result is dropped on purpose: the next line loads the first scene directly, so a pending
    // request should not be left behind.
    LoadingUI::TakeSceneRequest();
    if (!session.LoadScene(firstScene)) return 1;
    if (recorder) {
        // Stores the seed actually used, not the option, so a replay can start from the same one.
        recorder->recording.seed = seed;
        recorder->recording.screen = app.ScreenSize();
    }
    // Called once ahead of the loop, so the first frame already has its recorded input.
    if (replayer) replayer->FeedNextFrame();
    app.SetUiProvider([&](Scene&) { return &session.BuildUi(); });
    Scene& scene = session.GetScene();
    std::vector<std::pair<int, std::string>> shots = options.shots;
    // The single screenshot joins the list as one more shot, at frame 1 or later: a frame count of
    // 0 gives frame 1.
    if (!options.screenshot.empty()) shots.emplace_back(std::max(options.frames, 1), options.screenshot);
    // Stays 0 without shots, and the loop then runs until BeginFrame returns false. Shots at 30
    // and 90 end the run after frame 90.
    int maxFrames = 0;
    for (const auto& [shotFrame, file] : shots) maxFrames = std::max(maxFrames, shotFrame);
    int status = 0;
    // A replay finishes its level as the simulator's does, so a window shows the same ending.
    TruckTapper tapper(replay ? &*replay : nullptr);
    std::optional<AutoDigger> digger;
    if (options.autoDig) digger.emplace();
    bool fixedStep = replay || digger;
    for (int frame = 1; app.BeginFrame(scene); ++frame) {
        // A replay asks for the time of the frame about to run, hence the + 1. The digger steps at
        // 1/60 s, so its run does not depend on drawing speed; otherwise real time is used.
        float dt = replay ? replay->FrameTime(scene.GetTime().FrameCount() + 1) : fixedStep ? 1.0f / 60.0f : app.DeltaTime();
        if (recorder) recorder->NoteFrameTime(dt);
        session.Frame(dt);
        if (frame == 1 && !options.screen.empty() && session.SceneName() == "Game")
            if (auto* ui = scene.FindService<GameUIManager>()) ui->ShowForPreview(options.screen);
        // Runs after the session's step, so input fed here is first seen by the next frame. In
        // ordinary play the level stays null and the player alone gives input.
        if (Level* level = fixedStep ? session.CurrentLevel() : nullptr) {
            if (digger) digger->Step(session, *level, scene.GetSystem<InputSystem>());
            tapper.Step(session, *level, scene.GetSystem<InputSystem>());
        }
        app.Render(scene);
        // Decided here but acted on after EndFrame, so the last frame is still saved and
        // completed.
        bool last = maxFrames > 0 && frame >= maxFrames;
        for (const auto& [shotFrame, file] : shots)
            if (shotFrame == frame && !app.SaveScreenshot(file)) status = 1;
        app.EndFrame();
        if (last) break;
    }
    // Written only once the loop has ended; the early returns above leave no recording. A failed
    // save changes the exit status.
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

/// Plays one level headless and prints the result as one JSON line.
int PlayHeadless(const LaunchOptions& options) {
    HeadlessPlayOptions play;
    // A level must have been given before this is called.
    play.level = *options.level;
    play.seed = options.seed;
    play.seconds = options.seconds;
    play.autoDig = options.autoDig;
    if (!options.replay.empty()) {
        std::string error;
        play.recording = InputRecording::Load(options.replay, error);
        if (!play.recording) {
            std::cerr << "dunefall-sim: " << error << "\n";
            return 2;
        }
    }
    HeadlessPlayResult result = PlayLevelHeadless(play);
    if (!result.error.empty()) {
        std::cerr << "dunefall-sim: " << result.error << "\n";
        return result.unknownLevel ? 2 : 1;
    }
    // Only the result goes to standard output; errors go to standard error, so a script can parse
    // the output as it stands.
    std::cout << result.ToJson().dump() << "\n";
    return 0;
}

}  // namespace

int RunSim(SimCommand command, const LaunchOptions& options) {
    ApplyCommon(options);
    // Comes before the switch, so it holds for every command.
    AudioDevice::ForceSilent(true);
    switch (command) {
        case SimCommand::DumpConfig: return DumpConfig(options);
        case SimCommand::DumpSave: return DumpSave(options);
        case SimCommand::SetSave: return SetSave(options);
        case SimCommand::Economy: return PrintEconomy(options);
        case SimCommand::City: return RunCityTool(options);
        case SimCommand::Play: SdkBootstrap::Init(options); return PlayHeadless(options);
        case SimCommand::Check:
            SdkBootstrap::Init(options);
            if (!options.generated.empty()) return RunGeneratedCheck(options.generated, options.jobs, std::cout, std::cerr);
            return RunLevelCheck(options, std::cout);
        case SimCommand::Campaign: return RunCampaignTool(options, std::cout);
        case SimCommand::None: break;
    }
    std::cerr << "dunefall-sim: no command given (see --help)\n";
    return 2;
}

}  // namespace df
