/*
 * Resolves a save key by name to its kind and writes a text value in the form that kind needs.
 * Find() looks in a fixed table first, then tries the numbered key patterns. Set() calls Find(),
 * parses the text by the kind it found and only then touches the store, so text that does not
 * parse changes nothing. Errors come back as a message, and an empty string means success.
 */
#include "progress/SaveKeys.h"

#include <charconv>
#include <cstdint>
#include <map>

#include "persistence/ConfigList.h"
#include "persistence/KeystoreValues.h"
#include "platform/prefs/PreferencesStore.h"
#include "progress/BallEffectsData.h"
#include "progress/BallsData.h"
#include "progress/CarData.h"
#include "progress/CarsData.h"

namespace df {
namespace {
using Kind = SaveKeys::Kind;

// Built on the first call and shared afterwards. The transparent std::less<> lets Find() look up a
// string_view without making a string of it.
const std::map<std::string, SaveKeys::Key, std::less<>>& FixedKeys() {
    static const std::map<std::string, SaveKeys::Key, std::less<>> keys = [] {
        std::map<std::string, SaveKeys::Key, std::less<>> k;
        // defaultInt also carries the default of Bool keys: a non-zero value sets defaultBool, as
        // the 1 given for "SoundOn" does.
        auto add = [&](const char* name, Kind kind, int defaultInt = 0) {
            k[name] = SaveKeys::Key{kind, name, 0, 0, defaultInt != 0, defaultInt};
        };
        for (const char* name : {"Gems", "Level", "KeysAmount", "Lucky_RewardsOpened", "SelectedCar", "NextTargetCar",
                                 "GemsIncreaseStepsApproved", "GemsIncreaseStepsPending", "CarsDataVersion",
                                 "VisualDataConstructionLevelLevel", "VisualDataConstructionLevelLevelProgress",
                                 "SelectedBallMesh", "MainMenuLastSubOfferLevel", "VipTrialLastPlayedLevel"})
            add(name, Kind::NonNegativeInt);
        // The same default that SubscriptionLocalData gives its own wrapper for this key; keep the
        // two equal.
        add("SubscriptionDays", Kind::NonNegativeInt, -1);
        for (const char* name : {"HasRated", "HasLuckyBox", "SandCityTeaserShown", "NoAdsPurchased", "SubscriptionStatus",
                                 "SubscriptionOfferedFirstLaucnh", "VipTrialLastPlayedLevelWasBonus"})
            add(name, Kind::Bool);
        add("SoundOn", Kind::Bool, 1);
        add("VibrationOn", Kind::Bool, 1);
        add("SelectedBallEffect", Kind::Int, -1);
        add("VipTrialLevelsLeftToSecondProposal", Kind::Int, -1);
        add("SubscriptionIncomeDate", Kind::DateTime);
        for (const char* name : {"InitialGemsReceieved", "GameSettingInstantPlay", "SessionsWithoutSubscriptionProposal",
                                 "DebugDataSubscriptionActive"})
            add(name, Kind::DirectInt);
        for (const char* name : {"LuckyBoxConsumedLevels", "RewardSpotsConsumed", "ChestRoomSkippedBalls"}) add(name, Kind::DirectText);
        return k;
    }();
    return keys;
}

/// The plain decimal number (no sign, no padding) that follows prefix in key.
std::optional<int> NumberAfter(std::string_view key, std::string_view prefix, std::string_view* rest = nullptr) {
    if (key.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::string_view tail = key.substr(prefix.size());
    int value = 0;
    auto [end, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), value);
    // The ec test has to come first, because front() on an empty tail is undefined. "-5" and "07"
    // are refused while a lone "0" passes, so a number has a single spelling; overflow arrives
    // through ec.
    if (ec != std::errc() || end == tail.data() || tail.front() == '-' || (tail.front() == '0' && end - tail.data() > 1))
        return std::nullopt;
    // With rest given, the text after the number goes back to the caller to match. Without it the
    // number must end the key, so "LevelStars12" yields 12 and "LevelStars12x" yields nothing.
    if (rest) *rest = tail.substr(static_cast<size_t>(end - tail.data()));
    else if (end != tail.data() + tail.size()) return std::nullopt;
    return value;
}

// The match is exact: "True" or " 1" gives no value.
std::optional<bool> ParseBool(std::string_view text) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

std::optional<int64_t> ParseInt64(std::string_view text) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12x" is refused, as is a number too large for 64 bits.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}
}  // namespace

// Array elements read as "bool" and dictionary entries as "int", because the message tells the
// user what to type, not how it is stored.
const char* SaveKeys::KindName(Kind kind) {
    switch (kind) {
        case Kind::Bool: return "bool";
        case Kind::Int: return "int";
        case Kind::NonNegativeInt: return "non-negative int";
        case Kind::DateTime: return "date (Unix seconds)";
        case Kind::BoolArrayElement: return "bool";
        case Kind::DictionaryEntry: return "int";
        case Kind::DirectInt: return "int";
        case Kind::DirectText: return "text";
    }
    return "?";
}

std::optional<SaveKeys::Key> SaveKeys::Find(std::string_view key) {
    if (auto it = FixedKeys().find(key); it != FixedKeys().end()) return it->second;
    if (auto n = NumberAfter(key, "LevelStars")) return Key{Kind::DictionaryEntry, "LevelStars", *n};
    // The index is checked against the array's size here, since Set() passes it to the array as it
    // is. An index past the end makes the key unknown.
    if (auto n = NumberAfter(key, Data::BallsData::KeyBallsUnlockInfo); n && *n < Data::BallsData::TotalBallsAmount)
        return Key{Kind::BoolArrayElement, Data::BallsData::KeyBallsUnlockInfo, *n, Data::BallsData::TotalBallsAmount};
    std::string_view rest;
    // For ball effects and cars the number is only checked for range. The full key becomes the
    // wrapper's name, and index stays 0.
    if (auto id = NumberAfter(key, Data::BallEffectData::KeyPrefix, &rest); id && *id < 4 && rest == Data::BallEffectData::KeyOwned)
        return Key{Kind::Bool, std::string(key)};
    // A car key with a valid number but none of these suffixes falls through to the final return
    // and counts as unknown.
    if (auto id = NumberAfter(key, CarData::KeyPrefix, &rest); id && *id < CarsData::CarsAmount)
        for (const char* suffix : {CarData::KeyLevel, CarData::KeyLevelProgress, CarData::KeyUnlockProgress, CarData::KeyState})
            if (rest == suffix) return Key{Kind::NonNegativeInt, std::string(key)};
    return std::nullopt;
}

std::string SaveKeys::Set(std::string_view key, std::string_view value) {
    std::optional<Key> found = Find(key);
    if (!found) return "unknown save key \"" + std::string(key) + "\"";
    const Key& k = *found;
    auto badValue = [&] {
        return "\"" + std::string(value) + "\" is not a " + KindName(k.kind) + " value for \"" + std::string(key) + "\"";
    };
    PreferencesStore& store = Prefs::Store();
    switch (k.kind) {
        case Kind::Bool:
        case Kind::BoolArrayElement: {
            std::optional<bool> b = ParseBool(value);
            if (!b) return badValue();
            // The wrapper is a temporary built for this one write, with the default taken from the
            // table.
            if (k.kind == Kind::Bool) KeystoreBoolValue(k.name, k.defaultBool).SetValue(*b);
            else KeystoreBoolArray(k.name, k.size, false).SetValueAt(k.index, *b);
            return {};
        }
        case Kind::Int:
        case Kind::NonNegativeInt:
        case Kind::DictionaryEntry:
        case Kind::DirectInt: {
            std::optional<int> n = ConfigList::ParseInt(value);
            if (!n) return badValue();
            if (k.kind == Kind::Int) KeystoreIntValue(k.name, k.defaultInt).SetValue(*n);
            else if (k.kind == Kind::DictionaryEntry) KeystoreIntIntDictionary(k.name).SetValue(k.index, *n);
            else if (k.kind == Kind::NonNegativeInt) {
                // The text did parse as an integer, so a refusal by the wrapper gets its own
                // message instead of badValue().
                if (!KeystoreNonNegativeIntValue(k.name, k.defaultInt).SetValue(*n))
                    return "\"" + std::string(key) + "\" refuses a negative value";
            } else {
                // This kind has no wrapper to flush for it, so the flush is done here.
                store.SetInt(key, *n);
                store.Flush();
            }
            return {};
        }
        case Kind::DateTime: {
            // Year 1 to year 9999, the moments the date encoding can hold.
            std::optional<int64_t> s = ParseInt64(value);
            // The ends are 0001-01-01 00:00:00 and 9999-12-31 23:59:59 UTC, and both are accepted.
            if (!s || *s < -62135596800LL || *s > 253402300799LL) return badValue();
            // The subscription record's own default (a moment in the future), so an absent key is written.
            KeystoreDatetimeValue(k.name, DateTime::UtcNow().AddDays(100)).SetValue(DateTime::FromUnixSeconds(*s));
            return {};
        }
        // The text is stored as given, with no check on its content, so an empty one is accepted
        // too.
        case Kind::DirectText:
            store.SetString(key, value);
            store.Flush();
            return {};
    }
    return badValue();
}

}  // namespace df
