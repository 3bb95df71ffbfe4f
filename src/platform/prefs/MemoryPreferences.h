#pragma once

#include "platform/prefs/CachedPreferencesStore.h"

namespace df {

/// A preferences store that lives in memory only (tests, and the fallback when no file opens).
class MemoryPreferences : public CachedPreferencesStore {
public:
    void Flush() override { ++_flushCount; }
    std::string Location() const override { return "memory"; }

    /// Writes and flushes so far, so tests can tell that a skipped write wrote nothing.
    int WriteCount() const { return _writeCount; }
    int FlushCount() const { return _flushCount; }

protected:
    void OnWrite(std::string_view, const PrefValue&) override { ++_writeCount; }
    void OnDelete(std::string_view, bool existed) override {
        if (existed) ++_writeCount;
    }

private:
    int _writeCount = 0;
    int _flushCount = 0;
};

}  // namespace df
