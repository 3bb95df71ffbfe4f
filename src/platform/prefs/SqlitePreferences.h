#pragma once

#include <map>
#include <memory>

#include "platform/prefs/PreferencesStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace df {

/// The save file: one SQLite database in WAL mode with a single table `prefs(key, value)`, where
/// the value keeps its SQLite storage class (INTEGER, REAL or TEXT) as the kind of the entry.
/// Every write is its own committed transaction before the call returns, so a write that
/// returned survives the game being killed. Values are also held in memory, so reads never
/// touch the disk.
class SqlitePreferences : public PreferencesStore {
public:
    /// Opens (or creates) the file. A file that is damaged or unreadable is renamed aside to
    /// "<path>.damaged-<unixtime>" after one error line naming it, and a fresh file is started.
    /// Never fails: when no file can be used at all the store keeps its values in memory only.
    static std::unique_ptr<SqlitePreferences> Open(const std::string& path);
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    int GetInt(std::string_view key, int defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void Flush() override;
    std::vector<PrefEntry> Entries() const override;
    std::string Location() const override { return _path; }

    /// False when the store fell back to memory only.
    bool IsPersistent() const { return _db != nullptr; }
    /// Where a damaged file was moved at open, empty when nothing was moved.
    const std::string& MovedAsidePath() const { return _movedAside; }

private:
    explicit SqlitePreferences(std::string path);
    enum class OpenResult { Ok, Damaged, Unavailable };
    OpenResult TryOpen(std::string& error);
    void Close();
    void Write(std::string_view key, const PrefValue& value);

    std::string _path;
    std::string _movedAside;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    std::map<std::string, PrefValue, std::less<>> _values;
};

}  // namespace df
