/*
 * Turns JSON text into the nested config structs, stopping at the first fault. Parse checks the
 * root and hands each list to List, which calls one reader per element; those readers call List
 * again, so the descent runs from areas to slots to items to levels, with decorations beside the
 * slots. The path of the current value is passed down along the way. A failed check throws a
 * Fault, which unwinds through all the readers to Parse and becomes the error text there, so no
 * half-read config gets out.
 */
#include "city/CityConfigRemote.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace df {
namespace {

using Json = nlohmann::json;

// A fault in the text, with the path of the property that caused it.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The message joins path and reason, for example "cityDataConfigJson.Areas[2].Id: must not be
// negative".
void Expect(bool ok, const std::string& path, const char* what) {
    if (!ok) throw Fault(path + ": " + what);
}

// Treats an explicit JSON null like a property left out. The pointer refers into the parsed tree,
// so it is valid only while Parse keeps its root alive.
const Json* Member(const Json& object, const std::string& path, const char* name) {
    Expect(object.is_object(), path, "expected an object");
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

// Reads a whole number from 0 to 2147483647. The kind is tested first because get would convert a
// fraction silently: 5.0 is stored as a float and is refused, 5 is accepted.
int32_t Number(const Json& object, const std::string& path, const char* name) {
    const Json* v = Member(object, path, name);
    if (!v) return 0;
    std::string at = path + "." + name;
    Expect(v->is_number_integer(), at, "expected an integer");
    // Read in 64 bits so that a value such as 3000000000 reaches the range check instead of being
    // cut down to 32 bits first.
    int64_t n = v->get<int64_t>();
    Expect(n >= 0, at, "must not be negative");
    Expect(n <= std::numeric_limits<int32_t>::max(), at, "too large");
    return static_cast<int32_t>(n);
}

// An absent list gives nullopt while an empty one gives an empty vector, so the caller can tell
// them apart. Order is kept.
template <typename T, typename ReadOne>
std::optional<std::vector<T>> List(const Json& object, const std::string& path, const char* name, ReadOne readOne,
                                   bool idsUnique) {
    const Json* v = Member(object, path, name);
    if (!v) return std::nullopt;
    std::string at = path + "." + name;
    Expect(v->is_array(), at, "expected a list");
    std::vector<T> out;
    std::set<int32_t> ids;
    for (size_t i = 0; i < v->size(); ++i) {
        std::string element = at + "[" + std::to_string(i) + "]";
        out.push_back(readOne((*v)[i], element));
        // Element types without an Id, such as the level structs, skip this branch at compile
        // time. A missing Id reads as 0, so two entries that both leave it out count as a repeat.
        if constexpr (requires(T t) { t.Id; }) {
            if (idsUnique) Expect(ids.insert(out.back().Id).second, element, "repeats an \"Id\" of the same list");
        }
    }
    return out;
}

// An empty object still yields a lock, with Value0 at 0; only an absent or null one yields none.
std::optional<CityItemLockInfoConfigRemote> LockInfo(const Json& object, const std::string& path) {
    const Json* v = Member(object, path, "LockInfo");
    if (!v) return std::nullopt;
    return CityItemLockInfoConfigRemote{Number(*v, path + ".LockInfo", "Value0")};
}

// The values fill the struct by position, so their order must match the order of its fields.
CityItemLevelConfigRemote ItemLevel(const Json& j, const std::string& path) {
    return {Number(j, path, "Price"), Number(j, path, "ConstructionPoints"), Number(j, path, "IdleIncome"),
            LockInfo(j, path)};
}

CityItemConfigRemote Item(const Json& j, const std::string& path) {
    return {Number(j, path, "Id"), List<CityItemLevelConfigRemote>(j, path, "Levels", ItemLevel, false)};
}

CitySlotConfigRemote Slot(const Json& j, const std::string& path) {
    return {Number(j, path, "Id"), List<CityItemConfigRemote>(j, path, "Items", Item, true)};
}

CityDecorationLevelConfigRemote DecorationLevel(const Json& j, const std::string& path) {
    return {Number(j, path, "ConstructionPoints"), LockInfo(j, path)};
}

CityDecorationConfigRemote Decoration(const Json& j, const std::string& path) {
    return {Number(j, path, "Id"), List<CityDecorationLevelConfigRemote>(j, path, "Levels", DecorationLevel, false)};
}

CityAreaConfigRemote Area(const Json& j, const std::string& path) {
    return {Number(j, path, "Id"), List<CitySlotConfigRemote>(j, path, "Slots", Slot, true),
            List<CityDecorationConfigRemote>(j, path, "Decorations", Decoration, true)};
}

}  // namespace

std::optional<CityConfigRemote> CityConfigRemote::Parse(std::string_view text, std::string& error) {
    // The false argument makes the parser return a discarded value on bad syntax instead of
    // throwing.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    try {
        CityConfigRemote out;
        const std::string path = "cityDataConfigJson";
        Expect(root.is_object(), path, "expected an object");
        out.Areas = List<CityAreaConfigRemote>(root, path, "Areas", Area, true);
        if (const Json* c = Member(root, path, "ConstructionLevelConfig")) {
            std::string at = path + ".ConstructionLevelConfig";
            CommonLevelConfigRemoteText levels;
            // Only the kind of this text is checked here; its content is passed on as it stands.
            if (const Json* manual = Member(*c, at, "ManualLevels")) {
                Expect(manual->is_string(), at + ".ManualLevels", "expected a text");
                levels.ManualLevels = manual->get<std::string>();
            }
            if (const Json* s = Member(*c, at, "FurtherStrategy")) {
                std::string sat = at + ".FurtherStrategy";
                levels.FurtherStrategy =
                    LevelStrategyConfigRemote{Number(*s, sat, "CapBase"), Number(*s, sat, "CapIncrement")};
            }
            out.ConstructionLevelConfig = std::move(levels);
        }
        return out;
    } catch (const Fault& fault) {
        error = fault.what();
        return std::nullopt;
    }
}

}  // namespace df
