/*
 * Connects the generic persistent value, array and dictionary types to the preferences store by
 * handing them small functions that turn a bool, int, float or date into one of the store's
 * integers, floats or strings and back. A write sets the key and then flushes the store. Setters
 * that guard a range test the value first and, on refusal, log an error and return false before
 * the store is reached; the defaults given to constructors pass through no such test.
 */
#include "persistence/KeystoreValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/core/Log.h"
#include "platform/prefs/PreferencesStore.h"

namespace df {
namespace {

// Looked up on each access rather than kept, so a wrapper built early still works with whichever
// store is returned when it reads or writes.
PreferencesStore& Store() { return Prefs::Store(); }

void WriteInt(const std::string& key, int value) {
    Store().SetInt(key, value);
    Store().Flush();
}

void LogNegative(const std::string& key, const std::string& value) {
    Log::Error("Attempt to set negative value | Key: " + key + " | Value: " + value);
}

// Accepts the text only when from_chars consumes all of it: "12x", " 12", "+12" and a number too
// large for 64 bits all give nullopt.
std::optional<int64_t> ParseInt64(const std::string& text) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

}  // namespace

std::string FloatText(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

KeystoreBoolValue::KeystoreBoolValue(std::string key, bool defaultValue)
    : PersistentValue<bool>(
          std::move(key), defaultValue,
          [](const std::string& k, const bool& d) { return Store().GetInt(k, d ? 1 : 0) != 0; },
          [](const std::string& k, const bool& v) { WriteInt(k, v ? 1 : 0); }) {}

KeystoreIntValue::KeystoreIntValue(std::string key, int defaultValue)
    : PersistentValue<int>(
          std::move(key), defaultValue, [](const std::string& k, const int& d) { return Store().GetInt(k, d); },
          [](const std::string& k, const int& v) { WriteInt(k, v); }) {}

KeystoreNonNegativeIntValue::KeystoreNonNegativeIntValue(std::string key, int defaultValue)
    : PersistentValue<int>(
          std::move(key), defaultValue, [](const std::string& k, const int& d) { return Store().GetInt(k, d); },
          [](const std::string& k, const int& v) { WriteInt(k, v); }) {}

bool KeystoreNonNegativeIntValue::SetValue(int value) {
    if (value < 0) {
        LogNegative(Key(), std::to_string(value));
        return false;
    }
    return PersistentValue<int>::SetValue(value);
}

bool KeystoreNonNegativeIntValue::AddValue(int value) {
    // In 64 bits, so a huge increment is refused rather than wrapping.
    int64_t sum = int64_t(GetValue()) + value;
    // Tested before the cast: 2147483647 + 1 would otherwise turn into a negative int and be
    // logged as a negative write.
    if (sum > std::numeric_limits<int>::max()) {
        Log::Error("Attempt to overflow value | Key: " + Key() + " | Value: " + std::to_string(sum));
        return false;
    }
    // With 3 stored, adding -5 gives -2, which SetValue refuses, so 3 stays.
    return SetValue(static_cast<int>(sum));
}

KeystoreFloatValue::KeystoreFloatValue(std::string key, float defaultValue)
    : PersistentValue<float>(
          std::move(key), defaultValue, [](const std::string& k, const float& d) { return Store().GetFloat(k, d); },
          [](const std::string& k, const float& v) {
              Store().SetFloat(k, v);
              Store().Flush();
          }) {}

bool KeystoreFloatValue::SetValue(float value) {
    if (!std::isfinite(value)) {
        Log::Error("Attempt to set non-finite value | Key: " + Key() + " | Value: " + FloatText(value));
        return false;
    }
    return PersistentValue<float>::SetValue(value);
}

KeystoreNonNegativeFloatValue::KeystoreNonNegativeFloatValue(std::string key, float defaultValue)
    : KeystoreFloatValue(std::move(key), defaultValue) {}

// Not-a-number compares false with 0 and so passes this test; the base setter is what refuses it.
// Negative infinity is caught here and logged as a negative value.
bool KeystoreNonNegativeFloatValue::SetValue(float value) {
    if (value < 0.0f) {
        LogNegative(Key(), FloatText(value));
        return false;
    }
    return KeystoreFloatValue::SetValue(value);
}

std::string KeystoreDatetimeValue::Encode(const DateTime& value) { return std::to_string(value.ToUnixSeconds()); }

// The default goes through Encode as well, so it comes back as UTC in whole seconds, just as a
// stored date does.
DateTime KeystoreDatetimeValue::Decode(const std::string& text, const DateTime& defaultValue) {
    std::optional<int64_t> seconds = ParseInt64(text);
    // A damaged date text reads like an absent key.
    if (!seconds) seconds = ParseInt64(Encode(defaultValue));
    int64_t s = seconds.value_or(0);
    // Keeps the seconds inside the years a DateTime can hold: "253402300800", one second past year
    // 9999, reads as 253402300799. A text too large for 64 bits never gets here as a number; it
    // has already been replaced by the default.
    if (s < DateTime::MinUnixSeconds || s > DateTime::MaxUnixSeconds) {
        Log::Error("Stored date " + text + " is outside years 1 to 9999; it reads as the nearest of them");
        s = std::clamp(s, DateTime::MinUnixSeconds, DateTime::MaxUnixSeconds);
    }
    return DateTime::FromUnixSeconds(s);
}

KeystoreDatetimeValue::KeystoreDatetimeValue(std::string key, DateTime defaultValue)
    : PersistentValue<DateTime>(
          std::move(key), defaultValue,
          [](const std::string& k, const DateTime& d) { return Decode(Store().GetString(k, Encode(d)), d); },
          [](const std::string& k, const DateTime& v) {
              Store().SetString(k, Encode(v));
              Store().Flush();
          }) {}

KeystoreBoolArray::KeystoreBoolArray(std::string key, int size, bool defaultValue)
    : PersistentArray<bool>(
          std::move(key), size, defaultValue,
          [](const std::string& k, int i, const bool& d) { return Store().GetInt(k + std::to_string(i), d ? 1 : 0) != 0; },
          [](const std::string& k, int i, const bool& v) { WriteInt(k + std::to_string(i), v ? 1 : 0); }) {}

// The first function tells a stored 0 from an absent entry, which the second cannot, since both
// read as 0.
KeystoreIntIntDictionary::KeystoreIntIntDictionary(std::string key)
    : PersistentDictionary<int, int>(
          std::move(key), [](const std::string& n, const int& k) { return Store().HasKey(n + std::to_string(k)); },
          [](const std::string& n, const int& k) { return Store().GetInt(n + std::to_string(k), 0); },
          [](const std::string& n, const int& k, const int& v) { WriteInt(n + std::to_string(k), v); }) {}

}  // namespace df
