/*
 * Plays one level without a window, faster or slower than real time, and returns the outcome.
 * SelectStartLevel must run before the session starts, since it settles which level the game
 * manager will build. PlayLevelHeadless then advances the session frame by frame, while an
 * optional recording, an optional AutoDigger and the TruckTapper supply touches through the same
 * input system. The play ends on the result screen, at the time limit, when a callback stops it,
 * or when nothing more can be expected to happen.
 */
#include "shell/HeadlessPlay.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "balls/BallsCounter.h"
#include "core/GameManager.h"
#include "shell/AutoDigger.h"
#include "shell/GameSession.h"
#include "levels/ILevelDefinition.h"
#include "levels/Level.h"
#include "levels/LevelConfigEntry.h"
#include "levels/LevelLoader.h"
#include "platform/input/Input.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "progress/GameData.h"
#include "ui/ForceRestartPanel.h"

namespace df {

namespace {

/// Frames the truck waits, once the minimum is in, with everything at rest before it is tapped.
constexpr int kSettledFramesBeforeTap = 30;
/// Frames with nothing moving, after the recording is over, that end a play that cannot win.
constexpr int kSettledFramesBeforeGivingUp = 120;

}  // namespace

/// The catalogue name of the hand-made level `level` (a name or a 1-based number) asks for;
/// empty where the game builds the level itself (a generated entry, an index past the list).
std::string ExpectedHandMadeLevel(const std::string& level) {
    auto catalogue = LevelLoader::EffectiveCatalogue(LevelConfigEntry().GetValue());
    std::string name = level;
    // Names that are not in the main catalogue, such as bonus levels, do not resolve and are
    // expected back unchanged. A number past the list gives an empty result, which switches off
    // the caller's comparison.
    if (auto index = GameSession::ResolveLevel(level)) {
        if (*index >= static_cast<int>(catalogue.levels.size())) return {};
        name = catalogue.levels[static_cast<size_t>(*index)];
    }
    return name.rfind("Auto:", 0) == 0 ? std::string() : name;
}

// The taps use a finger number above those in the recording, so they cannot be mixed up with a
// replayed touch: with fingers 0 and 1 recorded, the tapper uses at least 2.
TruckTapper::TruckTapper(const InputRecording* replay) {
    if (replay)
        for (const auto& e : replay->events) _finger = std::max(_finger, e.finger + 1);
}

// Called once per frame; returns true from the moment the level's finish is under way, and stays
// true. Until then it taps the truck when enough balls are in and everything has come to rest.
bool TruckTapper::Step(GameSession& session, Level& level, InputSystem& input) {
    if (_done) return true;
    GameManager* gm = session.Manager();
    if (level.LevelFinishForced() || (gm && gm->GetState() != GameManager::State::Playing)) return _done = true;
    if (!level.MinBallsCollected() || !level.FinishBucket) {
        _settledFrames = 0;
        return false;
    }
    // One moving frame sets the count back to 0, so the first tap comes on the 31st settled frame
    // in a row. Later taps keep at least two frames between them, in case one had no effect.
    _settledFrames = level.IsEverythingSettled() ? _settledFrames + 1 : 0;
    int64_t frame = session.GetScene().GetTime().FrameCount();
    if (_settledFrames > kSettledFramesBeforeTap && frame >= _lastTapFrame + 2) {
        // The tap goes to a point 0.6 world units above the bucket's position and is converted
        // anew each time, as the camera may have moved.
        Vec2 p = session.WorldToScreen(level.FinishBucket->GetTransform().Position() + Vec3{0, 0.6f, 0});
        input.Feed({InputEvent::Kind::FingerDown, _finger, p});
        input.Feed({InputEvent::Kind::FingerUp, _finger, p});
        _lastTapFrame = frame;
        if (_firstTapFrame == 0) _firstTapFrame = frame;
    }
    return false;
}

bool KeepDigging(GameSession& session) {
    ForceRestartPanel* panel = session.GetScene().FindObjectOfType<ForceRestartPanel>();
    if (!panel || !panel->IsShowing()) return false;
    // As the "keep digging" button, without waiting for the fade: nothing is drawn here.
    panel->HideImmediately();
    return true;
}

// A number or main catalogue name is stored as the saved level, and a forced name is cleared so
// one left from an earlier play cannot take over. Bonus and fallback levels have no main index, so
// they are forced by name, provided their template exists.
bool SelectStartLevel(const std::string& level) {
    if (auto index = GameSession::ResolveLevel(level)) {
        GameData data(false);
        data.SetLevel(*index);
        GameManager::ForceNextLevel({});
        return true;
    }
    auto catalogue = LevelLoader::EffectiveCatalogue(LevelConfigEntry().GetValue());
    for (const auto* list : {&catalogue.bonusLevels, &catalogue.fallbackLevels})
        for (const auto& name : *list)
            if (name == level && Resources::Exists("Levels/" + name)) {
                GameManager::ForceNextLevel(name);
                return true;
            }
    return false;
}

// Optional entries are left out when they have nothing to say: no "bonus" on a normal level, no
// "tappedFrame" without a tap. Times are rounded for reading, so 12.34567 s becomes 12.346. The
// error text is not included, so callers must look at it themselves.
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
    if (!digger.empty()) out["digger"] = digger;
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
    // A seed given in the options wins over the recording's, and without either it is 1. The
    // screen comes from the recording because its touches are in that screen's pixels.
    GameSession session(options.seed.value_or(replay ? replay->seed : 1), replay ? replay->screen : Vec2{540, 960});
    if (replay) session.GetScene().GetSystem<TouchReplayer>().SetRecording(*replay);
    if (!session.Start() || !session.Manager()) {
        // Clears the forced name, so a later session in this process does not start with the level
        // meant for this one.
        GameManager::ForceNextLevel({});
        result.error = "the game scene could not be built";
        return result;
    }
    if (options.onStarted) options.onStarted(session);
    if (replay) session.GetScene().GetSystem<TouchReplayer>().FeedNextFrame();
    auto frameTime = [&](int64_t frame) { return replay ? replay->FrameTime(frame) : 1.0f / 60.0f; };
    auto step = [&]() {
        int64_t frame = session.GetScene().GetTime().FrameCount() + 1;
        // Clamped again here, so --seconds bounds the run whatever a recording built in code says.
        float dt = std::clamp(frameTime(frame), static_cast<float>(InputRecording::kMinFrameTime),
                              static_cast<float>(InputRecording::kMaxFrameTime));
        // Clamping cannot repair a NaN, and adding one to simulatedSeconds would make the time
        // comparison fail and end the play.
        if (!std::isfinite(dt)) dt = 1.0f / 60.0f;
        session.Frame(dt);
        result.simulatedSeconds += dt;
        return !options.afterFrame || options.afterFrame(session, frame);
    };
    // The level is looked up after this first frame, because the game builds it while running and
    // not in Start().
    bool keepGoing = step();
    Level* level = session.CurrentLevel();
    if (!level) {
        result.error = "no level was built";
        return result;
    }
    // The level can be destroyed during play, so the loop asks the handle again each time instead
    // of keeping the pointer.
    Handle<Level> levelHandle(level);
    result.ballsOnStart = level->BallsOnStart;
    result.ballsToWin = level->BallsToWin;
    result.level = level->definition ? level->definition->GetName() : "";
    // The game itself plays a fallback for a level it cannot load; a tool asked for that level
    // must say so instead of reporting on another one.
    if (std::string expected = ExpectedHandMadeLevel(options.level); !expected.empty() && expected != result.level) {
        result.error = "level '" + expected + "' could not be loaded (its template is missing or broken: see the log); " +
                       "the game would play '" + result.level + "' instead";
        return result;
    }
    GameManager* gm = session.Manager();
    result.bonus = gm->IsBonusLevel();
    InputSystem& input = session.GetScene().GetSystem<InputSystem>();
    TruckTapper tapper(replay);
    std::optional<AutoDigger> digger;
    if (options.autoDig) digger.emplace();
    int settledFrames = 0;
    while (keepGoing && result.simulatedSeconds < options.seconds && gm->GetState() != GameManager::State::ResultScreen) {
        Level* current = levelHandle.Get();
        if (!current) break;
        bool finishing = current->MinBallsCollected() && current->FinishBucket;
        bool replayOver = !replay || session.GetScene().GetSystem<TouchReplayer>().Finished();
        // The digger waits for the end of the recording, so its touches do not interfere with the
        // replayed ones.
        if (digger && replayOver) digger->Step(session, *current, input);
        // The tapper's step stands first in the condition so that it runs each frame. Giving up is
        // considered just when the minimum is not in, nothing moves, 3 seconds have passed and
        // neither recording nor digger has work left.
        if (!tapper.Step(session, *current, input) && !finishing && current->IsEverythingSettled() &&
            result.simulatedSeconds > 3.0 && replayOver && !(digger && digger->Busy())) {
            // The 121st counted frame ends the play, about two seconds at 1/60 s. The count is a
            // total for the whole play.
            if (++settledFrames > kSettledFramesBeforeGivingUp) break;
        }
        keepGoing = step();
    }
    result.frames = session.GetScene().GetTime().FrameCount();
    result.tappedFrame = tapper.FirstTapFrame();
    Level* current = levelHandle.Get();
    result.delivered = current && current->FinishBucket ? current->FinishBucket->GetTotalContactedBalls() : 0;
    result.won = gm->GetState() == GameManager::State::ResultScreen;
    // After a win the stars come from the session data; otherwise they are what the level would
    // give at this point, or 0 if it is gone.
    result.stars = result.won ? gm->sessionData.StarsForLevel : (current ? current->GetStars() : 0);
    if (digger) result.digger = digger->Summary();
    result.wallMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    // Runs while the session still exists, so the callback can look into the final scene. The
    // early returns with an error do not reach it.
    if (options.onFinished) options.onFinished(session, result);
    return result;
}

}  // namespace df
