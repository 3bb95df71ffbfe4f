/*
 * Drives the game through its level list without a display and reports each level as JSON.
 * RunCampaign loops over steps: it reads the level index from the save, picks a recorded solution
 * or the automatic digger, plays through PlayLevelHeadless and presses "next" from the onFinished
 * callback. The save is the state shared between steps, so the next index comes from it, while a
 * bonus level the game offers is carried over by name in a local. RunCampaignTool wraps this for
 * the command line; SdkBootstrap::Init must have run before RunCampaign touches the save.
 */
#include "shell/Campaign.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>

#include "core/GameManager.h"
#include "levels/ILevelDefinition.h"
#include "levels/Level.h"
#include "levels/LevelConfigEntry.h"
#include "levels/LevelLoader.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "progress/CarsData.h"
#include "progress/GameData.h"
#include "shell/GameSession.h"
#include "shell/HeadlessPlay.h"
#include "shell/LevelChecker.h"
#include "shell/SdkBootstrap.h"
#include "ui/GameUIManager.h"

namespace df {

namespace {

/// Longest a level may take, solution and finish included.
constexpr double kSecondsPerLevel = 60.0;
/// Frames the skip may take to reach the result screen (its countdown is a fraction of a second).
constexpr int kSkipFrames = 600;

const char* StateName(CarDataState state) {
    switch (state) {
        case CarDataState::LOCKED: return "locked";
        case CarDataState::UNLOCKED: return "unlocked";
        case CarDataState::NOT_RECEIVED: return "not received";
        case CarDataState::PLAYABLE: return "playable";
    }
    return "?";
}

/// The recorded solution of a hand-made level, if it has one that records this very level.
std::optional<InputRecording> SolutionOf(const std::string& name) {
    // Generated entries carry a colon, as in "Auto:...", and have no solution file; an empty name
    // means the index lies past the catalogue.
    if (name.empty() || name.find(':') != std::string::npos) return std::nullopt;
    // The error_code overload keeps exists() from throwing; a failed lookup then counts as having
    // no solution.
    std::error_code ec;
    std::string file = LevelChecker::SolutionPath(name);
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::string error;
    auto recording = InputRecording::Load(file, error);
    if (!recording) std::cerr << "dunefall-sim: " << error << "\n";
    // A recording made for another level would replay the wrong input, so a name mismatch also
    // means no solution.
    if (!recording || recording->level != name) return std::nullopt;
    return recording;
}

/// A lost or unplayable level is skipped as the game's skip button does, so the result screen
/// comes and the campaign can take its "next".
bool SkipToResult(GameSession& session) {
    GameManager* gm = session.Manager();
    if (!gm) return false;
    // Outside Playing, for example when the loss is already being handled, no skip is asked for
    // and the loop below just waits.
    if (gm->GetState() == GameManager::State::Playing) gm->SkipLevel();
    // At 1/60 s a frame, 600 frames allow 10 simulated seconds; no frame runs if the result screen
    // is already up.
    for (int i = 0; i < kSkipFrames && gm->GetState() != GameManager::State::ResultScreen; ++i)
        session.Frame(1.0f / 60.0f);
    return gm->GetState() == GameManager::State::ResultScreen;
}

}  // namespace

// ordered_json keeps insertion order, so the keys print in the order written here. "entry",
// "skipped" and "error" appear only when they apply, so a reader must treat them as optional.
nlohmann::ordered_json CampaignStep::ToJson() const {
    nlohmann::ordered_json out;
    out["index"] = index;
    out["name"] = name;
    if (!entry.empty()) out["entry"] = entry;
    out["bonus"] = bonus;
    out["solution"] = solution;
    out["ballsToWin"] = ballsToWin;
    out["delivered"] = delivered;
    out["stars"] = stars;
    out["won"] = won;
    out["gems"] = gems;
    if (skipped) out["skipped"] = true;
    // Rounded to hundredths: 12.3456 becomes 1234.56, then 1235, then 12.35.
    out["simulatedSeconds"] = std::round(simulatedSeconds * 100.0) / 100.0;
    if (!error.empty()) out["error"] = error;
    return out;
}

nlohmann::ordered_json DescribeSave() {
    GameData data(true);
    nlohmann::ordered_json save;
    // The save counts levels from 0, the report from 1.
    save["level"] = data.GetLevel() + 1;
    save["gems"] = data.GetGemCount();
    save["keys"] = data.GetKeysAmount();
    int stars = 0, starred = 0;
    // The bound includes the current level; levels without a star record add to neither count.
    for (int i = 0; i <= data.GetLevel(); ++i)
        if (data.HasLevelStars(i)) stars += data.GetLevelStars(i), ++starred;
    save["stars"] = stars;
    save["levelsWithStars"] = starred;
    // Without car data the car keys, "gemsIncreaseSteps" included, are left out altogether.
    if (CarsData* cars = data.GetCarsData()) {
        save["selectedCar"] = cars->GetSelectedCarId();
        int owned = 0;
        for (const CarData* car : cars->GetCars())
            if (car->GetState() != CarDataState::LOCKED) ++owned;
        save["carsNotLocked"] = owned;
        CarData& target = cars->GetNextTargetCar();
        save["targetCar"] = {{"id", target.Id},
                             {"state", StateName(target.GetState())},
                             {"unlockProgress", target.GetUnlockProgress()},
                             {"unlockTarget", target.GetUnlockProgressTarget()},
                             {"level", target.GetLevel()},
                             {"levelProgress", target.GetLevelProgress()}};
        save["gemsIncreaseSteps"] = {{"approved", cars->GetGemsIncreaseStepsApproved()},
                                     {"pending", cars->GetGemsIncreaseStepsPending()}};
    }
    return save;
}

CampaignResult RunCampaign(const CampaignOptions& options) {
    CampaignResult result;
    const Data::LevelConfig catalogue = LevelLoader::EffectiveCatalogue(LevelConfigEntry().GetValue());
    // The bonus level the game chose when "next" was pressed; empty: the saved main level.
    std::string bonusDue;
    std::set<std::string> toldOnce;
    // A campaign makes progress on every step; this only guards against a flow that stops moving.
    const int maxSteps = 3 * options.through + 10;
    // With through = 10 the loop ends after at most 40 steps, bonus levels included.
    for (int guard = 0; guard < maxSteps; ++guard) {
        // Read afresh on each step, because pressing "next" moves the level in the save rather
        // than in this loop.
        int index = GameData(false).GetLevel();
        // The index is 0-based: with through = 10, index 9 is the last main level and 10 stops the
        // loop. A bonus level still due is played first, even when the save is already past the
        // limit.
        if (bonusDue.empty() && index >= options.through) break;
        CampaignStep step;
        step.index = index;
        step.bonus = !bonusDue.empty();
        step.name = step.bonus ? bonusDue
                               : (index < static_cast<int>(catalogue.levels.size()) ? catalogue.levels[static_cast<size_t>(index)]
                                                                                    : std::string());
        HeadlessPlayOptions play;
        // A bonus level is requested by name, a main level by its 1-based number.
        play.level = step.bonus ? bonusDue : std::to_string(index + 1);
        if (!step.bonus && (step.name.empty() || step.name.find(':') != std::string::npos)) {
            // A generated entry (or one past the list): the game builds it, or plays a fallback
            // level in its place when it cannot; a look at its first frame tells which.
            HeadlessPlayOptions probe = play;
            // The probe is copied before the recording and callbacks are set, so it neither digs
            // nor presses "next". If it fails, the catalogue name stays and "entry" remains empty.
            probe.seconds = 0.001;
            LogCapture quiet;
            quiet.SetSilent(true);
            if (HeadlessPlayResult first = PlayLevelHeadless(probe); first.error.empty() && !first.level.empty()) {
                step.entry = step.name;
                step.name = first.level;
            }
        }
        // Must follow the probe, which may have replaced the name with that of the fallback level
        // the solution belongs to.
        play.recording = SolutionOf(step.name);
        play.autoDig = !play.recording && options.autoDig;
        step.solution = play.recording ? "recorded" : play.autoDig ? "auto" : "none";
        // With neither a recording nor the digger, 0.05 s is enough to start the level before
        // onFinished skips it.
        play.seconds = play.recording || play.autoDig ? kSecondsPerLevel : 0.05;
        play.afterFrame = [](GameSession& session, int64_t) {
            KeepDigging(session);
            return true;
        };
        bool advanced = false;
        std::string next;
        // Runs inside PlayLevelHeadless while the session is still alive, and fills step, advanced
        // and next by reference. Each early return leaves advanced false, which sends the step to
        // the fallback after the play.
        play.onFinished = [&](GameSession& session, const HeadlessPlayResult& played) {
            GameManager* gm = session.Manager();
            if (!gm || !played.error.empty()) return;
            if (Level* level = session.CurrentLevel(); level && level->definition) step.name = level->definition->GetName();
            step.won = played.won;
            step.skipped = !played.won;
            if (!played.won && !SkipToResult(session)) return;
            step.gems = gm->sessionData.LevelGemsReward;
            GameUIManager* ui = session.GetScene().FindService<GameUIManager>();
            if (!ui) return;
            // The victory screen comes through a fade; its next level pays what the level earned.
            for (int i = 0; i < kSkipFrames && !ui->GetScreenManager().GetCurrentScreen(); ++i) session.Frame(1.0f / 60.0f);
            ui->PressNextLevel();
            advanced = true;
            // After the press the session's current level is the one that follows, so a bonus
            // level can be named here.
            Level* now = session.CurrentLevel();
            if (gm->IsBonusLevel() && now && now->definition) next = now->definition->GetName();
        };
        HeadlessPlayResult played;
        {
            // Every scene logs the same content troubles (a missing chunk): each is told once.
            LogCapture capture;
            // Captured records stay off the normal log; those of Warning level and above are
            // printed below, once per distinct text over the whole campaign.
            capture.SetSilent(true);
            played = PlayLevelHeadless(play);
            for (const auto& r : capture.Records())
                if (r.level >= LogLevel::Warning && toldOnce.insert(r.text).second)
                    std::cerr << (r.level == LogLevel::Error ? "[error] " : "[warning] ") << r.text << "\n";
        }
        step.error = played.error;
        step.ballsToWin = played.ballsToWin;
        step.delivered = played.delivered;
        step.stars = played.won ? played.stars : 0;
        step.simulatedSeconds = played.simulatedSeconds;
        if (step.name.empty()) step.name = played.level;
        if (!advanced) {
            // Unplayable here (a level that does not load): a player would never see it, so the
            // campaign moves the save past it rather than stopping.
            if (step.error.empty()) step.error = "the result screen never came";
            step.skipped = true;
            step.solution = "none";
            // Without this the next step would read the same index and replay the level until the
            // guard ran out. A bonus level leaves the save alone: clearing next is enough to
            // return to the main level.
            if (!step.bonus) GameData(false).SetLevel(index + 1);
            next.clear();
        }
        bonusDue = next;
        if (!step.won && !step.bonus) ++result.notWon;
        // Reported before the move below, which leaves step emptied.
        if (options.onStep) options.onStep(step);
        result.steps.push_back(std::move(step));
    }
    result.save = DescribeSave();
    return result;
}

int RunCampaignTool(const LaunchOptions& options, std::ostream& out) {
    LaunchOptions effective = options;
    std::string scratch;
    if (effective.dataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "dunefall-campaign-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place with the name it created, so it needs the
        // string's own writable buffer.
        if (!mkdtemp(pattern.data())) {
            std::cerr << "dunefall-sim: cannot make a temporary data folder\n";
            return 1;
        }
        // A non-empty scratch marks the folder as created here; one named by the caller is never
        // removed.
        scratch = effective.dataDir = pattern;
    }
    SdkBootstrap::Init(effective);
    CampaignOptions campaign;
    campaign.through = options.campaignThrough;
    campaign.autoDig = options.campaignAuto;
    bool lost = false;
    campaign.onStep = [&](const CampaignStep& step) {
        // Flushed per level so a reader of the stream can follow a long run.
        out << step.ToJson().dump() << "\n" << std::flush;
        lost = lost || (step.solution == "recorded" && !step.won);
    };
    CampaignResult result = RunCampaign(campaign);
    int won = 0, bonus = 0, skipped = 0, stars = 0;
    for (const auto& s : result.steps) {
        won += s.won ? 1 : 0;
        bonus += s.bonus ? 1 : 0;
        skipped += s.skipped ? 1 : 0;
        // Stars from bonus levels are left out of the total, though their wins count in "won".
        stars += s.won && !s.bonus ? s.stars : 0;
    }
    nlohmann::ordered_json summary;
    summary["played"] = result.steps.size();
    summary["bonus"] = bonus;
    summary["won"] = won;
    summary["skipped"] = skipped;
    summary["stars"] = stars;
    summary["save"] = result.save;
    out << summary.dump() << "\n";
    SdkBootstrap::Shutdown();
    if (!scratch.empty()) {
        // Cleanup comes after Shutdown because the save lives in this folder; the error_code keeps
        // a failed removal from throwing or changing the exit status.
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    return lost ? 1 : 0;
}

}  // namespace df
