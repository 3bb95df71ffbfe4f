#pragma once

#include <map>

#include "platform/prefs/PreferencesStore.h"

namespace df {

/// A store that holds every value in memory, so reads never leave the map. Writes and deletes
/// update the map first and then tell the subclass, which may make them durable.
class CachedPreferencesStore : public PreferencesStore {
public:
    int GetInt(std::string_view key, int defaultValue) const final;
    float GetFloat(std::string_view key, float defaultValue) const final;
    std::string GetString(std::string_view key, std::string_view defaultValue) const final;
    void SetInt(std::string_view key, int value) final { Write(key, PrefValue(value)); }
    void SetFloat(std::string_view key, float value) final { Write(key, PrefValue(value)); }
    void SetString(std::string_view key, std::string_view value) final { Write(key, PrefValue(std::string(value))); }
    bool HasKey(std::string_view key) const final { return _values.find(key) != _values.end(); }
    void DeleteKey(std::string_view key) final;
    std::vector<PrefEntry> Entries() const final;

protected:
    /// After the map took the value.
    virtual void OnWrite(std::string_view key, const PrefValue& value) = 0;
    /// After the key left the map; existed is false when the map did not hold it.
    virtual void OnDelete(std::string_view key, bool existed) = 0;

    std::map<std::string, PrefValue, std::less<>> _values;

private:
    void Write(std::string_view key, const PrefValue& value);
};

}  // namespace df
