/*
 * Checks the on-disk store through its real file: what one store wrote is read back by a second
 * one, by the sqlite3 tool, or after the writing process was killed. The first store is normally
 * closed before the file is reopened, by leaving a scope, by reset or by the kill. The kill tests
 * fork a child that writes, reports through a pipe and then waits, so the parent strikes at a
 * known point. Running them needs a POSIX system with sqlite3 on the path.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "persistence/KeystoreValues.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/prefs/SqlitePreferences.h"
#include "progress/GameData.h"
#include "sdk/Mavlo.h"

namespace df {
namespace {

// Returns just the standard output. The exit status is dropped and a failed start gives an empty
// string, so a missing tool shows up as a mismatch in the caller's comparison.
std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    pclose(pipe);
    return out;
}

TEST(SqlitePreferencesTest, ValuesKeepTheirKindAcrossReopen) {
    test::TempDir dir;
    std::string file = dir.File("save.db");
    {
        auto store = SqlitePreferences::Open(file);
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("i", -42);
        store->SetFloat("f", 0.25f);
        store->SetString("s", "a,b");
        store->SetString("gone", "x");
        store->DeleteKey("gone");
        store->SetInt("kind", 1);
        // Writing another kind to an existing key replaces both value and kind, so GetInt below
        // falls back to its default.
        store->SetString("kind", "now text");
    }
    auto store = SqlitePreferences::Open(file);
    EXPECT_EQ(store->GetInt("i", 0), -42);
    EXPECT_EQ(store->GetFloat("f", 0), 0.25f);
    EXPECT_EQ(store->GetString("s", ""), "a,b");
    EXPECT_FALSE(store->HasKey("gone"));
    // A key of another kind reads as the caller's default.
    EXPECT_EQ(store->GetInt("kind", 9), 9);
    EXPECT_EQ(store->GetInt("s", 7), 7);
    EXPECT_EQ(store->GetString("i", "d"), "d");
    // WAL mode is recorded in the database file itself, so a separate process sees it too.
    EXPECT_EQ(RunCommand("sqlite3 '" + file + "' 'PRAGMA journal_mode'"), "wal\n");
}

// The save format as a player's file holds it, read with the sqlite3 tool: keys and storage
// classes exactly as the key table gives them.
TEST(SqlitePreferencesTest, SaveFileHoldsTheKeyTableEncodings) {
    test::TempDir dir;
    std::string file = dir.File("save.db");
    // GameData and the wrappers find their store through this scope, so it has to be in place
    // before they are built.
    ScopedPrefsStore scope(std::shared_ptr<PreferencesStore>(SqlitePreferences::Open(file)));
    ScopedMavlo sdk;
    // Fixes the time that RefreshGemsIncomeDate stores, which makes the last row of the dump
    // predictable.
    ScopedFakeClock clock(1700000000);
    {
        GameData data(true);
        data.ChangeGemCount(25);
        data.SetLevelStars(3, 2);
        data.ToggleSoundOn();
        data.GetSubscriptionData().RefreshGemsIncomeDate();
        KeystoreFloatValue("SfxVolumeProbe", 0).SetValue(0.5f);
    }
    std::string dump = RunCommand("sqlite3 -separator '|' '" + file +
                                  "' 'SELECT key, typeof(value), value FROM prefs ORDER BY key'");
    // The comparison is exhaustive: one more key written by GameData fails it. Rows that no call
    // above names, such as BallMeshBought0 and Car0State, come from GameData's own work.
    EXPECT_EQ(dump,
              "BallMeshBought0|integer|1\n"
              "Car0State|integer|3\n"
              "Car0UnlockProgress|integer|50\n"
              "CarsDataVersion|integer|1\n"
              "Gems|integer|25\n"
              "InitialGemsReceieved|integer|1\n"
              "LevelStars3|integer|2\n"
              "NoAdsPurchased|integer|0\n"
              "SfxVolumeProbe|real|0.5\n"
              "SoundOn|integer|0\n"
              "SubscriptionIncomeDate|text|1700000000\n");
}

// A write that returned is on disk even when the process dies at once afterwards.
TEST(SqlitePreferencesTest, WriteSurvivesKill) {
    test::TempDir dir;
    std::string file = dir.File("save.db");
    // The child sends one byte through this pipe once its writes have returned; the parent does
    // not kill it before that.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        {
            ScopedPrefsStore scope(std::shared_ptr<PreferencesStore>(SqlitePreferences::Open(file)));
            KeystoreNonNegativeIntValue gems("Gems", 0);
            gems.SetValue(1234);
            KeystoreBoolArray owned("BallMeshBought", 27, false);
            owned.SetValueAt(5, true);
            char byte = 1;
            // _exit ends the child without returning into the test runner, which would otherwise
            // carry on in two processes.
            if (write(ready[1], &byte, 1) != 1) _exit(3);
            // Wait to be killed, with the store still open.
            while (true) pause();
        }
    }
    // The parent drops its own copy of the write end. While it stayed open, a child that died
    // early would leave the read below blocked instead of returning 0.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // SIGKILL cannot be caught, so no destructor or closing step runs in the child.
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, and its file locks with it, before the file is
    // reopened.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    auto store = SqlitePreferences::Open(file);
    EXPECT_EQ(store->GetInt("Gems", 0), 1234);
    EXPECT_EQ(store->GetInt("BallMeshBought5", 0), 1);
}

// A batch reaches the file as one unit: killed before its outermost end, none of it is there;
// reads inside it see its writes at once.
TEST(SqlitePreferencesTest, BatchIsAllOrNothingAcrossKill) {
    struct Case {
        const char* name;
        int closedBatches;  // of the nested pair, before the kill
        int gems, owned;
    };
    // 10 is the value written before the batch; 7 and 1 are written inside it. Closing just the
    // inner batch commits nothing, so the middle case still expects 10 and 0.
    const Case cases[] = {{"inside both", 0, 10, 0}, {"inner closed, outer open", 1, 10, 0}, {"both closed", 2, 7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        std::string file = dir.File("save.db");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            auto store = SqlitePreferences::Open(file);
            store->SetInt("Gems", 10);
            store->BeginBatch();
            store->SetInt("Gems", 7);
            store->BeginBatch();
            store->SetInt("Owned", 1);
            // Exiting here closes the pipe unwritten, so the parent's read returns 0 and its
            // assertion fails.
            if (store->GetInt("Gems", 0) != 7) _exit(4);
            if (c.closedBatches >= 1) store->EndBatch();
            if (c.closedBatches >= 2) store->EndBatch();
            char byte = 1;
            if (write(ready[1], &byte, 1) != 1) _exit(3);
            while (true) pause();
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        auto store = SqlitePreferences::Open(file);
        EXPECT_EQ(store->GetInt("Gems", 0), c.gems);
        EXPECT_EQ(store->GetInt("Owned", 0), c.owned);
    }
}

TEST(SqlitePreferencesTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::string content;
    };
    std::string header = "SQLite format 3";
    // SQLite's file header is these 15 characters plus a zero byte. The string built from the
    // literal stops before that byte, so it is added by hand.
    header.push_back('\0');
    // The first content lacks the SQLite header; the second starts with it and goes on with junk,
    // so damage must be noticed beyond the opening bytes.
    const Case cases[] = {
        {"text", "this is not a database at all, just some text that got here"},
        {"truncated header", header + std::string(200, '\x7f')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        std::string file = dir.File("save.db");
        { std::ofstream(file, std::ios::binary) << c.content; }
        // The fixed time becomes the suffix of the moved file's name.
        ScopedFakeClock clock(1700000123);
        LogCapture log;
        auto store = SqlitePreferences::Open(file);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, file), 1);
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->MovedAsidePath(), file + ".damaged-1700000123");

        std::ifstream kept(store->MovedAsidePath(), std::ios::binary);
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration.
        std::string keptText((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
        EXPECT_EQ(keptText, c.content);

        EXPECT_TRUE(store->Entries().empty());
        store->SetInt("Gems", 3);
        // Closes the fresh store, so the next line proves that 3 reached the new file at the old
        // path.
        store.reset();
        EXPECT_EQ(SqlitePreferences::Open(file)->GetInt("Gems", 0), 3);
    }
}

TEST(SqlitePreferencesTest, UnusableFolderFallsBackToMemory) {
    LogCapture log;
    auto store = SqlitePreferences::Open("/nonexistent-dir-for-dunefall/save.db");
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(log.Count(LogLevel::Error, "/nonexistent-dir-for-dunefall/save.db"), 1);
    // The fallback store still takes and returns values; they just do not outlive it.
    store->SetInt("Gems", 2);
    EXPECT_EQ(store->GetInt("Gems", 0), 2);
}

TEST(SqlitePreferencesTest, KeysAreBoundNotSpliced) {
    test::TempDir dir;
    std::string file = dir.File("save.db");
    // Spliced into a statement, this key would end the string early and drop the table; bound, it
    // is just an odd name.
    std::string nasty = "x'); DROP TABLE prefs; --";
    {
        auto store = SqlitePreferences::Open(file);
        store->SetString(nasty, "it's fine");
    }
    EXPECT_EQ(SqlitePreferences::Open(file)->GetString(nasty, ""), "it's fine");
}

}  // namespace
}  // namespace df
