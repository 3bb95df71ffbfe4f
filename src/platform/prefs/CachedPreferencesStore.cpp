/*
 * Answers typed reads from the map in memory and reports each change to the subclass once the map
 * has it. The getters share Find, which joins the key lookup with the check of the stored kind, so
 * both kinds of miss end in the caller's default. The setters all pass through Write.
 */
#include "platform/prefs/CachedPreferencesStore.h"

namespace df {
namespace {

template <typename T, typename Map>
const T* Find(const Map& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

int CachedPreferencesStore::GetInt(std::string_view key, int defaultValue) const {
    const int* v = Find<int>(_values, key);
    return v ? *v : defaultValue;
}

float CachedPreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* v = Find<float>(_values, key);
    return v ? *v : defaultValue;
}

std::string CachedPreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = Find<std::string>(_values, key);
    return v ? *v : std::string(defaultValue);
}

void CachedPreferencesStore::Write(std::string_view key, const PrefValue& value) {
    _values.insert_or_assign(std::string(key), value);
    OnWrite(key, value);
}

void CachedPreferencesStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    // Recorded before the erase, which invalidates the iterator. OnDelete runs for an absent key
    // too.
    bool existed = it != _values.end();
    if (existed) _values.erase(it);
    OnDelete(key, existed);
}

std::vector<PrefEntry> CachedPreferencesStore::Entries() const {
    std::vector<PrefEntry> out;
    out.reserve(_values.size());
    for (const auto& [k, v] : _values) out.push_back({k, v});
    return out;
}

}  // namespace df
