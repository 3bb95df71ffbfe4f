#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace df {

/// One stored value: a 32-bit integer, a 32-bit float or a string.
using PrefValue = std::variant<int, float, std::string>;

/// A key and its stored value, as listed by PreferencesStore::Entries.
struct PrefEntry {
    std::string key;
    PrefValue value;
};

/// The key-value store behind the save format. Each key holds one integer, float or string;
/// reading an absent key, or a key of another kind, returns the caller's default.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;

    /// Writes replace whatever kind the key held before. A write that returned is durable
    /// for the stores that have a file.
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    /// Makes every write so far durable (the SQLite store commits each write already).
    virtual void Flush() = 0;

    /// Groups the writes up to the matching EndBatch into one unit of the file: after a crash
    /// either all of them are there or none. Batches nest; the outermost one decides. Reads
    /// inside a batch see its writes. Stores without a file have nothing to group.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}

    /// Every key and value, sorted by key.
    virtual std::vector<PrefEntry> Entries() const = 0;
    /// Where the store lives, for messages ("memory" for the in-memory store).
    virtual std::string Location() const = 0;
};

/// The process-wide current store that the persistent wrappers read and write. The game sets
/// it at start-up; tests install a fresh in-memory one per test with ScopedPrefsStore.
class Prefs {
public:
    /// The current store; when none was set, an in-memory one is made (and a warning logged).
    static PreferencesStore& Store();
    static bool HasStore();
    static void SetStore(std::shared_ptr<PreferencesStore> store);
    /// Forgets the current store (the next Store() makes a new in-memory one).
    static void Reset();
};

/// Holds a batch of the given store open for the lifetime of a scope (see BeginBatch).
class PrefsBatch {
public:
    explicit PrefsBatch(PreferencesStore& store) : _store(store) { _store.BeginBatch(); }
    ~PrefsBatch() { _store.EndBatch(); }
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;

private:
    PreferencesStore& _store;
};

/// Installs a store (a new MemoryPreferences unless one is given) for the lifetime of a scope,
/// then puts the previous one back.
class ScopedPrefsStore {
public:
    ScopedPrefsStore();
    explicit ScopedPrefsStore(std::shared_ptr<PreferencesStore> store);
    ~ScopedPrefsStore();
    ScopedPrefsStore(const ScopedPrefsStore&) = delete;
    ScopedPrefsStore& operator=(const ScopedPrefsStore&) = delete;

    PreferencesStore& Store() { return *_store; }

private:
    std::shared_ptr<PreferencesStore> _store;
    std::shared_ptr<PreferencesStore> _previous;
};

}  // namespace df
