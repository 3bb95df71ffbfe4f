/*
 * Plays levels headless and turns what happens into readable problems, report lines and an exit
 * status. A level's template is first loaded on its own; then a single play serves two checks:
 * callbacks note where the balls start and examine the built level once its pre-cuts are dug, and
 * the play runs on to its result when there is a recording. Findings collect in the report's
 * problem list, and a played level passes when that list is empty. A catalogue run merges repeated
 * names before checking them, then counts the reports by status.
 */
#include "shell/LevelChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>

#include <clipper.hpp>

#include "balls/Ball.h"
#include "balls/FinishPlace.h"
#include "shell/GameContent.h"
#include "shell/SolutionSlack.h"
#include "shell/GeneratedLevelCheck.h"
#include "core/GameManager.h"
#include "shell/GameSession.h"
#include "ground/Convert.h"
#include "ground/Ground.h"
#include "ground/GroundController.h"
#include "ground/HoleInGround.h"
#include "levels/ILevelDefinition.h"
#include "levels/Level.h"
#include "levels/LevelConfigEntry.h"
#include "levels/LevelLoader.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace df {

namespace {

// A coordinate too long for the buffer is cut off by snprintf rather than written past its end.
std::string Point(Vec2 p) {
    char text[48];
    std::snprintf(text, sizeof(text), "(%.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

Vec2 Xy(Vec3 p) { return {p.x, p.y}; }

/// A ball as it was right after the level set itself up.
struct BallAtStart {
    // A handle, because the ball may be gone by the time the level is examined; Get() is tested
    // for null there.
    Handle<Ball> ball;
    std::string owner;  // the spawner or pocket it belongs to
    Vec2 at;
};

using LevelProbe::InsideGround;
using LevelProbe::PreCutsPending;

/// The set-up checks, run on the built level once its pre-cuts are dug.
void CheckBuiltLevel(const std::string& name, Level* level, const std::vector<BallAtStart>& balls,
                     std::vector<std::string>& problems) {
    // Everything further down dereferences the level, so its absence ends the checks here.
    if (!level) {
        problems.push_back("no level was built");
        return;
    }
    // When a template does not load as a level the game builds another one, and checking that
    // one's parts would blame the wrong level, hence the early return below.
    std::string built = level->definition ? level->definition->GetName() : "";
    if (built != name) {
        problems.push_back("the game built '" + built + "' in its place (the template does not load as a level)");
        return;
    }
    Transform& root = level->GetTransform();
    Transform* start = root.Find("StartPoint");
    Transform* back = root.Find("Back");
    // From here on problems are added without returning, so one run lists all the parts that are
    // missing.
    if (!start) problems.push_back("no \"StartPoint\" child");
    if (!back) problems.push_back("no \"Back\" child");
    if (!level->FinishPlace) problems.push_back("no FinishPlace");
    if (!level->GroundController) problems.push_back("no GroundController");
    if (level->BallsOnStart < LevelChecker::kMinBalls)
        problems.push_back("BallsOnStart is " + std::to_string(level->BallsOnStart) + " (at least " +
                           std::to_string(LevelChecker::kMinBalls) + ")");

    // Stays infinite when no GroundController exists, since the loop that lowers it is skipped;
    // the comparison with the lowest ball then has nothing to report.
    float lowestBall = std::numeric_limits<float>::infinity();
    if (const GroundController* ground = level->GroundController.Get()) {
        int buried = 0;
        std::string first;
        for (const auto& b : balls) {
            lowestBall = std::min(lowestBall, b.at.y);
            const Ball* now = b.ball.Get();
            // A ball counts as buried if its starting point is in sand or if it is in sand now.
            // The ground has its pre-cuts by this time, so a ball that started in a pocket they
            // opened is not reported for its starting point.
            bool inside = InsideGround(*ground, b.at) || (now && InsideGround(*ground, Xy(now->GetTransform().Position())));
            if (!inside) continue;
            if (buried++ == 0) first = b.owner + " at " + Point(b.at);
        }
        if (buried > 0)
            problems.push_back(std::to_string(buried) + " ball(s) buried in closed sand, first: " + first);
    }
    if (const FinishPlace* finish = level->FinishPlace.Get()) {
        float y = finish->GetTransform().Position().y;
        // Written as a negated less-than so that equal heights fail too: the finish must be
        // strictly lower.
        if (!balls.empty() && !(y < lowestBall))
            problems.push_back("the FinishPlace (y " + Point(Xy(finish->GetTransform().Position())) +
                               ") is not below the lowest ball (y " + std::to_string(lowestBall) + ")");
        if (back) {
            // The bottom edge is half the plate's x scale under its centre, raised by a 0.05
            // tolerance. With the plate at y 0 and an x scale of 20 the limit is -9.95: a finish
            // at -10 passes, one at -9.9 is reported.
            float bottom = back->Position().y - 0.5f * back->LossyScale().x + 0.05f;
            if (!(y < bottom))
                problems.push_back("the FinishPlace (y " + std::to_string(y) + ") is not below the ground bottom (y " +
                                   std::to_string(bottom) + ")");
        }
    }
}

/// Log errors of a play that concern this level (other catalogue entries load, or fail to, in
/// every game scene and are reported on their own lines).
bool ConcernsLevel(const std::string& text, const std::string& name) {
    // These messages are dropped whatever name they carry; the template of the level being checked
    // has already been loaded separately, with its errors reported there.
    for (const char* other : {"Unable to load level", "Unable to load chunk", "Unable to generate level"})
        if (text.find(other) != std::string::npos) return false;
    // A message that mentions a template folder is kept only if it also holds this level's own
    // path. For a level named Dune, an error about Chunks/A is dropped and one about Levels/Dune
    // is kept.
    for (const char* folder : {"Levels/", "Chunks/"})
        if (text.find(folder) != std::string::npos && text.find("Levels/" + name) == std::string::npos) return false;
    // An error without a template path is put down to the level being played.
    return true;
}

// Adds one list's names to the shared table. The map sorts by name, so the separate order vector
// keeps the catalogue order, and a name enters it only on first sight. A name that is third in
// main and first in bonus ends up once, with "main 3, bonus 1".
void AddLists(std::map<std::string, LevelCheckReport>& byName, std::vector<std::string>& order,
              const std::vector<std::string>& names, const char* list) {
    for (size_t i = 0; i < names.size(); ++i) {
        auto [it, added] = byName.try_emplace(names[i]);
        if (added) {
            it->second.name = names[i];
            order.push_back(names[i]);
        }
        if (!it->second.lists.empty()) it->second.lists += ", ";
        it->second.lists += std::string(list) + " " + std::to_string(i + 1);
    }
}

}  // namespace

// Missing and generated entries return at once and get no solution suffix. A generated entry that
// failed to assemble arrives here as Failed and so prints its reasons, the first after a colon and
// the others after semicolons.
std::string LevelCheckReport::Line() const {
    std::string line = name + " [" + lists + "]: ";
    switch (status) {
        case Status::Ok: line += "OK"; break;
        case Status::Missing: return line + "missing";
        case Status::Generated: return line + "generated, assembled (" + generated + ")";
        case Status::Failed: {
            line += "FAIL";
            for (size_t i = 0; i < problems.size(); ++i) line += (i == 0 ? ": " : "; ") + problems[i];
            break;
        }
    }
    // A replay that ended in an error has no meaningful counts, and its error is already among the
    // problems. The "no solution" note is limited to levels that passed, so a failed level without
    // a replay shows just its reasons.
    if (replay && replay->error.empty())
        line += " (solution: " + std::to_string(replay->delivered) + "/" + std::to_string(replay->ballsOnStart) +
                " delivered, " + std::to_string(replay->stars) + " star(s), " + (replay->won ? "won" : "not won") + ")";
    else if (status == Status::Ok)
        line += " (no solution)";
    return line;
}

std::string LevelChecker::SolutionPath(const std::string& name) {
    return (std::filesystem::path(Resources::Root()) / "Solutions" / (name + ".json")).string();
}

// Runs from the cheapest test to the dearest: the name, the template's existence, loading it, then
// playing it. The lists field is left empty for the caller to fill in.
LevelCheckReport LevelChecker::CheckLevel(const std::string& name) {
    LevelCheckReport report;
    report.name = name;
    // A colon in the name marks a generated entry, which has no template of its own to load;
    // CheckCatalogue assembles it by its index instead.
    if (name.find(':') != std::string::npos) {
        report.status = LevelCheckReport::Status::Generated;
        return report;
    }
    // Asked before loading, so that an absent template is reported as missing and a broken one as
    // failed.
    if (!Resources::Exists("Levels/" + name)) {
        report.status = LevelCheckReport::Status::Missing;
        return report;
    }
    {
        GameContent::Register();  // the named materials and meshes templates refer to
        LogCapture capture;
        // The capture lives only as long as this block, so its records cover just the template
        // load. They are added unfiltered, as nothing else is loading.
        if (!Resources::Load("Levels/" + name)) {
            report.status = LevelCheckReport::Status::Failed;
            report.problems.push_back("the template does not load");
            for (const auto& r : capture.Records())
                if (r.level == LogLevel::Error) report.problems.push_back(r.text);
            return report;
        }
    }

    HeadlessPlayOptions play;
    play.level = name;
    std::string solution = SolutionPath(name);
    std::error_code ec;
    // With an error code, a path that cannot be examined counts as no solution instead of
    // throwing.
    if (std::filesystem::exists(solution, ec)) {
        std::string error;
        play.recording = InputRecording::Load(solution, error);
        // An unreadable recording is a problem, yet the level is still built and gets its set-up
        // checks. One made for another level is reported and replayed all the same.
        if (!play.recording) report.problems.push_back("solution: " + error);
        else if (play.recording->level != name)
            report.problems.push_back("solution: it records level '" + play.recording->level + "'");
    }
    bool replaying = play.recording.has_value();
    // Without a recording the play is needed only for the set-up checks: 60 / 30.0 gives 2
    // simulated seconds in place of the default 30.
    if (!replaying) play.seconds = kMaxSetUpFrames / 30.0;

    // The callbacks hold these two by reference, so both must live until PlayLevelHeadless has
    // returned.
    std::vector<BallAtStart> balls;
    bool checked = false;
    play.onStarted = [&](GameSession& session) {
        // No level exists yet when onStarted runs, so the ball positions are taken from the
        // LevelStarted event, before later frames can move them.
        session.Manager()->GetEvents().LevelStarted.Add([&balls, &session] {
            Level* level = session.CurrentLevel();
            if (!level) return;
            for (Ball* ball : level->GetGameObject().GetComponentsInChildren<Ball>(true)) {
                Transform* parent = ball->GetTransform().Parent();
                balls.push_back({Handle<Ball>(ball), "ball of '" + (parent ? parent->GetGameObject().Name() : std::string("?")) + "'",
                                 Xy(ball->GetTransform().Position())});
            }
        });
    };
    // Returning true lets the play go on. The level is examined once, in the first frame from 2 on
    // with no pre-cuts pending, or in frame 60 even if some still are. A level that is still null
    // at frame 2 is examined as well, which reports that none was built.
    play.afterFrame = [&](GameSession& session, int64_t frame) {
        if (checked) return true;
        Level* level = session.CurrentLevel();
        if (frame < 2 || (level && PreCutsPending(*level) && frame < kMaxSetUpFrames)) return true;
        CheckBuiltLevel(name, level, balls, report.problems);
        checked = true;
        // Without a recording there is nothing more to learn and the play stops; with one it goes
        // on to its result.
        return replaying;
    };

    LogCapture capture;
    // The play writes the level to open on into the current save, so a fresh store takes its place
    // for the rest of this function.
    ScopedPrefsStore freshSave;
    HeadlessPlayResult result = PlayLevelHeadless(play);
    // A play that could not run also leaves the level unchecked, so only the cause is reported.
    if (!result.error.empty()) report.problems.push_back(result.error);
    else if (!checked) report.problems.push_back("the play ended before the level could be checked");
    for (const auto& r : capture.Records())
        if (r.level == LogLevel::Error && ConcernsLevel(r.text, name)) report.problems.push_back("error: " + r.text);
    // The result is judged only if the play ran without an error: it must win and, outside bonus
    // levels, earn a star. It is stored even when it falls short, so that the report line can show
    // the counts.
    if (replaying) {
        if (result.error.empty() && !result.won)
            report.problems.push_back("the solution does not win (" + std::to_string(result.delivered) + " of " +
                                      std::to_string(result.ballsToWin) + " needed delivered)");
        else if (result.error.empty() && !result.bonus && result.stars < 1)
            report.problems.push_back("the solution wins with no star");
        report.replay = result;
    }
    // Derived last, from the whole list, so adding a problem anywhere above is enough to fail the
    // level.
    report.status = report.problems.empty() ? LevelCheckReport::Status::Ok : LevelCheckReport::Status::Failed;
    return report;
}

std::vector<LevelCheckReport> LevelChecker::CheckCatalogue(const Data::LevelConfig& catalogue) {
    std::map<std::string, LevelCheckReport> byName;
    std::vector<std::string> order;
    AddLists(byName, order, catalogue.levels, "main");
    AddLists(byName, order, catalogue.bonusLevels, "bonus");
    AddLists(byName, order, catalogue.fallbackLevels, "fallback");
    std::vector<LevelCheckReport> reports;
    for (const auto& name : order) {
        LevelCheckReport report = CheckLevel(name);
        report.lists = byName[name].lists;
        if (report.status == LevelCheckReport::Status::Generated) {
            // A generated entry of the main list is assembled where the game builds it.
            auto at = std::find(catalogue.levels.begin(), catalogue.levels.end(), name);
            // CheckIndex is given the 0-based position in the main list: the entry shown as "main
            // 3" is index 2.
            GeneratedLevelReport built = GeneratedLevelCheck::CheckIndex(static_cast<int>(at - catalogue.levels.begin()), false);
            char detail[64];
            std::snprintf(detail, sizeof(detail), "%d chunks, %.0f high, %d balls", built.chunks,
                          static_cast<double>(built.height), built.ballsOnStart);
            report.generated = detail;
            // Problems found while assembling turn the entry from Generated into Failed, which
            // also makes the whole run fail.
            if (!built.assembled) report.problems.push_back("not assembled: the game built '" + built.built + "'");
            for (const auto& p : built.problems) report.problems.push_back(p);
            if (!report.problems.empty()) report.status = LevelCheckReport::Status::Failed;
        }
        reports.push_back(std::move(report));
    }
    return reports;
}

// Tests existence only; a chunk template that exists but does not load is not listed here.
std::vector<std::string> LevelChecker::MissingChunks(const Data::LevelConfig& catalogue) {
    std::vector<std::string> missing;
    for (const auto& chunk : catalogue.chunks)
        if (!Resources::Exists("Chunks/" + chunk)) missing.push_back(chunk);
    return missing;
}

// Only failed levels make the result false: missing levels and chunks are printed and counted but
// do not fail the run. The chunk count must be the size of the list the missing ones came from, or
// the unsigned subtraction would wrap; 40 chunks with 2 missing print as 38 present.
bool LevelChecker::Print(const std::vector<LevelCheckReport>& reports, const std::vector<std::string>& missingChunks,
                         size_t chunkCount, std::ostream& out) {
    int ok = 0, failed = 0, missing = 0, generated = 0;
    for (const auto& r : reports) {
        out << r.Line() << "\n";
        switch (r.status) {
            case LevelCheckReport::Status::Ok: ++ok; break;
            case LevelCheckReport::Status::Failed: ++failed; break;
            case LevelCheckReport::Status::Missing: ++missing; break;
            case LevelCheckReport::Status::Generated: ++generated; break;
        }
    }
    out << "chunks: " << (chunkCount - missingChunks.size()) << " present, " << missingChunks.size() << " missing";
    for (size_t i = 0; i < missingChunks.size(); ++i) out << (i == 0 ? ": " : ", ") << missingChunks[i];
    out << "\n";
    out << "levels: " << ok << " OK, " << failed << " failed, " << missing << " missing, " << generated
        << " generated and assembled\n";
    return failed == 0;
}

// For a single level the status is 0 when it passed, 1 when it failed and 2 when its template is
// missing. A whole catalogue gives just 0 or 1, and there a missing level alone leaves it at 0.
int RunLevelCheck(const LaunchOptions& options, std::ostream& out) {
    if (options.checkSlack) return RunSlackCheck(options.checkLevel, out);
    Data::LevelConfig catalogue = LevelLoader::EffectiveCatalogue(LevelConfigEntry().GetValue());
    if (!options.checkLevel.empty()) {
        std::string name = options.checkLevel;
        std::string lists = "by name";
        // The resolved index is 0-based, so "3" selects levels[2] and is labelled "main 3". Text
        // that resolves to no entry of the main list, such as a bonus level's name, is checked as
        // typed.
        if (auto index = GameSession::ResolveLevel(name); index && *index < static_cast<int>(catalogue.levels.size())) {
            name = catalogue.levels[static_cast<size_t>(*index)];
            lists = "main " + std::to_string(*index + 1);
        }
        LevelCheckReport report = LevelChecker::CheckLevel(name);
        report.lists = lists;
        out << report.Line() << "\n";
        if (report.status == LevelCheckReport::Status::Missing) return 2;
        return report.status == LevelCheckReport::Status::Failed ? 1 : 0;
    }
    auto reports = LevelChecker::CheckCatalogue(catalogue);
    return LevelChecker::Print(reports, LevelChecker::MissingChunks(catalogue), catalogue.chunks.size(), out) ? 0 : 1;
}

// PointInPolygon gives 1 for inside, 0 for outside and -1 on the edge, so a point exactly on the
// sand's outline does not count as inside. Pieces whose handle is empty are skipped.
bool LevelProbe::InsideGround(const GroundController& ground, Vec2 p) {
    ClipperLib::IntPoint point = Utils::Convert::ToIntPoint(p);
    for (const auto& piece : ground.Grounds())
        if (const Ground* g = piece.Get(); g && ClipperLib::PointInPolygon(point, g->Path()) == 1) return true;
    return false;
}

// Dug pre-cuts remove their own components, so any hole or line hole still found under the level
// means digging is not over.
bool LevelProbe::PreCutsPending(const Level& level) {
    return !level.GetGameObject().GetComponentsInChildren<HoleInGround>().empty() ||
           !level.GetGameObject().GetComponentsInChildren<LineHoleInGround>().empty();
}

}  // namespace df
