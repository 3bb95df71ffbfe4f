#pragma once

#include <map>

#include "platform/prefs/PreferencesStore.h"

namespace df {

/// A preferences store that lives in memory only (tests, and the fallback when no file opens).
class MemoryPreferences : public PreferencesStore {
public:
    int GetInt(std::string_view key, int defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void Flush() override { ++_flushCount; }
    std::vector<PrefEntry> Entries() const override;
    std::string Location() const override { return "memory"; }

    /// Writes and flushes so far, so tests can tell that a skipped write wrote nothing.
    int WriteCount() const { return _writeCount; }
    int FlushCount() const { return _flushCount; }

private:
    std::map<std::string, PrefValue, std::less<>> _values;
    int _writeCount = 0;
    int _flushCount = 0;
};

}  // namespace df
