/*
 * Keeps typed values in a map and counts the changes made to it. A getter returns the stored value
 * only when the key exists and holds the requested kind. Each set replaces the entry and adds to
 * _writeCount, while a delete counts only when it removed something.
 */
#include "platform/prefs/MemoryPreferences.h"

namespace df {

int MemoryPreferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float MemoryPreferences::GetFloat(std::string_view key, float defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    // Kinds are not converted: an int 3 read here gives defaultValue, not 3.0.
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void MemoryPreferences::SetInt(std::string_view key, int value) {
    _values.insert_or_assign(std::string(key), PrefValue(value));
    // Counts the call even when the same value was already stored.
    ++_writeCount;
}

void MemoryPreferences::SetFloat(std::string_view key, float value) {
    _values.insert_or_assign(std::string(key), PrefValue(value));
    ++_writeCount;
}

void MemoryPreferences::SetString(std::string_view key, std::string_view value) {
    _values.insert_or_assign(std::string(key), PrefValue(std::string(value)));
    ++_writeCount;
}

bool MemoryPreferences::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void MemoryPreferences::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) {
        _values.erase(it);
        ++_writeCount;
    }
}

// Returns copies in the map's key order, so later writes do not change the list.
std::vector<PrefEntry> MemoryPreferences::Entries() const {
    std::vector<PrefEntry> out;
    out.reserve(_values.size());
    for (const auto& [k, v] : _values) out.push_back({k, v});
    return out;
}

}  // namespace df
