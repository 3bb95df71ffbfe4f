#pragma once

#include <memory>

#include "platform/prefs/CachedPreferencesStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace df {

/// The save file: one SQLite database in WAL mode with a single table `prefs(key, value)`, where
/// the value keeps its SQLite storage class (INTEGER, REAL or TEXT) as the kind of the entry.
/// Every write is its own committed transaction before the call returns, so a write that
/// returned survives the game being killed (a power cut may lose the last few, never the file);
/// inside a batch the writes commit together at its end. Values are also held in memory, so reads never
/// touch the disk.
class SqlitePreferences : public CachedPreferencesStore {
public:
    /// Opens (or creates) the file. A file that is damaged (SQLite says corrupt or not a
    /// database, or the integrity check fails) is renamed aside to "<path>.damaged-<unixtime>"
    /// (never over an earlier kept copy) after one error line naming it, and a fresh file is
    /// started. A file that cannot be opened for writing for any other reason stays untouched:
    /// what it holds is read when it can be, and writes are kept in memory (one error line).
    /// Never fails: when no file can be used at all the store keeps its values in memory only.
    static std::unique_ptr<SqlitePreferences> Open(const std::string& path);
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    void Flush() override;
    void BeginBatch() override;
    void EndBatch() override;
    std::string Location() const override { return _path; }

    /// False when the store fell back to memory only.
    bool IsPersistent() const { return _db != nullptr; }
    /// Where a damaged file was moved at open, empty when nothing was moved.
    const std::string& MovedAsidePath() const { return _movedAside; }

protected:
    void OnWrite(std::string_view key, const PrefValue& value) override;
    void OnDelete(std::string_view key, bool existed) override;

private:
    explicit SqlitePreferences(std::string path);
    enum class OpenResult { Ok, Damaged, Unavailable };
    OpenResult TryOpen(std::string& error);
    /// Reads every row of db into the cache; false (with error) when the table cannot be read.
    bool ReadValues(sqlite3* db, std::string& error);
    /// Reads the file without ever writing to it (the store then keeps writes in memory).
    bool ReadOnly(std::string& error);
    static std::string UriPath(const std::string& path);
    void Close();

    std::string _path;
    std::string _movedAside;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    int _batchDepth = 0;
    bool _inTransaction = false;
};

}  // namespace df
