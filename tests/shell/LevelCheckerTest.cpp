// The content check on a small catalogue of fixture levels made from Level Tramp in a copy of
// the content folder: each fixture breaks one rule and must be named with that reason.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "levels/PlayEnvironment.h"
#include "shell/LevelChecker.h"
#include "levels/LevelConfigEntry.h"

namespace df {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened or parsed makes the parser throw, which stops the test during setup.
nlohmann::json ReadJson(const fs::path& file) { return nlohmann::json::parse(std::ifstream(file)); }
// The temporary stream closes at the end of the statement, so the file is complete before anything
// reads it back.
void WriteJson(const fs::path& file, const nlohmann::json& doc) { std::ofstream(file) << doc.dump(1); }

// Returns a reference into the document, so edits through it change the fixture itself. The first
// child with the name wins, and a missing one throws instead of leaving a fixture unbroken without
// notice.
nlohmann::json& Child(nlohmann::json& root, const std::string& name) {
    for (auto& c : root["children"])
        if (c["name"] == name) return c;
    throw std::runtime_error("no child " + name);
}

class LevelCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        _assets = _dir.File("assets");
        // The fixtures are written into this copy, which leaves the shipped content untouched.
        fs::copy(Resources::Root(), _assets, fs::copy_options::recursive);
        nlohmann::json tramp = ReadJson(_assets / "Levels" / "Level Tramp.json");
        auto fixture = [&](const std::string& name, auto&& change) {
            // Each fixture starts from a fresh copy of Level Tramp, so one fixture's change
            // doesn't leak into the next.
            nlohmann::json doc = tramp;
            doc["root"]["name"] = name;
            change(doc["root"]);
            WriteJson(_assets / "Levels" / (name + ".json"), doc);
        };
        // A spawner without its pocket: the balls start inside solid sand.
        fixture("Fixture Buried", [](nlohmann::json& root) {
            auto& comps = Child(root, "Spawner")["components"];
            // Removes the component at index 1 and leaves the spawner at index 0; this relies on
            // the component order in Level Tramp's file.
            comps.erase(comps.begin() + 1);
        });
        fixture("Fixture High Truck", [](nlohmann::json& root) { Child(root, "FinishPlace")["position"] = {0, 11, 0}; });
        fixture("Fixture Two Balls", [](nlohmann::json& root) {
            auto& spawner = Child(root, "Spawner")["components"][0];
            // Both counts are set so that the total comes to 2, the number the expected problem
            // text quotes.
            spawner["count"] = 2;
            spawner["mediumBallCount"] = 0;
        });
        // The level itself is left intact; what breaks it is the solution without events written
        // further down.
        fixture("Fixture Lazy", [](nlohmann::json&) {});
        fixture("Fixture Bonus", [](nlohmann::json&) {});
        // The child is renamed, not removed, so its content stays in the level and only the lookup
        // by name fails.
        fixture("Fixture No Back", [](nlohmann::json& root) { Child(root, "Back")["name"] = "Backdrop"; });

        // One document serves both solutions, so the order matters: the bonus copy is written
        // while the events are still there, and only then are they emptied for Fixture Lazy.
        nlohmann::json solution = ReadJson(_assets / "Solutions" / "Level Tramp.json");
        solution["level"] = "Fixture Bonus";
        WriteJson(_assets / "Solutions" / "Fixture Bonus.json", solution);
        solution["level"] = "Fixture Lazy";
        solution["events"] = nlohmann::json::array();
        WriteJson(_assets / "Solutions" / "Fixture Lazy.json", solution);

        nlohmann::json config = ReadJson(_assets / "config" / "remote_config.json");
        // Positions in the main list count: "Missing One" is seventh, which the tests rely on as
        // "[main 7]" and as level number "7". A new entry must go after it or those expectations
        // change.
        config["levelConfigJson"] = {
            {"levels", {"Level Tramp", "Fixture Buried", "Fixture High Truck", "Fixture Two Balls", "Fixture Lazy",
                        "Fixture No Back", "Missing One", "Auto:5:50m"}},
            {"bonusLevels", {"Fixture Bonus"}},
            {"fallbackLevels", {"Level Tramp"}},
            {"chunks", {"Chunk Nope"}}};
        _remoteConfig = _dir.File("remote.json");
        WriteJson(_remoteConfig, config);
    }

    test::TempDir _dir;
    fs::path _assets;
    std::string _remoteConfig;
};

TEST_F(LevelCheckerTest, EachBrokenRuleIsNamedAndOnlyCheckedLevelsFail) {
    // The environment gets both the altered config and the copied content folder, since the
    // catalogue names fixtures that exist only in that copy.
    test::PlayEnvironment env(_remoteConfig, _assets.string());
    Data::LevelConfig catalogue = LevelConfigEntry().GetValue();
    auto reports = LevelChecker::CheckCatalogue(catalogue);
    // Eight main entries and one bonus level make nine; the fallback entry repeats Level Tramp and
    // adds none. The assertion also guards the indexing below.
    ASSERT_EQ(reports.size(), 9u) << "Level Tramp is in two lists and reported once";

    using Status = LevelCheckReport::Status;
    struct Expected {
        const char* name;
        Status status;
        const char* reason;  // fragment of one problem; empty for none
    };
    // Listed in report order, the main list first and then the bonus level, because reports are
    // matched by index.
    const Expected expected[] = {
        {"Level Tramp", Status::Ok, ""},
        {"Fixture Buried", Status::Failed, "buried in closed sand"},
        {"Fixture High Truck", Status::Failed, "not below the ground bottom"},
        {"Fixture Two Balls", Status::Failed, "BallsOnStart is 2"},
        {"Fixture Lazy", Status::Failed, "the solution does not win"},
        {"Fixture No Back", Status::Failed, "no \"Back\" child"},
        {"Missing One", Status::Missing, ""},
        // No chunk of the catalogue exists, so the generated entry cannot be assembled.
        {"Auto:5:50m", Status::Failed, "not assembled"},
        {"Fixture Bonus", Status::Ok, ""},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& r = reports[i];
        EXPECT_EQ(r.name, expected[i].name);
        EXPECT_EQ(r.status, expected[i].status) << r.Line();
        // An empty reason skips the text check, so those rows are tested on name and status only.
        if (*expected[i].reason) {
            bool found = false;
            for (const auto& p : r.problems) found = found || p.find(expected[i].reason) != std::string::npos;
            EXPECT_TRUE(found) << r.Line();
        }
    }
    EXPECT_EQ(reports[0].lists, "main 1, fallback 1");
    ASSERT_TRUE(reports[0].replay);
    EXPECT_TRUE(reports[0].replay->won);
    EXPECT_TRUE(reports[1].problems.size() == 1) << "only the burial is wrong: " << reports[1].Line();
    // The truck above the spawner is also above the balls.
    EXPECT_NE(reports[2].Line().find("not below the lowest ball"), std::string::npos) << reports[2].Line();
    // The bonus level is played as one, through its own solution.
    ASSERT_TRUE(reports[8].replay);
    EXPECT_TRUE(reports[8].replay->bonus);
    EXPECT_TRUE(reports[8].replay->won);
    EXPECT_EQ(reports[8].replay->ballsToWin, 1);

    std::ostringstream out;
    // Print returns false here because the catalogue has failures.
    EXPECT_FALSE(LevelChecker::Print(reports, LevelChecker::MissingChunks(catalogue), catalogue.chunks.size(), out));
    EXPECT_NE(out.str().find("Missing One [main 7]: missing"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("0 present, 1 missing: Chunk Nope"), std::string::npos) << out.str();
    // The two OK levels are Level Tramp and Fixture Bonus. The generated entry could not be
    // assembled, so it counts among the six failed and "generated" stays at 0; 2 + 6 + 1 gives the
    // nine reports.
    EXPECT_NE(out.str().find("levels: 2 OK, 6 failed, 1 missing, 0 generated"), std::string::npos) << out.str();
}

TEST_F(LevelCheckerTest, PlayOpensABonusLevelByName) {
    test::PlayEnvironment env(_remoteConfig, _assets.string());
    HeadlessPlayOptions play;
    play.level = "Fixture Bonus";
    // Half a second is enough to see which level was opened; no recording is given and winning
    // isn't tested.
    play.seconds = 0.5;
    HeadlessPlayResult result = PlayLevelHeadless(play);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.level, "Fixture Bonus");
    EXPECT_TRUE(result.bonus);
    play.level = "No Such Level";
    result = PlayLevelHeadless(play);
    // A name found nowhere is flagged as unknown, unlike the catalogue entry below, which is known
    // but can't be loaded.
    EXPECT_TRUE(result.unknownLevel);

    // A catalogue level whose template is missing is an error for the tool, by name or number,
    // although the game itself would go on with a fallback.
    for (std::string asked : {"Missing One", "7"}) {
        play.level = asked;
        result = PlayLevelHeadless(play);
        EXPECT_FALSE(result.unknownLevel) << asked;
        EXPECT_NE(result.error.find("'Missing One' could not be loaded"), std::string::npos) << asked << ": " << result.error;
    }
}

}  // namespace
}  // namespace df
