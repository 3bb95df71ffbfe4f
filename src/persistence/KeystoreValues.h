#pragma once

#include <string>

#include "persistence/DateTime.h"
#include "persistence/PersistentArray.h"
#include "persistence/PersistentDictionary.h"
#include "persistence/PersistentValue.h"

namespace df {

// The wrappers bound to the current preferences store (Prefs::Store()). Each write is
// followed at once by a flush of the store. Element and entry keys are the key followed
// directly by the index or entry key in plain decimal ("BallMeshBought26", "LevelStars12").

/// A bool as an integer: true is 1, false 0; any non-zero integer reads as true.
class KeystoreBoolValue : public PersistentValue<bool> {
public:
    KeystoreBoolValue(std::string key, bool defaultValue);
};

/// An int as an integer.
class KeystoreIntValue : public PersistentValue<int> {
public:
    KeystoreIntValue(std::string key, int defaultValue);
};

/// An int counter that refuses negative writes as a whole, logging
/// "Attempt to set negative value | Key: <key> | Value: <value>". The default and whatever the
/// store holds are taken as they are.
class KeystoreNonNegativeIntValue : public PersistentValue<int> {
public:
    KeystoreNonNegativeIntValue(std::string key, int defaultValue);
    /// False (and nothing changes) when value is below 0.
    bool SetValue(int value);
    /// SetValue(current + value); a decrement below zero is refused, not clamped.
    bool AddValue(int value);
};

/// A float as a float.
class KeystoreFloatValue : public PersistentValue<float> {
public:
    KeystoreFloatValue(std::string key, float defaultValue);
    /// Refuses not-a-number and infinities with an error line: the save cannot hold them, so
    /// they would be lost on restart.
    bool SetValue(float value);
};

/// A float that refuses writes below zero (and not-a-number, like every float value).
class KeystoreNonNegativeFloatValue : public KeystoreFloatValue {
public:
    KeystoreNonNegativeFloatValue(std::string key, float defaultValue);
    bool SetValue(float value);
};

/// A moment as a string: whole Unix seconds of the UTC moment in decimal (negative before
/// 1970; the first instant of year 1 is "-62135596800"). Reads give UTC, whole seconds; a text
/// that is not a decimal integer reads as the default.
class KeystoreDatetimeValue : public PersistentValue<DateTime> {
public:
    KeystoreDatetimeValue(std::string key, DateTime defaultValue);
    static std::string Encode(const DateTime& value);
    static DateTime Decode(const std::string& text, const DateTime& defaultValue);
};

/// A bool array, one integer per element under key + index.
class KeystoreBoolArray : public PersistentArray<bool> {
public:
    KeystoreBoolArray(std::string key, int size, bool defaultValue);
};

/// An int-to-int map, one integer per entry under name + entry key; an absent entry reads 0.
class KeystoreIntIntDictionary : public PersistentDictionary<int, int> {
public:
    explicit KeystoreIntIntDictionary(std::string key);
};

/// Text of a float as the refusal message writes it (shortest form that reads back: "-0.5").
std::string FloatText(float value);

}  // namespace df
