#include "shell/HeadlessPlay.h"

#include <chrono>
#include <cmath>

#include "balls/BallsCounter.h"
#include "core/GameManager.h"
#include "shell/GameSession.h"
#include "levels/ILevelDefinition.h"
#include "levels/Level.h"
#include "levels/LevelConfigEntry.h"
#include "platform/input/Input.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "progress/GameData.h"

namespace df {

namespace {

/// Frames the truck waits, once the minimum is in, with everything at rest before it is tapped.
constexpr int kSettledFramesBeforeTap = 30;
/// Frames with nothing moving, after the recording is over, that end a play that cannot win.
constexpr int kSettledFramesBeforeGivingUp = 120;

}  // namespace

bool TruckTapper::Step(GameSession& session, Level& level, InputSystem& input) {
    if (_tapped) return true;
    if (!level.MinBallsCollected() || !level.FinishBucket) {
        _settledFrames = 0;
        return false;
    }
    _settledFrames = level.IsEverythingSettled() ? _settledFrames + 1 : 0;
    if (_settledFrames <= kSettledFramesBeforeTap) return false;
    Vec2 p = session.WorldToScreen(level.FinishBucket->GetTransform().Position() + Vec3{0, 0.6f, 0});
    input.Feed({InputEvent::Kind::FingerDown, 0, p});
    input.Feed({InputEvent::Kind::FingerUp, 0, p});
    _tapped = true;
    return true;
}

bool SelectStartLevel(const std::string& level) {
    if (auto index = GameSession::ResolveLevel(level)) {
        GameData data(false);
        data.SetLevel(*index);
        GameManager::ForceNextLevel({});
        return true;
    }
    auto catalogue = LevelConfigEntry().GetValue();
    for (const auto* list : {&catalogue.bonusLevels, &catalogue.fallbackLevels})
        for (const auto& name : *list)
            if (name == level && Resources::Exists("Levels/" + name)) {
                GameManager::ForceNextLevel(name);
                return true;
            }
    return false;
}

nlohmann::ordered_json HeadlessPlayResult::ToJson() const {
    nlohmann::ordered_json out;
    out["level"] = level;
    if (bonus) out["bonus"] = true;
    out["ballsOnStart"] = ballsOnStart;
    out["ballsToWin"] = ballsToWin;
    out["delivered"] = delivered;
    out["stars"] = stars;
    out["won"] = won;
    out["simulatedSeconds"] = std::round(simulatedSeconds * 1000.0) / 1000.0;
    out["frames"] = frames;
    if (tappedFrame > 0) out["tappedFrame"] = tappedFrame;
    out["wallMilliseconds"] = std::round(wallMilliseconds * 10.0) / 10.0;
    return out;
}

HeadlessPlayResult PlayLevelHeadless(const HeadlessPlayOptions& options) {
    HeadlessPlayResult result;
    if (!SelectStartLevel(options.level)) {
        result.error = "Unknown level '" + options.level + "': give a catalogue name or a number from 1";
        result.unknownLevel = true;
        return result;
    }
    const InputRecording* replay = options.recording ? &*options.recording : nullptr;
    auto wallStart = std::chrono::steady_clock::now();
    GameSession session(options.seed.value_or(replay ? replay->seed : 1), replay ? replay->screen : Vec2{540, 960});
    if (replay) session.GetScene().GetSystem<TouchReplayer>().SetRecording(*replay);
    if (!session.Start() || !session.Manager()) {
        GameManager::ForceNextLevel({});
        result.error = "the game scene could not be built";
        return result;
    }
    if (options.onStarted) options.onStarted(session);
    if (replay) session.GetScene().GetSystem<TouchReplayer>().FeedNextFrame();
    auto frameTime = [&](int64_t frame) { return replay ? replay->FrameTime(frame) : 1.0f / 60.0f; };
    auto step = [&]() {
        int64_t frame = session.GetScene().GetTime().FrameCount() + 1;
        float dt = frameTime(frame);
        session.Frame(dt);
        result.simulatedSeconds += dt;
        return !options.afterFrame || options.afterFrame(session, frame);
    };
    bool keepGoing = step();
    Level* level = session.CurrentLevel();
    if (!level) {
        result.error = "no level was built";
        return result;
    }
    Handle<Level> levelHandle(level);
    result.ballsOnStart = level->BallsOnStart;
    result.ballsToWin = level->BallsToWin;
    result.level = level->definition ? level->definition->GetName() : "";
    GameManager* gm = session.Manager();
    result.bonus = gm->IsBonusLevel();
    InputSystem& input = session.GetScene().GetSystem<InputSystem>();
    TruckTapper tapper;
    int settledFrames = 0;
    while (keepGoing && result.simulatedSeconds < options.seconds && gm->GetState() != GameManager::State::ResultScreen) {
        Level* current = levelHandle.Get();
        if (!current) break;
        if (!tapper.Tapped() && current->MinBallsCollected() && current->FinishBucket) {
            if (tapper.Step(session, *current, input)) result.tappedFrame = session.GetScene().GetTime().FrameCount();
        } else if (!tapper.Tapped() && current->IsEverythingSettled() && result.simulatedSeconds > 3.0 &&
                   (!replay || session.GetScene().GetSystem<TouchReplayer>().Finished())) {
            if (++settledFrames > kSettledFramesBeforeGivingUp) break;
        }
        keepGoing = step();
    }
    result.frames = session.GetScene().GetTime().FrameCount();
    Level* current = levelHandle.Get();
    result.delivered = current && current->FinishBucket ? current->FinishBucket->GetTotalContactedBalls() : 0;
    result.won = gm->GetState() == GameManager::State::ResultScreen;
    result.stars = result.won ? gm->sessionData.StarsForLevel : (current ? current->GetStars() : 0);
    result.wallMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

}  // namespace df
