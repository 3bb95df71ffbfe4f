/*
 * Checks generated levels for sound construction and sums up how the automatic digger did on them.
 * CheckIndex works out the name an index should produce, plays the level through PlayLevelHeadless
 * and, from a callback during that play, hands the built level to CheckLevel, which collects
 * problems in the report. RunGeneratedCheck does this for a range, in its own process or through
 * CheckInChildren, where forked workers send encoded lines back over pipes. Results are printed in
 * index order, and the exit status follows the checks, not whether the digger won.
 */
#include "shell/GeneratedLevelCheck.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <functional>

#include <clipper.hpp>

#include "balls/Ball.h"
#include "balls/FinishPlace.h"
#include "core/GameManager.h"
#include "ground/Convert.h"
#include "ground/Ground.h"
#include "ground/GroundController.h"
#include "ground/HoleInGround.h"
#include "levels/ChunkedLevel.h"
#include "levels/ILevelDefinition.h"
#include "levels/LevelConfigEntry.h"
#include "levels/LevelLoader.h"
#include "shell/LevelChecker.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "shell/GameSession.h"

namespace df {

namespace {

/// Frames the check waits at most for the level's hollows to be cut before it looks.
constexpr int kSetUpFrames = 40;

using LevelProbe::InsideGround;
using LevelProbe::PreCutsPending;

// Gives the open lanes in fixed order for a problem text: left and middle open read "LM", all
// closed reads "-".
std::string Lanes(const Chunk::Connection& c) {
    std::string s;
    if (c.Left) s += "L";
    if (c.Middle) s += "M";
    if (c.Right) s += "R";
    return s.empty() ? "-" : s;
}

// Adds one text per broken rule and carries on, so a single run shows all the problems found.
// `balls` holds the positions recorded at LevelStarted, because balls may have moved or gone by
// the time of the check.
void CheckLevel(Level& level, const std::vector<std::pair<Handle<Ball>, Vec2>>& balls, GeneratedLevelReport& report) {
    auto* chunked = dynamic_cast<ChunkedLevel*>(&level);
    if (!chunked) {
        report.problems.push_back("not a generated level");
        return;
    }
    report.chunks = static_cast<int>(chunked->ChunkObjects().size());
    report.ballsOnStart = level.BallsOnStart;
    Transform* start = level.GetTransform().Find("StartPoint");
    if (!start) report.problems.push_back("no \"StartPoint\"");
    const auto& placed = chunked->ChunkObjects();
    float top = ChunkedLevel::kStackBottom;
    // The top is the highest chunk edge, position plus height, so it does not depend on the order
    // of the chunks. With a top at 120 the start point has to be at 122, give or take 0.01.
    for (const auto& c : placed)
        if (const Chunk* chunk = c.Get()) top = std::max(top, chunk->GetTransform().Position().y + chunk->height);
    report.height = top - ChunkedLevel::kStackBottom;
    if (start && std::fabs(start->Position().y - (top + 2.0f)) > 0.01f)
        report.problems.push_back("the start point is not 2 above the stack");
    if (level.BallsOnStart > ChunkedLevel::MaximumBallsOnLevel)
        report.problems.push_back(std::to_string(level.BallsOnStart) + " balls (limit " +
                                  std::to_string(ChunkedLevel::MaximumBallsOnLevel) + ")");
    if (level.BallsOnStart < 3) report.problems.push_back("only " + std::to_string(level.BallsOnStart) + " balls");

    // Lanes: the lowest chunk opens in the middle toward the truck, every other one shares an
    // open lane with the top of the one below it.
    for (size_t k = 0; k < placed.size(); ++k) {
        const Chunk* chunk = placed[k].Get();
        if (!chunk) continue;
        if (k == 0 && !chunk->Exit.Middle)
            report.problems.push_back("the lowest chunk (" + chunk->GetGameObject().Name() + ") is closed in the middle");
        // Index 0 is the bottom of the stack, so chunk k is joined to k - 1. A missing chunk gives
        // null here and its joint is passed over.
        const Chunk* below = k > 0 ? placed[k - 1].Get() : nullptr;
        if (below && !chunk->Exit.Meets(below->Enter))
            report.problems.push_back(chunk->GetGameObject().Name() + " (out " + Lanes(chunk->Exit) + ") does not meet " +
                                      below->GetGameObject().Name() + " (in " + Lanes(below->Enter) + ")");
    }

    // Infinity lets a level without recorded balls pass the comparison with the truck below; the
    // ball count is reported separately.
    float lowest = std::numeric_limits<float>::infinity();
    int buried = 0;
    std::string first;
    if (const GroundController* ground = level.GroundController.Get())
        for (const auto& [ball, at] : balls) {
            lowest = std::min(lowest, at.y);
            const Ball* now = ball.Get();
            // A ball counts as buried if its starting point or its present place is in the ground.
            // A ball that no longer exists is judged by its starting point alone.
            if (!InsideGround(*ground, at) && !(now && InsideGround(*ground, now->GetTransform().Position().xy()))) continue;
            // The count goes on for all balls, but just the first one is described, by its
            // parent's name and its starting position, to keep the report to one line.
            if (buried++ == 0) {
                Transform* owner = now ? now->GetTransform().Parent() : nullptr;
                char where[64];
                std::snprintf(where, sizeof(where), " at (%.2f, %.2f)", static_cast<double>(at.x), static_cast<double>(at.y));
                first = (owner ? owner->GetGameObject().Name() : std::string("a ball")) + where;
            }
        }
    if (buried > 0) report.problems.push_back(std::to_string(buried) + " ball(s) buried in closed sand, first: " + first);
    if (const FinishPlace* finish = level.FinishPlace.Get()) {
        float y = finish->GetTransform().Position().y;
        // Written as a negated "less than", so a truck level with the lowest ball is reported too,
        // as is a height that is not a number.
        if (!(y < lowest)) report.problems.push_back("the truck is not below the lowest ball");
        if (!(y < ChunkedLevel::kStackBottom)) report.problems.push_back("the truck is not below the sand");
    } else {
        report.problems.push_back("no FinishPlace");
    }
}

}  // namespace

// A level that was not assembled ends the line early, since its other figures were never filled
// in. A finished example is "57 Auto:57:120m: 12 chunks, 120 high, 30 balls: OK (digger: 25/30
// delivered, won, 2 star(s))". The index stays 0-based.
std::string GeneratedLevelReport::Line() const {
    char head[160];
    std::snprintf(head, sizeof(head), "%d %s: %d chunks, %.0f high, %d balls: ", index, expected.c_str(), chunks,
                  static_cast<double>(height), ballsOnStart);
    std::string line = head;
    if (!assembled) return line + "NOT ASSEMBLED (the game built '" + built + "')";
    if (problems.empty()) line += "OK";
    else {
        line += "FAIL";
        for (size_t i = 0; i < problems.size(); ++i) line += (i == 0 ? ": " : "; ") + problems[i];
    }
    if (!play.error.empty()) return line + " (play: " + play.error + ")";
    // CheckIndex sets the frames to 0 when no digger was asked for, which leaves this part out.
    if (play.frames > 0)
        line += " (digger: " + std::to_string(play.delivered) + "/" + std::to_string(play.ballsOnStart) + " delivered, " +
                (play.won ? "won, " + std::to_string(play.stars) + " star(s)" : "not won, " + play.digger) + ")";
    return line;
}

bool GeneratedLevelCheck::ParseRange(const std::string& text, int& from, int& to) {
    // The search starts at the second character, so a leading minus is read as a sign and then
    // refused as negative. "3-9" gives 3 and 9, "7" gives 7 and 7, while "-5", "3-" and the empty
    // text fail.
    size_t dash = text.find('-', 1);
    std::string_view a(text), b;
    if (dash == std::string::npos) {
        b = a;
    } else {
        a = std::string_view(text).substr(0, dash);
        b = std::string_view(text).substr(dash + 1);
    }
    auto read = [](std::string_view s, int& v) {
        // The whole piece must be used up, so "3x" is refused. An output may already have been
        // written when ParseRange returns false, so callers must not use the values then.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return ec == std::errc() && p == s.data() + s.size() && v >= 0;
    };
    return read(a, from) && read(b, to) && from <= to;
}

GeneratedLevelReport GeneratedLevelCheck::CheckIndex(int index, bool dig) {
    GeneratedLevelReport report;
    report.index = index;
    Data::LevelConfig catalogue = LevelLoader::EffectiveCatalogue(LevelConfigEntry().GetValue());
    // Inside the catalogue a generated entry is turned into the name its definition would give,
    // and another entry keeps its own name. Past the end the loader picks the replacement, as the
    // list has no entry to read.
    if (index < static_cast<int>(catalogue.levels.size())) {
        int seed = 0, length = 0;
        report.expected = LevelLoader::ParseGeneratedEntry(catalogue.levels[static_cast<size_t>(index)], seed, length)
                              ? ChunkedLevelDefinition(index, seed, length).GetName()
                              : catalogue.levels[static_cast<size_t>(index)];
    } else {
        report.expected = LevelLoader::ReplaceInvalidLevel(index)->GetName();
    }

    HeadlessPlayOptions play;
    // GameSession::ResolveLevel takes numbers from 1, so index 0 is asked for as "1".
    play.level = std::to_string(index + 1);
    play.autoDig = dig;
    // Without the digger, 40 / 30 gives 1.33 simulated seconds, about 80 frames of 1/60 s. That
    // leaves room for the 40 frames the check may wait.
    play.seconds = dig ? kSeconds : kSetUpFrames / 30.0;
    std::vector<std::pair<Handle<Ball>, Vec2>> balls;
    bool checked = false;
    // PlayLevelHeadless calls this before its first frame, so the listener is in place when the
    // level starts. Positions are copied there, and handles are kept because a ball may be gone
    // when CheckLevel looks at it.
    play.onStarted = [&](GameSession& session) {
        session.Manager()->GetEvents().LevelStarted.Add([&balls, &session] {
            Level* level = session.CurrentLevel();
            if (!level) return;
            for (Ball* ball : level->GetGameObject().GetComponentsInChildren<Ball>())
                balls.emplace_back(Handle<Ball>(ball), ball->GetTransform().Position().xy());
        });
    };
    play.afterFrame = [&](GameSession& session, int64_t frame) {
        if (checked) return true;
        Level* level = session.CurrentLevel();
        // Looking too early would take hollows still waiting to be cut for closed sand. From frame
        // 40 on the check goes ahead even with cuts pending, so a level that never finishes them
        // still gets a report.
        if (frame < 2 || (level && PreCutsPending(*level) && frame < kSetUpFrames)) return true;
        checked = true;
        report.built = level && level->definition ? level->definition->GetName() : "";
        // The name alone is not enough: a hand-made catalogue entry can match its expected name,
        // but it is not a ChunkedLevel and counts as not assembled.
        report.assembled = report.built == report.expected && dynamic_cast<ChunkedLevel*>(level) != nullptr;
        if (report.assembled) CheckLevel(*level, balls, report);
        // Returning false ends the play. It goes on after the check just for an assembled level
        // that the digger is to play.
        return dig && report.assembled;
    };
    LogCapture capture;
    capture.SetSilent(true);
    // Must be in place before the play, because SelectStartLevel sets the level to start in the
    // game data.
    ScopedPrefsStore freshSave;
    report.play = PlayLevelHeadless(play);
    if (!dig) report.play.frames = 0;
    // Without this entry a play that stopped too soon would leave no reason in the report. A play
    // error already explains itself.
    if (!checked && report.play.error.empty()) report.problems.push_back("the play ended before the level could be checked");
    return report;
}

namespace {

/// What the summary needs of one level, as a child process hands it to the parent: one line
/// "index assembled ok won stars<TAB>report line".
struct CheckedLine {
    bool assembled = false, ok = false, won = false;
    int stars = 0;
    std::string line;
};

CheckedLine Checked(const GeneratedLevelReport& report) {
    return {report.assembled, report.Ok(), report.play.won, report.play.stars, report.Line()};
}

// A newline ends a record in the pipe, so those inside the report line become spaces. Index 12,
// assembled, OK and won with 2 stars is sent as "12 1 1 1 2", a tab and the line.
std::string Encode(int index, const CheckedLine& c) {
    std::string line = c.line;
    std::replace(line.begin(), line.end(), '\n', ' ');
    return std::to_string(index) + " " + std::to_string(c.assembled) + " " + std::to_string(c.ok) + " " +
           std::to_string(c.won) + " " + std::to_string(c.stars) + "\t" + line + "\n";
}

bool Decode(const std::string& text, int& index, CheckedLine& c) {
    // The first tab is the separator, since the numbers before it hold none; later tabs stay part
    // of the report line.
    size_t tab = text.find('\t');
    if (tab == std::string::npos) return false;
    int a = 0, o = 0, w = 0;
    if (std::sscanf(text.substr(0, tab).c_str(), "%d %d %d %d %d", &index, &a, &o, &w, &c.stars) != 5) return false;
    c.assembled = a != 0;
    c.ok = o != 0;
    c.won = w != 0;
    c.line = text.substr(tab + 1);
    return true;
}

/// Runs the levels in `jobs` child processes, each taking every jobs-th index, and hands the
/// lines on in index order as they come. A level whose child died before it reported counts as
/// failed with a line saying so.
void CheckInChildren(int from, int to, int jobs, const std::function<void(int, const CheckedLine&)>& take) {
    // `fd` is the parent's read end and becomes -1 once closed; `pending` keeps the bytes of a
    // record that has not fully arrived.
    struct Child {
        pid_t pid = -1;
        int fd = -1;
        std::string pending;
    };
    std::vector<Child> children;
    for (int k = 0; k < jobs; ++k) {
        int fds[2];
        if (pipe(fds) != 0) break;
        // Text still in the stdio buffers would be copied into the child by fork and could be
        // printed twice.
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid < 0) {
            close(fds[0]);
            close(fds[1]);
            break;
        }
        if (pid == 0) {
            close(fds[0]);
            // The child inherits the read ends of the workers started before it and has no use for
            // them.
            for (const Child& c : children) close(c.fd);
            // From 10 with 3 jobs, the first child takes 10, 13, 16 and the second 11, 14, 17, so
            // no index is checked twice.
            for (int index = from + k; index <= to; index += jobs) {
                std::string record = Encode(index, Checked(GeneratedLevelCheck::CheckIndex(index)));
                // A write may take just part of the record, so it is repeated from where it
                // stopped.
                for (size_t done = 0; done < record.size();) {
                    ssize_t n = write(fds[1], record.data() + done, record.size() - done);
                    if (n <= 0) _exit(1);
                    done += static_cast<size_t>(n);
                }
            }
            close(fds[1]);
            // _exit leaves without running the exit handlers and destructors that belong to the
            // parent.
            _exit(0);
        }
        // The parent has to drop its copy of the write end, or reading would never report the end
        // of the pipe. Doing it before the next fork also keeps later children from holding it
        // open.
        close(fds[1]);
        children.push_back({pid, fds[0], {}});
    }
    std::map<int, CheckedLine> waiting;
    int next = from;
    // Hands on the unbroken run that starts at `next`. If 11 arrives before 10 it stays in
    // `waiting`, and both go out once 10 is in.
    auto handOn = [&] {
        for (auto it = waiting.find(next); it != waiting.end(); it = waiting.find(next)) {
            take(next, it->second);
            waiting.erase(it);
            ++next;
        }
    };
    // Without a single child (no fork on this machine) the parent checks the levels itself.
    if (children.empty()) {
        for (int index = from; index <= to; ++index) take(index, Checked(GeneratedLevelCheck::CheckIndex(index)));
        return;
    }
    size_t open = children.size();
    while (open > 0) {
        std::vector<pollfd> polls;
        for (const Child& c : children)
            if (c.fd >= 0) polls.push_back({c.fd, POLLIN, 0});
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (const pollfd& p : polls) {
            // A hang-up is handled by reading as well: remaining bytes are taken first, and a read
            // of 0 then closes the pipe and lowers `open`.
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Child& c = *std::find_if(children.begin(), children.end(), [&](const Child& x) { return x.fd == p.fd; });
            char buffer[4096];
            ssize_t n = read(c.fd, buffer, sizeof(buffer));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                close(c.fd);
                c.fd = -1;
                --open;
                continue;
            }
            c.pending.append(buffer, static_cast<size_t>(n));
            // One read can bring several records or part of one. Complete lines are taken off the
            // front and the rest waits for the next read.
            for (size_t end = c.pending.find('\n'); end != std::string::npos; end = c.pending.find('\n')) {
                int index = 0;
                CheckedLine line;
                if (Decode(c.pending.substr(0, end), index, line)) waiting[index] = line;
                c.pending.erase(0, end + 1);
            }
        }
        handOn();
    }
    // Collects the ended children so none stay behind as zombies. The status is not used, as a
    // missing record already marks a level as failed.
    for (Child& c : children) {
        int status = 0;
        waitpid(c.pid, &status, 0);
    }
    // What no child reported: its child died on it (or on a level before it in its slice).
    for (int index = next; index <= to; ++index)
        if (!waiting.count(index)) waiting[index] = {false, false, false, 0, std::to_string(index) + ": NOT CHECKED (its process died)"};
    // With the gaps filled, the run from `next` reaches `to` and everything still waiting is
    // handed on.
    handOn();
}

}  // namespace

int RunGeneratedCheck(const std::string& range, int jobs, std::ostream& out, std::ostream& err) {
    int from = 0, to = 0;
    if (!GeneratedLevelCheck::ParseRange(range, from, to)) {
        err << "dunefall-sim: --generated wants FROM-TO (0-based level indexes, FROM <= TO), not '" << range << "'\n";
        return 2;
    }
    if (jobs < 1) {
        err << "dunefall-sim: --jobs wants a number of processes from 1, not " << jobs << "\n";
        return 2;
    }
    auto started = std::chrono::steady_clock::now();
    int total = 0, assembled = 0, ok = 0, won = 0;
    std::map<int, int> stars;
    // Flushing after each line shows progress during a long run. Stars are counted for won levels
    // alone.
    auto take = [&](int, const CheckedLine& c) {
        out << c.line << "\n" << std::flush;
        ++total;
        assembled += c.assembled;
        ok += c.ok;
        if (c.won) {
            ++won;
            ++stars[c.stars];
        }
    };
    // One job stays in this process without forking. For more, the number of children is cut to
    // the number of levels, so 8 jobs on 3 levels start 3.
    if (jobs == 1)
        for (int index = from; index <= to; ++index) take(index, Checked(GeneratedLevelCheck::CheckIndex(index)));
    else
        CheckInChildren(from, to, std::min(jobs, to - from + 1), take);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out << "generated " << from << "-" << to << ": " << total << " levels, " << assembled << " assembled, " << ok
        << " checked OK, " << won << " won by the digger (stars:";
    for (int s = 0; s <= 3; ++s) out << " " << s << "=" << stars[s];
    char wall[32];
    std::snprintf(wall, sizeof(wall), "%.1f", seconds);
    out << "), " << wall << " s\n";
    // A level the digger fails to win does not change the status; it is just counted in the
    // summary.
    return assembled == total && ok == total ? 0 : 1;
}

}  // namespace df
