// Hostile or damaged files a player, a designer or the remote configuration can hand the game:
// each gives one clear line (or a logged fallback), nothing crashes or hangs, and the player's
// save is never lost or moved aside unless it really is damaged. Cases found by the fuzz
// targets in tests/fuzz/ are added here, so the regular suite keeps them fixed.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "levels/PlayEnvironment.h"
#include "balls/Ball.h"
#include "balls/BallSpawner.h"
#include "balls/BallsMaterialManager.h"
#include "levels/LevelConfigEntry.h"
#include "persistence/MavloGameConfig.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/input/InputRecording.h"
#include "platform/prefs/SqlitePreferences.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "progress/GameData.h"
#include "sdk/LocalMavlo.h"
#include "sdk/Mavlo.h"
#include "shell/GameContent.h"
#include "shell/HeadlessPlay.h"
#include "shell/SdkBootstrap.h"
#include "shell/SimDumps.h"

namespace df {
namespace {
namespace fs = std::filesystem;

// Decides how Feed reads the content of a case. A new kind needs a branch in Feed and a name in
// KindName.
enum class Kind {
    RemoteConfig,      // content: the game-settings file
    RemoteConfigPath,  // content: the path given as the game-settings file
    Catalogue,         // content: the `levelConfigJson` text the remote configuration sends
    Template,          // content: a level or chunk template file
    Recording,         // content: a recording given to --replay
    SaveRows,          // content: SQL run on a healthy save before the game opens it
    SaveFiles,         // content: what is done to the files beside a healthy save
};

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::RemoteConfig: return "remote config";
    case Kind::RemoteConfigPath: return "remote config path";
    case Kind::Catalogue: return "levelConfigJson";
    case Kind::Template: return "template";
    case Kind::Recording: return "recording";
    case Kind::SaveRows: return "save rows";
    case Kind::SaveFiles: return "save files";
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return "?";
}

// One row of the table. What content means depends on kind, and expected is matched as a plain
// substring of everything the game logged or returned. It points at a string literal, so copying
// rows is cheap and the pointer stays valid.
struct BadInput {
    Kind kind;
    std::string content;
    const char* expected;  // fragment of what the game says about it
};

// Nested(3, "x") gives [[[x]]]. The depth must not be negative, because the cast to size_t would
// turn it into an enormous length.
std::string Nested(int depth, const std::string& inner = "") {
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

// Builds a template whose objects sit inside one another: depth 2 gives N holding N holding Deep.
// Each step opens an object and an array, so 60000 steps nest the JSON 120000 levels deep, plus
// the outer objects.
std::string NestedChildren(int depth) {
    std::string text = R"({"name": "Deep"})";
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"name": "N", "children": [)";
        close += "]}";
    }
    return R"({"root": )" + open + text + close + "}";
}

// Supplies a version and a level, so that the fields passed in are what the reader objects to.
// They are pasted in as they are and must be complete members without a leading or trailing comma.
std::string Recording(const std::string& fields) {
    return R"({"version": 1, "level": "Level 2", )" + fields + "}";
}

// This row is planted in each save before the damage is done. Feed later looks for the literal
// text "Gems": 7 in the dump, so changing the key or the level means changing that check as well.
const std::string kHealthyKey = "Gems";
constexpr int kHealthyLevel = 7;

// The table behind the main test. A fragment should be specific enough to show that the intended
// check answered, by naming the key, the path or the bound. The save rows are SQL run on a good
// save: the first one stores the bytes C3 FF 41 as text, which is not valid UTF-8, and expects the
// dump to print the two bad bytes as escapes followed by a plain A.
std::vector<BadInput> Cases() {
    // Many numbers sit just past a limit of some type. 1e400 does not fit a double, so the JSON
    // parser itself refuses it. 1e39 parses as a double but is too large for a float. 4294967296
    // is 2 to the 32nd, which would become the valid layer 0 if it were cut to 32 bits before the
    // range check. 2147483647 fits an int, but adding to it overflows. The ballSizeMin and
    // ballSizeMax pair tests two values against each other instead of against their own ranges.
    return {
        {Kind::RemoteConfig, R"({"cutRadius": )" + Nested(70000) + "}", "nested deeper than 64 levels"},
        {Kind::RemoteConfig, R"({"levelConfigJson": )" + Nested(70000) + "}", "nested deeper than 64 levels"},
        {Kind::RemoteConfig, R"({"ballSizeMax": 1e15})", "key ballSizeMax = 1e+15 is out of its range 0.05 to 1"},
        {Kind::RemoteConfig, R"({"ballSizeMin": 1e10})", "key ballSizeMin = 10000000000.0 is out of its range"},
        {Kind::RemoteConfig, R"({"mediumBallSize": 1e30})", "key mediumBallSize = 1e+30 is out of its range"},
        {Kind::RemoteConfig, R"({"cutRadius": 1e30})", "key cutRadius = 1e+30 is out of its range 0.05 to 3"},
        {Kind::RemoteConfig, R"({"cutInterval": -1})", "key cutInterval = -1 is out of its range"},
        {Kind::RemoteConfig, R"({"carUpgradeBase": 2147483647})", "key carUpgradeBase = 2147483647 is out of its range"},
        {Kind::RemoteConfig, R"({"carUpgradeStep": 99999999999})", "key carUpgradeStep = 99999999999 is out of its range"},
        {Kind::RemoteConfig, R"({"carUnlockProgression": "11,2147483647"})",
         "key carUnlockProgression holds 2147483647, out of its range"},
        {Kind::RemoteConfig, R"({"levelRewardBase": -5})", "key levelRewardBase = -5 is out of its range"},
        {Kind::RemoteConfig, R"({"ballSizeMin": 0.5, "ballSizeMax": 0.3})", "ballSizeMin 0.5 is above ballSizeMax 0.3"},
        {Kind::RemoteConfig, R"({"gemsPackValue0": 18446744073709551615})", "key gemsPackValue0 = 18446744073709551615"},
        {Kind::RemoteConfig, R"({"stuckInputDuration": 1e400})", "number overflow"},
        {Kind::RemoteConfigPath, "/dev/zero", "is larger than 4096 KiB"},
        {Kind::Catalogue, "", "Unable to parse JSON for Data.LevelConfig"},
        {Kind::Catalogue, R"({"levels": )" + Nested(70000) + "}", "nested deeper than 64 levels"},
        {Kind::Catalogue, R"({"levels": ["Level 2"], "chunks": [1e400]})", "Unable to parse JSON for Data.LevelConfig"},
        {Kind::Template, R"({"root": {"name": "L", "position": [1e400, 0, 0]}})", "Levels/Bad: not valid JSON: number overflow"},
        {Kind::Template, NestedChildren(60000), "Levels/Bad: not valid JSON: line 1, column"},
        {Kind::Template, R"({"root": {"name": "L", "position": [1e39, 0, 0]}})", "Levels/Bad: L: position: expected [x, y, z]"},
        {Kind::Template, R"({"root": {"name": "L", "position": [3e38, 3e38, 0]}})", "L: position: expected [x, y, z] (numbers"},
        {Kind::Template, R"({"root": {"name": "L", "scale": [1e30, 1e30, 1]}})", "L: scale: expected [x, y, z] within +-1000"},
        {Kind::Template, R"({"root": {"name": "L", "scale": [1e6, 1, 1]}})", "L: scale: expected [x, y, z] within +-1000"},
        {Kind::Template, R"({"root": {"name": "L", "components": [{"type": "Rigidbody2D", "mass": 1e39}]}})",
         "Levels/Bad: L: Rigidbody2D.mass: 1e+39 is too large (numbers in a template stay within +-1000000)"},
        {Kind::Template, R"({"root": {"name": "L", "components": [{"type": "RectTransform", "sizeDelta": [5, -2e7]}]}})",
         "Levels/Bad: L: RectTransform.sizeDelta: -20000000.0 is too large"},
        {Kind::Template, R"({"root": {"name": "L", "layer": 1e20}})", "Levels/Bad: L: layer: expected an integer 0-31"},
        {Kind::Template, R"({"root": {"name": "L", "layer": 4294967296}})", "Levels/Bad: L: layer: expected an integer 0-31"},
        {Kind::Recording, Recording(R"("frameTimes": [-1e30], "events": [])"), "frameTimes[0] must be between"},
        {Kind::Recording, Recording(R"("frameTimes": [0.016, 0], "events": [])"), "frameTimes[1] must be between"},
        {Kind::Recording, Recording(R"("frameTimes": [1e300], "events": [])"), "frameTimes[0] must be between"},
        {Kind::Recording, Recording(R"("frameTimes": ["x"], "events": [])"), "frameTimes[0] must be between"},
        {Kind::Recording, Recording(R"("frameTime": 1e-9, "events": [])"), "frameTime must be between 0.001"},
        {Kind::Recording, Recording(R"("events": [{"frame": 1e20, "kind": "down"}])"), "event 0: frame 1e+20 (expected a whole number)"},
        {Kind::Recording, Recording(R"("events": [{"frame": 9223372036854775807, "kind": "down"}])"), "event 0: frame 9223372036854775807 (at most"},
        {Kind::Recording, Recording(R"("events": [{"frame": 1, "kind": "down", "finger": 1e20}])"), "event 0: finger 1e+20 (expected 0 to 1000)"},
        {Kind::Recording, Recording(R"("events": [{"frame": 1, "kind": "down", "at": [1e39, 0]}])"), "events[0]: at: [1e+39,0]"},
        {Kind::Recording, Recording(R"("seed": -3, "events": [])"), "seed: -3"},
        {Kind::Recording, Recording(R"("screen": [0, 1e30], "events": [])"), "screen: [0,1e+30]"},
        {Kind::Recording, Recording(R"("events": [)" + Nested(70000) + "]"), "nested deeper than 64 levels"},
        {Kind::SaveRows, "INSERT INTO prefs VALUES (CAST(X'C3FF41' AS TEXT), CAST(X'80' AS TEXT))", "\"\\\\xC3\\\\xFFA\": \"\\\\x80\""},
        {Kind::SaveRows, "INSERT INTO prefs VALUES ('SubscriptionIncomeDate', '9223372036854775807')",
         "Stored date 9223372036854775807 is outside years 1 to 9999"},
        {Kind::SaveRows, "INSERT INTO prefs VALUES ('SubscriptionIncomeDate', '-9223372036854775808')",
         "Stored date -9223372036854775808 is outside years 1 to 9999"},
        {Kind::SaveRows, "INSERT INTO prefs VALUES ('Car0Level', 2147483647)", "Stored car level 2147483647 | Key: Car0Level"},
        // Found by fuzz_save_prefs: a negative car level overflowed the upgrade target.
        {Kind::SaveRows, "INSERT INTO prefs VALUES ('Car2Level', -2147483647)",
         "Stored car level -2147483647 | Key: Car2Level is outside 0..10000; it reads as 0"},
        {Kind::SaveRows, "INSERT INTO prefs VALUES ('Car1UnlockProgress', -2147483647)", "\"Car1UnlockProgress\": 0"},
        {Kind::SaveRows, "INSERT INTO prefs VALUES ('Car1LevelProgress', 2147483647)",
         "Stored car progress 2147483647 | Key: Car1LevelProgress is too large to migrate"},
        {Kind::SaveRows, "INSERT INTO prefs VALUES ('Level', 2147483647)", "Stored level 2147483647 | Key: Level is above"},
        {Kind::SaveFiles, "save.db-wal is a folder", "its progress is read and new progress is kept in memory only"},
        {Kind::SaveFiles, "save.db is a link to /dev/null", "progress is kept in memory only"},
    };
}

// Replaces a file that already exists and returns its full path. Binary mode keeps the bytes
// exactly as given, and the temporary stream is closed before the path is returned. The parent
// folder must exist already.
std::string WriteFile(const test::TempDir& dir, const std::string& name, const std::string& text) {
    std::string file = dir.File(name);
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

// Joins the captured messages one per line. The level is left out, so a search in this text cannot
// tell a warning from an error.
std::string LogText(const LogCapture& log) {
    std::string text;
    for (const LogRecord& r : log.Records()) text += r.text + "\n";
    return text;
}

// Walks the configuration's own field table, so a number added there is checked without a change
// here. Each entry holds a pointer to a member; get_if yields a pointer to that, hence the double
// dereference. Members that are neither int nor float are passed over.
void ExpectEveryNumberInItsRange(const MavloGameConfig& config) {
    for (const MavloGameConfig::Field& f : MavloGameConfig::Fields()) {
        if (auto* i = std::get_if<int MavloGameConfig::*>(&f.member)) {
            EXPECT_TRUE(f.range.Contains(config.*(*i))) << f.name << " = " << config.*(*i);
        } else if (auto* x = std::get_if<float MavloGameConfig::*>(&f.member)) {
            EXPECT_TRUE(f.range.Contains(config.*(*x))) << f.name << " = " << config.*(*x);
        }
    }
}

// Uses a database connection of its own, so it can plant rows that do not go through the
// preferences store. No store should hold the file open meanwhile.
void RunSql(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocates the message, so its own free function has to release it. It stays null on
    // success, which sqlite3_free accepts.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Opens the save as the game does, builds the player's progress from it, then dumps it.
std::string PlayerOpensTheSave(const std::string& dataDir) {
    LaunchOptions options;
    options.dataDir = dataDir;
    // The order matters: the store must be open before GameData is built on it, and GameData must
    // be destroyed before the store closes.
    SdkBootstrap::Init(options);
    { GameData data(true); }
    SdkBootstrap::Shutdown();
    // Capturing begins after the shutdown, so the returned text holds only what the dump prints.
    // The capture has to be ended by the matching call below before another can start.
    testing::internal::CaptureStdout();
    DumpSave(options);
    return testing::internal::GetCapturedStdout();
}

// Takes one bad input along the path the game would use, checks that the fallback result is
// usable, and returns the log followed by the error text or save dump. The log capture is declared
// first so that it covers the set-up of each branch as well.
std::string Feed(const BadInput& c, const test::TempDir& dir) {
    LogCapture log;
    std::string said;
    switch (c.kind) {
    case Kind::RemoteConfig:
    case Kind::RemoteConfigPath: {
        LocalMavloSettings settings;
        // For a path case the content is itself the path. /dev/zero never ends, so the reader has
        // to stop at its size limit and cannot wait for the end of the file.
        settings.remoteConfigPath = c.kind == Kind::RemoteConfig ? WriteFile(dir, "remote.json", c.content) : c.content;
        settings.remoteConfigExplicit = true;
        ScopedMavlo sdk(std::make_shared<LocalMavlo>(settings));
        sdk.Sdk().Init("test");
        ExpectEveryNumberInItsRange(*Mavlo::gameConfig());
        // Damage in the settings file must leave the level list as long as the built-in one.
        EXPECT_EQ(LevelConfigEntry().GetValue().levels.size(), Data::LevelConfig::DefaultValue().levels.size());
        break;
    }
    case Kind::Catalogue: {
        ScopedMavlo sdk;
        // The damaged catalogue travels as a string value inside a valid document. The document
        // therefore loads, and the failure appears only when LevelConfigEntry parses that string.
        nlohmann::json document = {{"levelConfigJson", c.content}};
        sdk.Sdk().SetRemoteConfig(MavloGameConfig::FromJson(document, "test"));
        EXPECT_EQ(LevelConfigEntry().GetValue(), Data::LevelConfig::DefaultValue());
        break;
    }
    case Kind::Template: {
        std::string error;
        EXPECT_EQ(Template::FromText(c.content, "Levels/Bad", error), nullptr);
        // A parser message could carry line breaks of its own; the error must still fit on one
        // line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        said = error;
        break;
    }
    case Kind::Recording: {
        std::string error;
        EXPECT_FALSE(InputRecording::FromText(c.content, "bad.json", error));
        said = error;
        break;
    }
    case Kind::SaveRows:
    case Kind::SaveFiles: {
        std::string file = dir.File("save.db");
        {
            // The block closes the store before the file is altered, so the Gems row is written
            // and nothing holds the database open during the SQL or the rename.
            auto store = SqlitePreferences::Open(file);
            store->SetInt(kHealthyKey, kHealthyLevel);
        }
        if (c.kind == Kind::SaveRows) RunSql(file, c.content);
        else if (c.content == "save.db-wal is a folder") fs::create_directory(file + "-wal");
        else if (c.content == "save.db is a link to /dev/null") {
            // The real save is renamed first because a link cannot be created over an existing
            // name. The game then finds /dev/null where its save should be.
            fs::rename(file, dir.File("real.db"));
            fs::create_symlink("/dev/null", file);
        } else ADD_FAILURE() << "no such scenario: " << c.content;
        said = PlayerOpensTheSave(dir.Path());
        // The progress is still there, and nothing was moved aside as damaged.
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
        // With the link in place there is nothing to read, so the planted row is not expected in
        // that case.
        if (c.content != "save.db is a link to /dev/null") {
            EXPECT_NE(said.find("\"Gems\": 7"), std::string::npos) << said;
        }
        break;
    }
    }
    return LogText(log) + said;
}

TEST(BadInputTest, EachGivesAClearLineAndNothingIsLost) {
    for (const BadInput& c : Cases()) {
        // Some inputs are over a hundred thousand characters long. Those above 80 are cut to 77
        // plus three dots, which keeps a failure message readable.
        std::string shown = c.content.size() > 80 ? c.content.substr(0, 77) + "..." : c.content;
        SCOPED_TRACE(std::string(KindName(c.kind)) + ": " + shown);
        // A new folder for each case keeps one damaged save or settings file from affecting the
        // next.
        test::TempDir dir;
        std::string said = Feed(c, dir);
        EXPECT_NE(said.find(c.expected), std::string::npos) << "expected: " << c.expected << "\ngot: " << said;
    }
}

TEST(BadInputTest, TwoDamagedSavesInOneSecondKeepBothCopies) {
    test::TempDir dir;
    std::string file = dir.File("save.db");
    // The kept copies are named after the time, so a frozen clock forces both onto the same name.
    ScopedFakeClock clock(1700000123);
    std::vector<std::string> kept;
    for (const char* text : {"first damaged save", "second damaged save"}) {
        // Plain text is not a SQLite database, so opening it moves it aside. The store of the
        // first pass is destroyed before the second pass writes save.db again.
        WriteFile(dir, "save.db", text);
        LogCapture log;
        auto store = SqlitePreferences::Open(file);
        kept.push_back(store->MovedAsidePath());
    }
    EXPECT_EQ(kept[0], file + ".damaged-1700000123");
    EXPECT_EQ(kept[1], file + ".damaged-1700000123-2");
    std::ifstream first(kept[0]);
    std::string text((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
    // Reading the first copy back shows that the second was not written over it.
    EXPECT_EQ(text, "first damaged save");
}

// A catalogue whose levels and fallbacks all fail to load leaves only the emergency level, which
// has no balls: it plays, but a level with nothing to win is never reported as won.
TEST(BadInputTest, CatalogueWithNothingLoadableIsNeverWonAtOnce) {
    test::TempDir dir;
    // The regular list and the fallback list both name levels that do not exist, and the other two
    // lists are empty, so each source is used up in turn.
    std::string config = WriteFile(dir, "remote.json", R"({"levelConfigJson": {"levels": ["Level Nowhere"],
        "bonusLevels": [], "fallbackLevels": ["Level Neither"], "chunks": []}})");
    test::PlayEnvironment env(config);
    LogCapture log;
    HeadlessPlayOptions options;
    options.level = "1";
    options.seconds = 5;
    HeadlessPlayResult result = PlayLevelHeadless(options);
    EXPECT_FALSE(result.won) << result.ToJson().dump();
    EXPECT_EQ(result.ballsOnStart, 0);
    // Exactly one record for each problem: repeating either one on every frame would fail here.
    EXPECT_EQ(log.Count(LogLevel::Error, "No fallback level could be built"), 1) << LogText(log);
    EXPECT_EQ(log.Count(LogLevel::Error, "has no balls; it cannot be won"), 1) << LogText(log);
}

// A recording built in code with frames of no length cannot stop the clock: --seconds still
// ends the play.
TEST(BadInputTest, SecondsBoundAPlayWhateverTheFrameTimes) {
    test::PlayEnvironment env;
    InputRecording r;
    r.level = "Level 2";
    r.frameTime = 0.0f;
    // The recording reader would refuse such lengths, and JSON has no way to write NaN, so the
    // recording is filled in directly. Added to the clock as they stand, these values would drive
    // it backwards or turn it into NaN, and a comparison with the time limit would then never
    // become true.
    r.frameTimes = {-1e30f, std::numeric_limits<float>::quiet_NaN()};
    HeadlessPlayOptions options;
    options.level = "2";
    options.recording = r;
    options.seconds = 0.5;
    int64_t frames = 0;
    options.afterFrame = [&](GameSession&, int64_t frame) {
        // The hook keeps the last frame number for the check below. Its answer turns false at
        // frame 100000, a backstop that lets a stalled clock show up as a failed expectation
        // instead of a hang.
        frames = frame;
        return frame < 100000;
    };
    HeadlessPlayResult result = PlayLevelHeadless(options);
    // The limit can be passed by no more than one frame of the greatest length.
    EXPECT_LE(result.simulatedSeconds, 0.5 + InputRecording::kMaxFrameTime);
    // If every frame is raised to the shortest allowed length, half a second holds 0.5 divided by
    // that length. With 0.001 this is about 500 frames, and the 2 leaves room for rounding and the
    // closing frame.
    EXPECT_LE(frames, static_cast<int64_t>(0.5 / InputRecording::kMinFrameTime) + 2);
}

// A level file asking one spawner for a million balls (or a negative count) spawns what a level
// can hold, with one line; it used to take minutes a frame and gigabytes.
TEST(BadInputTest, SpawnerCountsOutsideTheirRangeAreClamped) {
    ScopedMavlo sdk;
    // Each pair is the count asked for and the count that should appear: a million is cut to
    // kMaxBalls and -5 is raised to 0.
    for (auto [asked, spawned] : {std::pair{1000000, BallSpawner::kMaxBalls}, std::pair{-5, 0}}) {
        std::string error;
        // The medium count is zero, so the balls found below come from the count under test alone.
        auto t = Template::FromText(R"({"root": {"name": "Spawner", "components": [{"type": "BallSpawner",
            "count": )" + std::to_string(asked) + R"(, "mediumBallCount": 0, "ballTemplate": "Balls/Ball"}]}})",
                                    "Levels/Bad", error);
        ASSERT_TRUE(t) << error;
        // Runs on both passes, so registering has to tolerate being repeated in one process.
        GameContent::Register();
        Scene scene("spawn");
        // The material manager is set up before the spawner runs, so it is already in the scene
        // when the balls are made.
        scene.CreateObject("Services")->AddComponent<BallsMaterialManager>()->Init();
        LogCapture log;
        GameObject* root = scene.Instantiate(*t);
        root->GetComponent<BallSpawner>()->SpawnBalls();
        EXPECT_EQ(static_cast<int>(scene.FindObjectsOfType<Ball>(true).size()), spawned) << asked << LogText(log);
        EXPECT_EQ(log.Count(LogLevel::Error, "count " + std::to_string(asked) + " is outside 0..2000"), 1) << LogText(log);
    }
}

// Includes nested in an included file's children once recursed without end (a stack overflow),
// and a fan-out of includes grew without bound; both are now one template error.
TEST(BadInputTest, TemplateIncludesAreBounded) {
    test::TempDir dir;
    // Writing a file does not create its folder, so this comes first.
    fs::create_directories(dir.File("Devices"));
    // Boom lists itself ten times among its own children, so expanding it never reaches an end.
    std::string boom = R"({"root": {"name": "Boom", "children": [)";
    for (int i = 0; i < 10; ++i) boom += std::string(i ? ", " : "") + R"({"name": "C)" + std::to_string(i) + R"(", "template": "Devices/Boom"})";
    WriteFile(dir, "Devices/Boom.json", boom + "]}}");
    // Eight files, F0 to F7, each with ten children. Those of F0 to F6 include the next file, and
    // those of F7 are plain objects. No file includes itself, but the totals grow as 10, 100,
    // 1000, 10000 and 100000, so the limit of 20000 objects is passed on the fifth step.
    for (int level = 0; level < 8; ++level) {
        std::string kids;
        for (int i = 0; i < 10; ++i)
            kids += std::string(i ? ", " : "") + R"({"name": "C)" + std::to_string(i) + "\"" +
                    (level < 7 ? R"(, "template": "Devices/F)" + std::to_string(level + 1) + "\"" : "") + "}";
        WriteFile(dir, "Devices/F" + std::to_string(level) + ".json", R"({"root": {"name": "F", "children": [)" + kids + "]}}");
    }
    // The resource root is shared by the whole process, so it is put back at the end. The checks
    // in between use EXPECT, which does not leave the function on a failure and skip that step.
    std::string previousRoot = Resources::Root();
    Resources::SetRoot(dir.Path());
    struct Case {
        const char* include;
        const char* expected;
    };
    for (const Case& c : {Case{"Devices/Boom", "includes itself (or templates nest deeper than 8)"},
                          Case{"Devices/F0", "more than 20000 objects"}}) {
        std::string error;
        auto t = Template::FromText(std::string(R"({"root": {"name": "L", "children": [{"name": "B", "template": ")") +
                                        c.include + "\"}]}}",
                                    "Levels/Bad", error);
        EXPECT_EQ(t, nullptr) << c.include;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    Resources::SetRoot(previousRoot);
}

TEST(BadInputTest, EveryDefaultIsInsideItsOwnRange) {
    ExpectEveryNumberInItsRange(MavloGameConfig{});
    // The shipped game-settings file reads without a single complaint.
    LogCapture log;
    MavloGameConfig shipped = MavloGameConfig::FromText(
        *Resources::LoadText("config/remote_config.json"), "config/remote_config.json");
    // Only errors are counted. An unknown key, which is logged as a warning, would not fail this
    // check.
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << LogText(log);
    ExpectEveryNumberInItsRange(shipped);
}

}  // namespace
}  // namespace df
