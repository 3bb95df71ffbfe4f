/*
 * Checks how a JSON settings document becomes a typed record, and how the level catalogue is then
 * drawn from that record. A bad key costs only that key, while a document that is not an object
 * costs all of them; both are logged. LevelConfigEntry parses the levelConfigJson text of the
 * record the SDK currently serves, so SetRemoteConfig has to come before the GetValue that should
 * see it. A LogCapture has to exist before the parse whose messages it counts.
 */
#include <gtest/gtest.h>

#include "persistence/ConfigList.h"
#include "levels/LevelConfigEntry.h"
#include "persistence/MavloGameConfig.h"
#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "sdk/LocalMavlo.h"
#include "sdk/Mavlo.h"

namespace df {
namespace {

TEST(GameConfigTest, WithoutRemoteEveryReadIsAFreshRecordOfDefaults) {
    ScopedMavlo sdk;
    auto a = Mavlo::gameConfig();
    auto b = Mavlo::gameConfig();
    // Separate objects with equal contents: a caller that edits its record does not change what
    // the next caller gets.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->ToJson(), b->ToJson());
    // A new setting changes this count, and the shipped document must then name it too, because
    // its size is compared with Fields() further down.
    EXPECT_EQ(MavloGameConfig::Fields().size(), 104u);
    EXPECT_EQ(a->subscriptionDailyIncome, 350);
    EXPECT_FLOAT_EQ(a->cutRadius, 0.6f);
    EXPECT_EQ(a->chestGemSuperPrizeValues, "550, 625, 750");
    EXPECT_EQ(ConfigList::SplitTextList(a->carTitles).size(), 20u);
    EXPECT_EQ(ConfigList::SplitTextList(a->carTitles)[19], "victory_screen_label_car19_name");
    // 0.6f widened to a double would print as 0.6000000238418579, so the float has to be written
    // in its short form.
    EXPECT_EQ(a->ToJson()["cutRadius"].dump(), "0.6");
}

// An integer list is all or nothing: one bad piece empties the whole result, so "1,x" gives {} and
// not {1}. Spaces around a number and a leading sign are accepted.
TEST(GameConfigTest, ListTexts) {
    struct Case {
        const char* text;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"550, 625, 750", {550, 625, 750}},
        {"2,3,2,3", {2, 3, 2, 3}},
        {"-1,+4", {-1, 4}},
        {" 7 ", {7}},
        {"1,2,", {}},          // trailing comma: an empty piece, so not a list of integers
        {"", {}},
        {"1,x", {}},
        {"99999999999", {}},  // beyond 32 bits
    };
    for (const Case& c : cases) EXPECT_EQ(ConfigList::SplitIntString(c.text), c.expected) << '"' << c.text << '"';
    // Text lists keep their empty pieces: "a,,b," splits into "a", "", "b" and "", hence four.
    EXPECT_EQ(ConfigList::SplitTextList("a,,b,").size(), 4u);
}

TEST(GameConfigTest, DocumentReadsKnownKeysAndReportsTheRest) {
    LogCapture log;
    MavloGameConfig c = MavloGameConfig::FromText(R"({
        "levelRewardBase": 9,
        "cutRadius": 1,
        "defaultGemsPackPrice0": "€1",
        "bonusLevelEvery": "four",
        "ballSizeMin": true,
        "gemsPackValue0": 3000000000,
        "chestGemPrizeValues": "10,ten",
        "levelConfigJson": {"levels": ["Level 2"]},
        "noSuchKey": 1,
        "another": 2
    })", "test.json");
    EXPECT_EQ(c.levelRewardBase, 9);
    // A JSON integer is accepted for a float field, but the boolean given to ballSizeMin is not
    // turned into 1.
    EXPECT_FLOAT_EQ(c.cutRadius, 1.0f);
    EXPECT_EQ(c.defaultGemsPackPrice0, "€1");
    EXPECT_EQ(c.bonusLevelEvery, 4);        // wrong type: default kept
    EXPECT_FLOAT_EQ(c.ballSizeMin, 0.2f);
    EXPECT_EQ(c.gemsPackValue0, 500);       // out of 32-bit range
    // The value has the right type, a string, yet its content is checked as well: "ten" earns an
    // error, and the list reads as empty.
    EXPECT_TRUE(ConfigList::SplitIntString(c.chestGemPrizeValues).empty());
    // A nested object is kept as JSON text, so a document may hold the catalogue directly instead
    // of as an escaped string.
    EXPECT_EQ(nlohmann::json::parse(c.levelConfigJson)["levels"][0], "Level 2");
    EXPECT_EQ(log.Count(LogLevel::Error, "key bonusLevelEvery"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "key ballSizeMin"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "key gemsPackValue0"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "key chestGemPrizeValues"), 1);
    // Unknown keys share a single warning and are listed alphabetically, not in document order.
    EXPECT_EQ(log.Count(LogLevel::Warning, "unknown keys ignored: another, noSuchKey"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(GameConfigTest, DocumentThatIsNotAnObjectGivesDefaults) {
    // "[1,2]" and "42" are valid JSON, but not objects, so they are refused like the malformed and
    // empty texts.
    for (const char* text : {"{not json", "[1,2]", "", "42"}) {
        LogCapture log;
        MavloGameConfig c = MavloGameConfig::FromText(text, "bad.json");
        EXPECT_EQ(c.ToJson(), MavloGameConfig{}.ToJson()) << text;
        EXPECT_EQ(log.Count(LogLevel::Error, "bad.json"), 1) << text;
    }
}

TEST(GameConfigTest, RecordRoundTripsThroughItsDocument) {
    MavloGameConfig c;
    c.cutInterval = 2.5f;
    c.carTitles = "a,b";
    c.startInCityScreenAfterLevel = -1;
    LogCapture log;
    // Going through dump and parse makes the values survive as text, not just as an in-memory JSON
    // tree.
    MavloGameConfig back = MavloGameConfig::FromJson(nlohmann::json::parse(c.ToJson().dump()), "round trip");
    EXPECT_EQ(back.ToJson(), c.ToJson());
    EXPECT_EQ(log.Records().size(), 0u);
}

TEST(LevelConfigEntryTest, BuiltInCatalogueAndRemoteReplacement) {
    ScopedMavlo sdk;
    LevelConfigEntry entry;
    Data::LevelConfig builtIn = entry.GetValue();
    ASSERT_EQ(builtIn.levels.size(), 57u);
    EXPECT_EQ(builtIn.levels[0], "Level Tramp");
    EXPECT_EQ(builtIn.levels[41], "Level 43");
    EXPECT_EQ(builtIn.levels[49], "Level 51 (Splitter)");
    EXPECT_EQ(builtIn.levels[50], "Auto:1232351:50m");
    EXPECT_EQ(builtIn.bonusLevels.size(), 5u);
    EXPECT_EQ(builtIn.fallbackLevels.size(), 6u);
    ASSERT_EQ(builtIn.chunks.size(), 61u);
    EXPECT_EQ(builtIn.chunks.back(), "Chunk ZigZag");

    MavloGameConfig remote;
    remote.levelConfigJson = R"({"levels": ["Level 7", "Auto:1:50m"], "chunks": []})";
    sdk.Sdk().SetRemoteConfig(remote);
    Data::LevelConfig replaced = entry.GetValue();
    EXPECT_EQ(replaced.levels, (std::vector<std::string>{"Level 7", "Auto:1:50m"}));
    // A list that is present but empty is honoured; only an absent one falls back to the built-in.
    EXPECT_TRUE(replaced.chunks.empty());
    EXPECT_EQ(replaced.bonusLevels, builtIn.bonusLevels);  // absent list: the built-in one
}

TEST(LevelConfigEntryTest, UnparsableCatalogueLogsTheTypeAndUsesTheDefault) {
    ScopedMavlo sdk;
    LevelConfigEntry entry;
    // In turn: malformed text, a string where a list belongs, an array at the root, and numbers
    // where names belong.
    for (const char* text : {"{levels: oops", R"({"levels": "Level 2"})", R"([1])", R"({"levels": [1, 2]})"}) {
        MavloGameConfig remote;
        remote.levelConfigJson = text;
        sdk.Sdk().SetRemoteConfig(remote);
        LogCapture log;
        EXPECT_EQ(entry.GetValue(), Data::LevelConfig::DefaultValue()) << text;
        EXPECT_EQ(log.Count(LogLevel::Error, "Unable to parse JSON for Data.LevelConfig"), 1) << text;
    }
}

TEST(JsonConfigEntryTest, DefaultIsADeepCopy) {
    Data::LevelConfig mine = Data::LevelConfig::DefaultValue();
    // The source returns nullopt, so GetValue has only the default to give. Clearing the original
    // afterwards must not reach the entry's copy.
    JsonConfigEntry<Data::LevelConfig> entry(mine, [] { return std::nullopt; });
    mine.levels.clear();
    EXPECT_EQ(entry.GetValue().levels.size(), 57u);
}

}  // namespace
}  // namespace df

namespace df {
namespace {
// The document shipped under assets/ is what a designer edits: it must name every key, and
// without edits give exactly the built-in record.
TEST(GameConfigTest, ShippedDocumentHoldsEveryKeyWithItsDefault) {
    auto doc = Resources::LoadJson("config/remote_config");
    ASSERT_TRUE(doc);
    LogCapture log;
    MavloGameConfig shipped = MavloGameConfig::FromJson(*doc, "shipped");
    EXPECT_EQ(log.Records().size(), 0u);
    // No message means no unknown key, and an object's keys are unique, so equal counts prove that
    // each field is named.
    EXPECT_EQ(doc->size(), MavloGameConfig::Fields().size());
    EXPECT_EQ(shipped.ToJson(), MavloGameConfig{}.ToJson());
}
}  // namespace
}  // namespace df
