/*
 * Runs one command against the saved city and writes everything it then knows to out as a single
 * JSON document. Run restores the clock, builds the player data and the city, makes both active
 * for the shared rules, accrues income, and only then looks at the action. The helpers above it
 * turn text arguments into numbers and configuration into JSON, and refusals go to err as plain
 * sentences. The dump is printed whatever the status, so a caller has to read the returned status
 * to learn whether the action took effect.
 */
#include "city/CityTool.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <ostream>

#include "city/CityData.h"
#include "city/CityIdleIncomeUpdater.h"
#include "city/CitySlotItemsLockRefresher.h"
#include "city/SandCityDataConfigProducer.h"
#include "city/SandCityLogic.h"
#include "persistence/MavloGameConfig.h"
#include "platform/core/Clock.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"

namespace df {
namespace {

using OrderedJson = nlohmann::ordered_json;

// An element without a lock becomes JSON null. A lock type inside the names table is written by
// name, so 1 gives "ReachConstructionLevel", and a value outside 0 to 2 is written as its number
// instead of reading past the table. The table order must therefore follow the numeric values of
// the lock types.
OrderedJson LockJson(const std::optional<CitySlotItemLockInfo>& lock) {
    if (!lock) return nullptr;
    static const char* const names[] = {"ReachLevel", "ReachConstructionLevel", "HaveVipSubscription"};
    int type = static_cast<int>(lock->LockType);
    return OrderedJson{{"LockType", type >= 0 && type < 3 ? OrderedJson(names[type]) : OrderedJson(type)}, {"Value0", lock->Value0}};
}

// The levels array keeps the configuration order, so a level's position in it is the index the
// merge of remote content uses.
OrderedJson SlotConfigJson(const CitySlotConfig& slot) {
    OrderedJson items = OrderedJson::array();
    for (const CityItemConfig& item : slot.Items) {
        OrderedJson levels = OrderedJson::array();
        for (const CityItemLevelConfig& l : item.Levels)
            levels.push_back({{"Price", l.Price},
                              {"ConstructionPoints", l.ConstructionPoints},
                              {"IdleIncome", l.IdleIncome},
                              {"LockInfo", LockJson(l.LockInfo)}});
        items.push_back({{"Id", item.Id}, {"Levels", levels}});
    }
    return {{"Id", slot.Id}, {"NameKey", slot.NameKey}, {"Items", items}};
}

// Accepts the text only if the whole of it is one int: "12" gives 12, while "12a", an empty
// string, a leading space or a number too large for int give no value. The end pointer check is
// what refuses trailing characters, since from_chars by itself stops quietly at the first one it
// can't use.
std::optional<int> ParseInt(const std::string& text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// Takes fractions such as "1.5". std::stod reports bad or out-of-range text by throwing, which
// becomes no value here.
std::optional<double> ParseHours(const std::string& text) {
    try {
        size_t used = 0;
        double v = std::stod(text, &used);
        // std::stod also stops at trailing text and accepts words such as "inf" and "nan", so both
        // the used length and finiteness are checked before the number reaches the clock.
        if (used != text.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The tool's clock: the moment stored in its file, else the real one.
void LoadClock(const std::string& file) {
    if (file.empty()) return;
    std::ifstream in(file);
    int64_t seconds = 0;
    // A file that is absent or doesn't start with a number fails this read and leaves the clock as
    // it was.
    if (in >> seconds) Clock::SetFake(seconds);
}

// The file holds one line of Unix seconds, the form LoadClock reads back. If the file can't be
// opened the stream is already in a failed state, so the write does nothing and the single test
// after it reports the problem.
bool SaveClock(const std::string& file, std::ostream& err) {
    std::ofstream out(file, std::ios::trunc);
    out << Clock::NowUnixSeconds() << '\n';
    if (!out) err << "dunefall-sim city: unable to write the clock file " << file << '\n';
    return static_cast<bool>(out);
}

}  // namespace

// Writes the content after any remote merge, because Run passes the city's own configuration.
// ManualLevels stays the raw comma-separated text, and FurtherStrategy is null when the
// configuration has none. The ordered JSON type keeps keys in the order they are written here.
OrderedJson CityTool::ConfigToJson(const CityConfig& config) {
    OrderedJson areas = OrderedJson::array();
    for (const CityAreaConfig& area : config.Areas) {
        OrderedJson slots = OrderedJson::array(), decorations = OrderedJson::array();
        for (const CitySlotConfig& slot : area.Slots) slots.push_back(SlotConfigJson(slot));
        for (const CityDecorationConfig& d : area.Decorations) {
            OrderedJson levels = OrderedJson::array();
            for (const CityDecorationLevelConfig& l : d.Levels)
                levels.push_back({{"ConstructionPoints", l.ConstructionPoints}, {"LockInfo", LockJson(l.LockInfo)}});
            decorations.push_back({{"Id", d.Id}, {"Levels", levels}});
        }
        areas.push_back({{"Id", area.Id}, {"Slots", slots}, {"Decorations", decorations}});
    }
    const CommonLevelConfigRemote& levels = config.ConstructionLevelConfig;
    OrderedJson strategy = nullptr;
    if (levels.FurtherStrategy)
        strategy = {{"CapBase", levels.FurtherStrategy->CapBase},
                    {"CapIncrement", levels.FurtherStrategy->CapIncrement}};
    return {{"Areas", areas},
            {"ConstructionLevelConfig", {{"ManualLevels", levels.ManualLevels}, {"FurtherStrategy", strategy}}}};
}

// Reads the live city without changing it. A null nextConstructionPoints or nextPrice means there
// is no further level to buy, which keeps it apart from a real price of 0 such as that of the VIP
// building.
OrderedJson CityTool::StateToJson(const CityData& city) {
    const CommonLevelData& construction = city.GetConstructionLevel();
    OrderedJson areas = OrderedJson::array();
    for (const auto& area : city.GetAreas().GetItems()) {
        OrderedJson slots = OrderedJson::array(), decorations = OrderedJson::array();
        for (const auto& d : area->decorations.GetItems())
            decorations.push_back(
                {{"id", d->id},
                 {"level", d->GetLevel()},
                 {"maxLevel", d->maxLevel},
                 {"locked", d->IsLocked()},
                 {"nextConstructionPoints",
                  d->GetNextLevelConfig() ? OrderedJson(d->GetNextLevelConfig()->ConstructionPoints) : OrderedJson(nullptr)}});
        for (const auto& slot : area->slots.GetItems()) {
            OrderedJson items = OrderedJson::array();
            for (const auto& item : slot->items.GetItems())
                items.push_back(
                    {{"id", item->id},
                     {"owned", item->IsOwned()},
                     {"level", item->GetLevel()},
                     {"maxLevel", item->maxLevel},
                     {"locked", item->IsLocked()},
                     {"vipLocked", item->IsVipLocked()},
                     {"nextPrice", item->GetNextLevelConfig() ? OrderedJson(item->GetBuyOrUpgradePrice()) : OrderedJson(nullptr)}});
            // The time left is asked for only when the slot earns something; a slot with no income
            // reports 0, so read secondsLeft together with idleIncome.
            slots.push_back({{"id", slot->id},
                             {"nameKey", slot->nameKey},
                             {"idleIncome", slot->CalculateIdleIncome()},
                             {"idleProgress", FloatForJson(slot->GetIdleIncomeLastProgressValue())},
                             {"idleLastRefresh", slot->GetIdleIncomeLastRefreshTime().ToUnixSeconds()},
                             {"readyToCollect", slot->IsIdleIncomeReadyToCollect()},
                             {"secondsLeft", FloatForJson(slot->CalculateIdleIncome() > 0
                                                              ? SandCityLogic::GetIdleIncomeSecondsLeft(*slot)
                                                              : 0.0f)},
                             {"items", items}});
        }
        areas.push_back({{"id", area->id}, {"decorations", decorations}, {"slots", slots}});
    }
    // Levels count from 0 inside the rules, and shownLevel adds 1: level 2 is shown as 3.
    return {{"constructionLevel",
             {{"level", construction.GetLevel()},
              {"shownLevel", construction.GetLevel() + 1},
              {"progress", construction.GetProgress()},
              {"target", construction.GetTargetProgress()}}},
            {"boost",
             {{"start", city.GetIdleIncomeBoostStartTime().ToUnixSeconds()},
              {"boosted", city.IsIdleIncomeBoosted()},
              {"secondsLeft", FloatForJson(city.GetBoostTimeLeftSeconds())}}},
            {"richPlayerBuildingPrice", city.GetRichPlayerBuildingPrice()},
            {"areas", areas}};
}

// The set-up order matters. The stored clock comes first, since income accrual depends on the
// current time, and the player data and city must be active before the rules in SandCityLogic are
// called. The city is declared before the guard, refresher and updater that are given it, so it
// outlives them when the function returns.
int CityTool::Run(const Request& request, std::ostream& out, std::ostream& err) {
    LoadClock(request.clockFile);
    GameData game(false);
    GameLogicUtil::ActiveScene scene;
    // The scene keeps a reference to the local game, which is why it is cleared again before Run
    // returns.
    scene.gameData = [&game] { return &game; };
    GameLogicUtil::SetActiveScene(std::move(scene));
    CityData city(SandCityDataConfigProducer::Produce());
    ScopedActiveCity active(SandCityLogic::ActiveCity{&city, &game, nullptr, nullptr});
    city.Init();
    CitySlotItemsLockRefresher refresher(city, game);
    CityIdleIncomeUpdater updater(city);
    // Whatever time passed since the last run is accrued first, as opening the game would.
    updater.Update();

    const std::vector<std::string>& a = request.args;
    // Returns the item in the first area that holds both ids, or null after writing the reason.
    // Contains has to be asked before Find, because Find throws for an unknown id. Text that isn't
    // a number ends in the same message as an id that doesn't exist.
    auto findItem = [&](const std::string& slotText, const std::string& itemText) -> CitySlotItemData* {
        std::optional<int> slot = ParseInt(slotText), item = ParseInt(itemText);
        for (const auto& areaData : city.GetAreas().GetItems())
            if (slot && item && areaData->slots.Contains(*slot) && areaData->slots.Find(*slot).items.Contains(*item))
                return &areaData->slots.Find(*slot).items.Find(*item);
        err << "dunefall-sim city: no item " << itemText << " in slot " << slotText << '\n';
        return nullptr;
    };

    int status = 0;
    // Stays null when the arguments or the ownership check stop the action, so the dump then
    // carries a null result.
    OrderedJson result = nullptr;
    if (request.action == "buy" || request.action == "upgrade") {
        // This form also has two arguments, so it must be tested before the slot and item form.
        // With buy, "decoration" falls through to findItem, fails to parse as a slot number and
        // ends with status 2.
        if (a.size() == 2 && a[0] == "decoration" && request.action == "upgrade") {
            std::optional<int> id = ParseInt(a[1]);
            CityAreaDecorationData* decoration = nullptr;
            for (const auto& areaData : city.GetAreas().GetItems())
                if (id && areaData->decorations.Contains(*id)) decoration = &areaData->decorations.Find(*id);
            if (!decoration) {
                err << "dunefall-sim city: no decoration " << a[1] << '\n';
                status = 2;
            } else {
                // Success is judged by comparing the level before and after the call, so an
                // upgrade the rules refuse shows up as an unchanged level and status 1.
                int before = decoration->GetLevel();
                SandCityLogic::UpgradeDecoration(*decoration);
                status = decoration->GetLevel() > before ? 0 : 1;
                if (status)
                    err << "dunefall-sim city: decoration " << a[1]
                        << " was not upgraded (locked or at its top level)\n";
                result = {{"decoration", *id}, {"level", decoration->GetLevel()}};
            }
        } else if (a.size() != 2) {
            err << "dunefall-sim city: --" << request.action << " takes SLOT ITEM"
                << (request.action == "upgrade" ? " or decoration ID" : "") << '\n';
            status = 2;
        } else if (CitySlotItemData* item = findItem(a[0], a[1])) {
            // --buy is the first purchase, --upgrade every later level: the same rule either way.
            if (request.action == "buy" && item->IsOwned()) {
                err << "dunefall-sim city: item " << a[1] << " of slot " << a[0]
                    << " is owned already; use --upgrade\n";
                status = 1;
            } else if (request.action == "upgrade" && !item->IsOwned()) {
                err << "dunefall-sim city: item " << a[1] << " of slot " << a[0] << " is not owned yet; use --buy\n";
                status = 1;
            } else {
                // Read before the purchase, so that the message and the result quote the price of
                // this step even after the item has moved up a level.
                int price = item->GetBuyOrUpgradePrice();
                bool bought = SandCityLogic::BuyOrUpgradeItem(*item);
                if (!bought) {
                    status = 1;
                    // With both locks and the top level ruled out, the refusal is put down to the
                    // gem count.
                    if (!item->IsLocked() && !item->IsVipLocked() && !item->HasMaxLevelAndOwned())
                        err << "dunefall-sim city: " << price << " gems needed, " << game.GetGemCount() << " held\n";
                    else
                        err << "dunefall-sim city: the purchase was refused (see the log)\n";
                }
                result = {{"bought", bought}, {"price", price}, {"level", item->GetLevel()}};
            }
        } else {
            status = 2;
        }
    } else if (request.action == "advance-time") {
        std::optional<double> hours = a.size() == 1 ? ParseHours(a[0]) : std::nullopt;
        if (!hours || *hours < 0) {
            err << "dunefall-sim city: --advance-time takes a number of hours, 0 or more\n";
            // Refused before the clock moves, because without a file the new moment would be lost
            // at the end of the run.
            status = 2;
        } else if (request.clockFile.empty()) {
            err << "dunefall-sim city: no data folder to keep the tool's clock in\n";
            status = 2;
        } else {
            // The first advance starts from the real time; later runs start from the moment
            // LoadClock restored, so advances add up. An argument of 1.5 moves the clock by 5400
            // seconds.
            if (!Clock::IsFake()) Clock::SetFake(Clock::NowUnixSeconds());
            Clock::Advance(*hours * 3600.0);
            // Accrues the time just added, so the state printed below already includes it.
            updater.Update();
            if (!SaveClock(request.clockFile, err)) status = 1;
            result = {{"advancedHours", *hours}};
        }
    } else if (request.action == "collect") {
        int total = 0;
        OrderedJson slots = OrderedJson::array();
        // Slots that aren't ready are left alone and not listed. If none is ready, the result is a
        // total of 0 with an empty list and the status is still 0.
        for (const auto& areaData : city.GetAreas().GetItems())
            for (const auto& slot : areaData->slots.GetItems())
                if (slot->IsIdleIncomeReadyToCollect()) {
                    int paid = SandCityLogic::CollectIdleIncome(*slot);
                    total += paid;
                    slots.push_back({{"area", areaData->id}, {"slot", slot->id}, {"gems", paid}});
                }
        result = {{"collected", total}, {"slots", slots}};
    } else if (!request.action.empty()) {
        err << "dunefall-sim city: unknown action " << request.action << '\n';
        status = 2;
    }

    OrderedJson dump = {{"now", Clock::NowUnixSeconds()}, {"gems", game.GetGemCount()}, {"level", game.GetLevel()}};
    // The key is present only when an action was named, so a plain dump has no result at all.
    if (!request.action.empty()) dump["result"] = result;
    dump["state"] = StateToJson(city);
    dump["config"] = ConfigToJson(city.GetConfig());
    out << dump.dump(2) << '\n';
    GameLogicUtil::ClearActiveScene();
    return status;
}

}  // namespace df
