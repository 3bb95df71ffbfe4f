/*
 * Measures how much a level's recorded solution forgives by playing it headless as it stands, then
 * again with its touches shifted, re-timed and jittered, and counting the wins. RunSlackCheck
 * picks level names from the catalogue, CheckSolutionSlack loads and replays one solution, and
 * SlackReport::Line turns the counts into text. A solution that fails to load or to play ends its
 * report early with an error and gets no variants. The exit status depends on unknown levels and
 * on the unmodified solutions, not on lost variants.
 */
#include "shell/SolutionSlack.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <map>
#include <set>

#include "levels/LevelConfigEntry.h"
#include "levels/LevelLoader.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/scene/Resources.h"
#include "shell/GameSession.h"
#include "shell/LevelChecker.h"

namespace df {

namespace {

bool IsTouch(InputEvent::Kind kind) {
    return kind == InputEvent::Kind::FingerDown || kind == InputEvent::Kind::FingerMove || kind == InputEvent::Kind::FingerUp ||
           kind == InputEvent::Kind::FingerCancel;
}

// "%+.1f" writes the plus sign too, so the two directions get different names.
std::string Signed(const char* axis, float v) {
    char text[32];
    std::snprintf(text, sizeof(text), "shift %s%+.1f", axis, static_cast<double>(v));
    return text;
}

HeadlessPlayResult Replay(const std::string& name, const InputRecording& recording) {
    HeadlessPlayOptions play;
    play.level = name;
    play.recording = recording;
    play.afterFrame = [](GameSession& session, int64_t) {
        KeepDigging(session);
        return true;
    };
    // Both locals have to live until PlayLevelHeadless returns; unnamed temporaries would be gone
    // at their semicolons.
    LogCapture quiet;  // a variant's troubles are counted, not printed
    ScopedPrefsStore freshSave;
    return PlayLevelHeadless(play);
}

}  // namespace

InputRecording SolutionSlack::Shifted(const InputRecording& solution, Vec2 by) {
    InputRecording out = solution;
    for (auto& e : out.events)
        if (IsTouch(e.kind)) e.at = e.at + by;
    return out;
}

// With factor 2, a touch down at frame 10, moved at 14 and lifted at 20 comes out at 10, 18 and
// 30; a next touch at 50 lands on 60, its wait of 30 frames unchanged.
InputRecording SolutionSlack::Paced(const InputRecording& solution, double factor) {
    InputRecording out = solution;
    std::set<int> down;
    int64_t previous = 0;
    // The sum stays fractional and just the stored frame is rounded, so errors do not add up: gaps
    // of 3 at factor 0.5 give 1.5, 3 and 4.5, stored as 2, 3 and 5.
    double paced = 0.0;
    int64_t lastFrame = 0;
    for (auto& e : out.events) {
        double gap = static_cast<double>(e.frame - previous);
        // The gap belongs to the fingers that were down before this event, so `down` is updated
        // after it. Otherwise the wait before a touch would be scaled and the last stretch of a
        // stroke would not.
        paced += down.empty() ? gap : gap * factor;
        previous = e.frame;
        if (e.kind == InputEvent::Kind::FingerDown) down.insert(e.finger);
        if (e.kind == InputEvent::Kind::FingerUp || e.kind == InputEvent::Kind::FingerCancel) down.erase(e.finger);
        // Frames stay whole and in order; two touches on one frame are what a fast finger gives.
        e.frame = std::max<int64_t>({1, lastFrame, std::llround(paced)});
        lastFrame = e.frame;
    }
    // Frame times are per frame: a recording with varying ones keeps them for the frames it has.
    return out;
}

// The same seed repeats the same offsets from run to run, but another standard library may give
// others: the standard fixes the output of mt19937, not that of the distribution.
InputRecording SolutionSlack::Jittered(const InputRecording& solution, uint32_t seed, float amplitude) {
    InputRecording out = solution;
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> offset(-amplitude, amplitude);
    for (auto& e : out.events)
        if (IsTouch(e.kind)) {
            // Separate statements fix the order of the draws: x takes the first number, y the
            // second.
            float dx = offset(random);
            float dy = offset(random);
            e.at = e.at + Vec2{dx, dy};
        }
    return out;
}

std::vector<SolutionVariant> SolutionSlack::Variants(const InputRecording& solution) {
    std::vector<SolutionVariant> out;
    for (float sign : {1.0f, -1.0f}) {
        out.push_back({Signed("x", sign * kShift), Shifted(solution, {sign * kShift, 0})});
        out.push_back({Signed("y", sign * kShift), Shifted(solution, {0, sign * kShift})});
    }
    // The names give the finger speed while Paced takes a duration factor, its inverse.
    out.push_back({"speed x0.5", Paced(solution, 2.0)});
    out.push_back({"speed x2", Paced(solution, 0.5)});
    for (int seed = 1; seed <= kJitterSeeds; ++seed)
        out.push_back({"jitter " + std::to_string(seed), Jittered(solution, static_cast<uint32_t>(seed), kJitter)});
    return out;
}

std::string SlackReport::Line() const {
    std::string line = name + (lists.empty() ? "" : " [" + lists + "]") + ": ";
    if (!error.empty()) return line + error;
    char text[200];
    // snprintf cuts the text off at the buffer's size instead of overrunning it. The list of lost
    // variants has no fixed length, so it is appended to the string afterwards.
    std::snprintf(text, sizeof(text),
                  "slack %d/%d won, stars 3:%d 2:%d 1:%d 0:%d (solution: %s, %d star(s), %.1f s, %d/%d delivered, %d to win)",
                  won, variants, stars[3], stars[2], stars[1], stars[0], solution.won ? "won" : "NOT WON", solution.stars,
                  solution.simulatedSeconds, solution.delivered, solution.ballsOnStart, solution.ballsToWin);
    line += text;
    for (size_t i = 0; i < lost.size(); ++i) line += (i == 0 ? "; lost: " : ", ") + lost[i];
    return line;
}

SlackReport CheckSolutionSlack(const std::string& name) {
    SlackReport report;
    report.name = name;
    std::string file = LevelChecker::SolutionPath(name);
    // With an error_code, a file system failure does not throw; it reads as "no solution".
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        report.error = "no solution";
        return report;
    }
    std::string error;
    auto solution = InputRecording::Load(file, error);
    if (!solution) {
        report.error = "solution: " + error;
        return report;
    }
    // A solution that plays without error but does not win still gets its variants.
    report.solution = Replay(name, *solution);
    if (!report.solution.error.empty()) {
        report.error = report.solution.error;
        return report;
    }
    for (const auto& variant : SolutionSlack::Variants(*solution)) {
        HeadlessPlayResult r = Replay(name, variant.recording);
        ++report.variants;
        // A variant that stopped with an error counts as lost, whatever its `won` says.
        if (r.won && r.error.empty()) {
            ++report.won;
            // The clamp keeps the index inside the four slots of `stars`, which operator[] does
            // not check.
            ++report.stars[static_cast<size_t>(std::clamp(r.stars, 0, 3))];
        } else {
            report.lost.push_back(variant.name);
        }
    }
    return report;
}

int RunSlackCheck(const std::string& level, std::ostream& out) {
    Data::LevelConfig catalogue = LevelLoader::EffectiveCatalogue(LevelConfigEntry().GetValue());
    // Each hand-made level once, in catalogue order, with the lists that name it ("main 3, fallback 1").
    std::vector<std::string> names;
    std::map<std::string, std::string> lists;
    const std::pair<const std::vector<std::string>*, const char*> kLists[] = {
        {&catalogue.levels, "main"}, {&catalogue.bonusLevels, "bonus"}, {&catalogue.fallbackLevels, "fallback"}};
    for (const auto& [list, label] : kLists)
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string& name = (*list)[i];
            // Skipped entries still use up a position, so the numbers in the label match the
            // catalogue.
            if (name.find(':') != std::string::npos) continue;
            // An existing entry is left alone, so a level named twice is checked once while its
            // label text grows.
            auto [it, added] = lists.try_emplace(name);
            if (added) names.push_back(name);
            it->second += (it->second.empty() ? "" : ", ") + std::string(label) + " " + std::to_string(i + 1);
        }
    if (!level.empty()) {
        std::string name = level;
        // A resolved index counts from 0 in the main list. Without one, the text itself is taken
        // as the level's name.
        if (auto index = GameSession::ResolveLevel(level)) {
            if (*index >= static_cast<int>(catalogue.levels.size())) {
                std::cerr << "dunefall-sim: unknown level '" << level << "': the catalogue has " << catalogue.levels.size() << " levels\n";
                return 2;
            }
            name = catalogue.levels[static_cast<size_t>(*index)];
        }
        if (!Resources::Exists("Levels/" + name)) {
            std::cerr << "dunefall-sim: unknown level '" << level << "': give a hand-made level's name or a number from 1\n";
            return 2;
        }
        // The `lists` map stays complete, so a single level is still printed with the lists that
        // name it.
        names = {name};
    }
    int status = 0;
    int levels = 0, full = 0;
    for (const auto& name : names) {
        SlackReport report = CheckSolutionSlack(name);
        // operator[] would add an entry for a level outside the lists, hence the count first.
        report.lists = lists.count(name) ? lists[name] : "";
        out << report.Line() << "\n" << std::flush;
        // A report with an error is printed, but stays out of the totals and leaves the status
        // alone.
        if (!report.error.empty()) continue;
        ++levels;
        full += report.won == report.variants ? 1 : 0;
        if (!report.solution.won) status = 1;
    }
    out << "slack: " << levels << " solution(s) replayed, " << full << " win under every variant\n";
    return status;
}

}  // namespace df
