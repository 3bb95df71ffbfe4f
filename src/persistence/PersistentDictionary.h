#pragma once

#include <functional>
#include <string>
#include <utility>

#include "persistence/PersistentEquality.h"
#include "platform/core/Event.h"

namespace df {

/// A sparse map kept entry by entry in the preferences store under Name + entry key. Nothing
/// is cached: every read is a store lookup.
template <typename K, typename V>
class PersistentDictionary {
public:
    using Presence = std::function<bool(const std::string& name, const K& key)>;
    using Reader = std::function<V(const std::string& name, const K& key)>;
    using Writer = std::function<void(const std::string& name, const K& key, const V& value)>;

    PersistentDictionary(std::string name, Presence hasValue, Reader getValue, Writer setValue)
        : _name(std::move(name)), _hasValue(std::move(hasValue)), _getValue(std::move(getValue)), _setValue(std::move(setValue)) {}
    PersistentDictionary(const PersistentDictionary&) = delete;
    PersistentDictionary& operator=(const PersistentDictionary&) = delete;

    /// Raised after an entry has been written: (entry key, new value).
    Event<K, V> OnChange;

    const std::string& Name() const { return _name; }
    bool HasValue(const K& key) const { return _hasValue(_name, key); }
    V GetValue(const K& key) const { return _getValue(_name, key); }

    /// Writes unless the entry exists with that value already; writing to an absent entry
    /// creates it even when the value equals what an absent read gives.
    bool SetValue(const K& key, const V& value) {
        if (_hasValue(_name, key) && PersistentEquals<V>(_getValue(_name, key), value)) return true;
        _setValue(_name, key, value);
        if (!OnChange.Empty()) OnChange.Invoke(key, value);
        return true;
    }

private:
    std::string _name;
    Presence _hasValue;
    Reader _getValue;
    Writer _setValue;
};

}  // namespace df
