/*
 * Keeps a run of same-typed elements in step with a preferences store that is reached only through
 * the two callbacks given at construction. Reads are answered from a cached vector, while a write
 * goes to the store, then the vector, then the listeners. The default value is handed to the
 * reader with each element read, so the reader decides when it applies.
 */
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "persistence/PersistentEquality.h"
#include "platform/core/Event.h"

namespace df {

/// A fixed-length array kept element by element in the preferences store, all elements read
/// when built. An index outside 0..Size-1 is a programming error (std::out_of_range).
template <typename T>
class PersistentArray {
public:
    using Reader = std::function<T(const std::string& key, int index, const T& defaultValue)>;
    using Writer = std::function<void(const std::string& key, int index, const T& value)>;

    PersistentArray(std::string key, int size, T defaultValue, Reader getElement, Writer setElement)
        : _key(std::move(key)),
          _size(size),
          _defaultValue(std::move(defaultValue)),
          _getElement(std::move(getElement)),
          _setElement(std::move(setElement)) {
        // Runs in the body because it needs the key, size, default and reader already initialised.
        RefreshValues();
    }
    PersistentArray(const PersistentArray&) = delete;
    PersistentArray& operator=(const PersistentArray&) = delete;

    /// Raised after an element change has been written: (index, new value).
    Event<int, T> OnChange;

    const std::string& Key() const { return _key; }
    int Size() const { return _size; }
    const T& DefaultValue() const { return _defaultValue; }

    const std::vector<T>& RefreshValues() {
        // Filled apart and moved in at the end, so a reader that throws leaves the cached values
        // as they were.
        std::vector<T> values;
        values.reserve(_size > 0 ? _size : 0);
        for (int i = 0; i < _size; ++i) values.push_back(_getElement(_key, i, _defaultValue));
        _values = std::move(values);
        return _values;
    }

    T GetValueAt(int index) const {
        Check(index);
        return _values[static_cast<size_t>(index)];
    }

    bool SetValueAt(int index, const T& value) {
        Check(index);
        // An equal value counts as success but causes neither a store write nor an event.
        if (PersistentEquals<T>(_values[static_cast<size_t>(index)], value)) return true;
        _setElement(_key, index, value);
        _values[static_cast<size_t>(index)] = value;
        // Comes last, so a handler that calls GetValueAt already gets the new value.
        if (!OnChange.Empty()) OnChange.Invoke(index, value);
        return true;
    }

private:
    void Check(int index) const {
        if (index < 0 || index >= _size)
            throw std::out_of_range("PersistentArray " + _key + ": index " + std::to_string(index) +
                                    " is outside 0.." + std::to_string(_size - 1));
    }

    std::string _key;
    int _size;
    T _defaultValue;
    Reader _getElement;
    Writer _setElement;
    std::vector<T> _values;
};

}  // namespace df
