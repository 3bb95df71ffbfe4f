/*
 * Checks the city's built-in content, the progress needed for each construction level, and how a
 * remote JSON text may adjust both. The fixture's SetRemote puts the text in place and Produce
 * then returns the resulting tree, so each case sets the text first and inspects the tree
 * afterwards. A remote text can change numbers on existing entries but cannot add any. A faulty
 * one must leave the built-in values in force and log a single error. Entries are looked up by id,
 * as their order in the lists differs from their numbering.
 */
#include <gtest/gtest.h>

#include "CityFixture.h"
#include "city/CityConfigRemote.h"
#include "city/LevelProgressEvaluator.h"

namespace df {
namespace {

using test::CityTest;

// Searches area 0 by id and not by index: in the docks, item 100 comes first and item 0 second. A
// missing id throws, which ends the test as a failure instead of reading a wrong entry. The result
// refers into `c`, so the config must outlive it.
const CityItemConfig& FindItem(const CityConfig& c, int slot, int item) {
    for (const CitySlotConfig& s : c.Areas.at(0).Slots)
        if (s.Id == slot)
            for (const CityItemConfig& i : s.Items)
                if (i.Id == item) return i;
    throw std::out_of_range("no such item");
}

// The same lookup for decorations, where id 5 stands third in the list.
const CityDecorationConfig& FindDecoration(const CityConfig& c, int id) {
    for (const CityDecorationConfig& d : c.Areas.at(0).Decorations)
        if (d.Id == id) return d;
    throw std::out_of_range("no such decoration");
}

TEST_F(CityTest, BuiltInContentOrderAndTotals) {
    CityConfig c = SandCityDataConfigProducer::Produce();
    ASSERT_EQ(c.Areas.size(), 1u);
    const CityAreaConfig& area = c.Areas[0];
    EXPECT_EQ(area.Id, 0);

    std::vector<std::pair<int, std::string>> slots;
    for (const auto& s : area.Slots) slots.emplace_back(s.Id, s.NameKey);
    EXPECT_EQ(slots, (std::vector<std::pair<int, std::string>>{{0, "city_screen_slot_label_huts"},
                                                               {1, "city_screen_slot_label_park"},
                                                               {2, "city_screen_slot_label_beach"},
                                                               {3, "city_screen_slot_label_docks"}}));
    std::vector<int> docks, decorations;
    for (const auto& i : area.Slots[3].Items) docks.push_back(i.Id);
    for (const auto& d : area.Decorations) decorations.push_back(d.Id);
    // The order is checked along with the ids, so moving an entry fails here even if its numbers
    // stay the same.
    EXPECT_EQ(docks, (std::vector<int>{100, 0, 1, 2, 3, 4}));
    EXPECT_EQ(decorations, (std::vector<int>{0, 1, 5, 2, 3, 4}));

    // Points are summed over items and decorations, whereas price, income and the level count
    // cover items only.
    int points = 0, price = 0, income = 0, levels = 0;
    for (const auto& s : area.Slots)
        for (const auto& i : s.Items)
            for (const auto& l : i.Levels) {
                points += l.ConstructionPoints;
                price += l.Price;
                income += l.IdleIncome;
                ++levels;
            }
    for (const auto& d : area.Decorations)
        for (const auto& l : d.Levels) points += l.ConstructionPoints;
    // Sums of the content tables: 20 item levels, 1500 points in all.
    EXPECT_EQ(levels, 20);
    EXPECT_EQ(points, 1500);
    // One term for each of the 20 item levels, 21900 in all; the single 0 is the VIP item, which
    // costs nothing. The income terms below add up to 1585 in the same way.
    EXPECT_EQ(price, 400 + 650 + 900 + 1200 + 1500 + 350 + 700 + 1500 + 4000 + 300 + 550 + 800 + 1300 + 2200 + 0 + 250 +
                         400 + 750 + 1150 + 3000);
    EXPECT_EQ(income,
              20 + 50 + 95 + 170 + 270 + 15 + 50 + 115 + 300 + 15 + 25 + 35 + 55 + 100 + 15 + 15 + 20 + 35 + 55 + 130);

    // Locks: spot checks of each kind, and a level without one.
    const auto& huts = FindItem(c, 0, 0).Levels;
    EXPECT_FALSE(huts[0].LockInfo);
    // The lock is optional, so its presence is asserted before it is read.
    ASSERT_TRUE(huts[4].LockInfo);
    EXPECT_EQ(huts[4].LockInfo->LockType, CitySlotItemLockType::ReachLevel);
    EXPECT_EQ(huts[4].LockInfo->Value0, 100);
    const auto& vip = FindItem(c, 3, 100).Levels;
    ASSERT_TRUE(vip[0].LockInfo);
    EXPECT_EQ(vip[0].LockInfo->LockType, CitySlotItemLockType::HaveVipSubscription);
    EXPECT_EQ(vip[0].Price, 0);
    const auto& deco4 = FindDecoration(c, 4).Levels;
    ASSERT_EQ(deco4.size(), 4u);
    EXPECT_EQ(deco4[0].LockInfo->Value0, 5);
    EXPECT_FALSE(deco4[1].LockInfo);

    // This slot is made separately from the area's content: its price is whatever the caller
    // passes, it yields no income, and its id of 100 is apart from the area's slots 0 to 3.
    CitySlotConfig rich = SandCityDataConfigProducer::ProduceRichPlayerBuildingSlot(3250);
    EXPECT_EQ(rich.Id, 100);
    EXPECT_EQ(rich.NameKey, "city_screen_slot_label_tower");
    ASSERT_EQ(rich.Items.size(), 1u);
    ASSERT_EQ(rich.Items[0].Levels.size(), 1u);
    EXPECT_EQ(rich.Items[0].Levels[0].Price, 3250);
    EXPECT_EQ(rich.Items[0].Levels[0].IdleIncome, 0);
    EXPECT_FALSE(rich.Items[0].Levels[0].LockInfo);
}

TEST_F(CityTest, ConstructionThresholds) {
    CityConfig c = SandCityDataConfigProducer::Produce();
    LevelProgressEvaluator evaluator(c.ConstructionLevelConfig);
    // Levels 0 to 4 read the manual list. From level 5 on the target is 1000 plus 500 for each
    // further level, so level 9 needs 1000 + 4 * 500 = 3000.
    const std::pair<int, int> cases[] = {{0, 30},  {1, 75},   {2, 150},  {3, 300},
                                         {4, 650}, {5, 1000}, {6, 1500}, {9, 3000}};
    for (auto [level, target] : cases) EXPECT_EQ(evaluator.EvaluateTargetProgress(level), target) << level;
    // Far beyond any real city the threshold saturates rather than wrapping negative.
    EXPECT_EQ(evaluator.EvaluateTargetProgress(10'000'000), std::numeric_limits<int>::max());

    // Without a strategy only the listed levels have a real target: level 1 reads 7, past the
    // space in the text, and level 2 falls back to 1 with a log message.
    CommonLevelConfigRemote noStrategy{"5, 7", std::nullopt};
    LevelProgressEvaluator bare(noStrategy);
    EXPECT_EQ(bare.EvaluateTargetProgress(1), 7);
    EXPECT_EQ(bare.EvaluateTargetProgress(2), 1);
    EXPECT_TRUE(log.Contains("Trying to evaluate target progress but strategy is absent"));
}

// Each case: a remote text, then what it must leave in the tree.
TEST_F(CityTest, RemoteTextAdjustsNumbersOnly) {
    struct Case {
        const char* name;
        const char* json;
        std::function<void(const CityConfig&)> check;
    };
    const Case cases[] = {
        {"two huts levels change only levels 1 and 2",
         R"({"Areas":[{"Id":0,"Slots":[{"Id":0,"Items":[{"Id":0,"Levels":[
             {"Price":1,"ConstructionPoints":2,"IdleIncome":3},{"Price":4,"ConstructionPoints":5,"IdleIncome":6}]}]}]}]})",
         [](const CityConfig& c) {
             const auto& l = FindItem(c, 0, 0).Levels;
             // Remote levels are matched by position, and a shorter remote list does not cut the
             // built-in one: two are given, five remain.
             ASSERT_EQ(l.size(), 5u);
             EXPECT_EQ(l[0].Price, 1);
             EXPECT_EQ(l[0].ConstructionPoints, 2);
             EXPECT_EQ(l[0].IdleIncome, 3);
             EXPECT_EQ(l[1].Price, 4);
             EXPECT_EQ(l[1].IdleIncome, 6);
             // Level 2 had a lock and the remote level gave none: the built-in threshold stays.
             EXPECT_EQ(l[1].LockInfo->Value0, 40);
             // The third and fifth levels lie beyond the remote list and keep their own numbers.
             EXPECT_EQ(l[2].Price, 900);
             EXPECT_EQ(l[4].IdleIncome, 270);
         }},
        {"a level with only a price zeroes its points and income",
         R"({"Areas":[{"Id":0,"Slots":[{"Id":1,"Items":[{"Id":0,"Levels":[{"Price":99}]}]}]}]})",
         [](const CityConfig& c) {
             const auto& l = FindItem(c, 1, 0).Levels[0];
             // A remote level sets price, points and income together, so a number left out becomes
             // 0 and does not keep its built-in value. Whoever writes the remote text must give
             // all three.
             EXPECT_EQ(l.Price, 99);
             EXPECT_EQ(l.ConstructionPoints, 0);
             EXPECT_EQ(l.IdleIncome, 0);
         }},
        {"a lock on an unlocked level adds none; on a locked one it moves the threshold",
         R"({"Areas":[{"Id":0,"Slots":[{"Id":0,"Items":[{"Id":0,"Levels":[
             {"Price":400,"ConstructionPoints":15,"IdleIncome":20,"LockInfo":{"Value0":9}},
             {"Price":650,"ConstructionPoints":25,"IdleIncome":50,"LockInfo":{"Value0":33}}]}]}]}]})",
         [](const CityConfig& c) {
             const auto& l = FindItem(c, 0, 0).Levels;
             // Value0 9 is dropped because the first level has no lock to adjust. On the second,
             // 33 takes the place of 40 while the kind of lock stays as built in.
             EXPECT_FALSE(l[0].LockInfo);
             EXPECT_EQ(l[1].LockInfo->Value0, 33);
             EXPECT_EQ(l[1].LockInfo->LockType, CitySlotItemLockType::ReachLevel);
         }},
        {"surplus levels and unknown ids add nothing",
         R"({"Areas":[{"Id":3,"Slots":[]},{"Id":0,"Slots":[{"Id":7,"Items":[{"Id":0,"Levels":[{"Price":1}]}]},
             {"Id":2,"Items":[{"Id":9,"Levels":[{"Price":1}]},{"Id":0,"Levels":[{"Price":5},{"Price":6}]}]}]}]})",
         [](const CityConfig& c) {
             // Area 3, slot 7 and item 9 do not exist in the built-in tree and are passed over.
             // Item 0 of slot 2 has one level, so it takes the price 5 and the second entry, 6,
             // has nowhere to go.
             EXPECT_EQ(c.Areas.size(), 1u);
             EXPECT_EQ(c.Areas[0].Slots.size(), 4u);
             EXPECT_EQ(c.Areas[0].Slots[2].Items.size(), 5u);
             EXPECT_EQ(FindItem(c, 2, 0).Levels.size(), 1u);
             EXPECT_EQ(FindItem(c, 2, 0).Levels[0].Price, 5);
         }},
        {"decorations take points and thresholds",
         R"({"Areas":[{"Id":0,"Decorations":[{"Id":5,"Levels":[{"ConstructionPoints":44,"LockInfo":{"Value0":3}},{}]}]}]})",
         [](const CityConfig& c) {
             const auto& l = FindDecoration(c, 5).Levels;
             EXPECT_EQ(l[0].ConstructionPoints, 44);
             EXPECT_EQ(l[0].LockInfo->Value0, 3);
             // The second remote level is an empty object, which again sets its points to 0;
             // decoration 1 is not mentioned and keeps its 10.
             EXPECT_EQ(l[1].ConstructionPoints, 0);
             EXPECT_EQ(FindDecoration(c, 1).Levels[0].ConstructionPoints, 10);
         }},
        {"an empty ManualLevels keeps the built-in list; a strategy replaces",
         R"({"ConstructionLevelConfig":{"ManualLevels":"","FurtherStrategy":{"CapBase":2000,"CapIncrement":10}}})",
         [](const CityConfig& c) {
             // Empty text counts as not given, while the strategy beside it is still applied.
             EXPECT_EQ(c.ConstructionLevelConfig.ManualLevels, "30,75,150,300,650");
             EXPECT_EQ(c.ConstructionLevelConfig.FurtherStrategy->CapBase, 2000);
             EXPECT_EQ(c.ConstructionLevelConfig.FurtherStrategy->CapIncrement, 10);
         }},
        {"a new ManualLevels replaces the list", R"({"ConstructionLevelConfig":{"ManualLevels":"10, 20"}})",
         [](const CityConfig& c) {
             // The text is stored exactly as sent, space included, and the strategy keeps its
             // built-in base.
             EXPECT_EQ(c.ConstructionLevelConfig.ManualLevels, "10, 20");
             EXPECT_EQ(c.ConstructionLevelConfig.FurtherStrategy->CapBase, 1000);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MavloGameConfig config;
        config.cityDataConfigJson = k.json;
        SetRemote(config);
        k.check(SandCityDataConfigProducer::Produce());
        // The log is not cleared between cases, so this also confirms that no earlier case has
        // logged an error.
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

// A remote text that cannot be used leaves the built-in content (or thresholds) in force, with
// one error line naming the fault.
TEST_F(CityTest, FaultyRemoteTextIsRefused) {
    // `logged` is a piece of the expected error line. `thresholdsOnly` marks faults confined to
    // the construction thresholds: those are refused on their own, while any other fault rejects
    // the area changes too.
    struct Case {
        const char* json;
        const char* logged;
        bool thresholdsOnly;
    };
    const Case cases[] = {
        {"{not json", "not valid JSON", false},
        {R"({"Areas":{"Id":0}})", "cityDataConfigJson.Areas: expected a list", false},
        {R"({"Areas":[{"Id":0,"Slots":[{"Id":0,"Items":[{"Id":0,"Levels":[{"Price":"cheap"}]}]}]}]})",
         "cityDataConfigJson.Areas[0].Slots[0].Items[0].Levels[0].Price: expected an integer", false},
        {R"({"Areas":[{"Id":0,"Slots":[{"Id":0,"Items":[{"Id":0,"Levels":[{"Price":-400}]}]}]}]})",
         "must not be negative", false},
        {R"({"Areas":[{"Id":0,"Slots":[{"Id":1},{"Id":1}]}]})", "Slots[1]: repeats an \"Id\"", false},
        {R"({"ConstructionLevelConfig":{"ManualLevels":"30,,150"}})", "is not a number", true},
        {R"({"ConstructionLevelConfig":{"ManualLevels":"30,0,150"}})", "threshold below 1", true},
        {R"({"ConstructionLevelConfig":{"FurtherStrategy":{"CapBase":0,"CapIncrement":5}}})", "CapBase 0 is below 1",
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.json);
        // Cleared for each case so that the count at the end covers this text alone.
        log.Clear();
        MavloGameConfig config;
        // A good adjustment beside the faulty one shows whether the rest of the text still applied.
        config.cityDataConfigJson = k.json;
        if (k.thresholdsOnly) {
            std::string text = k.json;
            // Goes in right after the opening brace and ends with a comma, so the joined text is
            // still one valid object holding a good price and a faulty threshold.
            text.insert(1, R"("Areas":[{"Id":0,"Slots":[{"Id":2,"Items":[{"Id":0,"Levels":[{"Price":7}]}]}]}],)");
            config.cityDataConfigJson = text;
        }
        SetRemote(config);
        CityConfig c = SandCityDataConfigProducer::Produce();
        EXPECT_EQ(c.ConstructionLevelConfig.ManualLevels, "30,75,150,300,650");
        EXPECT_EQ(c.ConstructionLevelConfig.FurtherStrategy->CapBase, 1000);
        EXPECT_EQ(FindItem(c, 0, 0).Levels[0].Price, 400);
        // Built in, this price is 300. It becomes 7 only in the threshold cases, which proves that
        // the area part was applied despite the error.
        EXPECT_EQ(FindItem(c, 2, 0).Levels[0].Price, k.thresholdsOnly ? 7 : 300);
        // Exactly one matching line: a silent refusal fails here, and so does reporting the same
        // fault twice.
        EXPECT_EQ(log.Count(LogLevel::Error, k.logged), 1);
    }
}

}  // namespace
}  // namespace df
