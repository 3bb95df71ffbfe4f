#pragma once

#include <functional>
#include <string>
#include <utility>

#include "persistence/PersistentEquality.h"
#include "platform/core/Event.h"

namespace df {

/// One value kept in the preferences store, read once when built and served from a cached
/// copy afterwards. A write that changes the value goes to the store (which is flushed) and
/// then raises OnChange; a write of the current value does nothing.
template <typename T>
class PersistentValue {
public:
    using Reader = std::function<T(const std::string& key, const T& defaultValue)>;
    using Writer = std::function<void(const std::string& key, const T& value)>;

    PersistentValue(std::string key, T defaultValue, Reader getValue, Writer setValue)
        : _key(std::move(key)),
          _defaultValue(std::move(defaultValue)),
          _getValue(std::move(getValue)),
          _setValue(std::move(setValue)) {
        RefreshValue();
    }
    PersistentValue(const PersistentValue&) = delete;
    PersistentValue& operator=(const PersistentValue&) = delete;

    /// Raised after a change has been written, with the new value.
    Event<T> OnChange;

    const std::string& Key() const { return _key; }
    const T& DefaultValue() const { return _defaultValue; }

    /// Reads the store again and caches the result.
    const T& RefreshValue() {
        _value = _getValue(_key, _defaultValue);
        return _value;
    }
    /// The cached value; never touches the store.
    const T& GetValue() const { return _value; }
    const T& Value() const { return _value; }

    bool SetValue(const T& value) {
        if (PersistentEquals(value, _value)) return true;
        _setValue(_key, value);
        _value = value;
        if (!OnChange.Empty()) OnChange.Invoke(_value);
        return true;
    }

private:
    std::string _key;
    T _defaultValue;
    Reader _getValue;
    Writer _setValue;
    T _value{};
};

}  // namespace df
