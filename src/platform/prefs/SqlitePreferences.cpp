#include "platform/prefs/SqlitePreferences.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace df {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";

// Codes that mean the file itself is bad. Anything else (a companion file that cannot be made,
// a read-only folder, a device in its place) says nothing about the player's progress, which
// must then stay where it is.
bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// "<path>.damaged-<time>", with "-2", "-3", ... after it when that name is taken, so a second
// damaged file within the same second never replaces the first kept copy.
std::string FreeAsideName(const std::string& path) {
    std::string base = path + ".damaged-" + std::to_string(Clock::NowUnixSeconds());
    std::string name = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(name, ec) || std::filesystem::is_symlink(name, ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace

SqlitePreferences::SqlitePreferences(std::string path) : _path(std::move(path)) {}

SqlitePreferences::~SqlitePreferences() { Close(); }

void SqlitePreferences::Close() {
    if (_inTransaction && _db) sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
    _inTransaction = false;
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    _upsert = _delete = nullptr;
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

std::unique_ptr<SqlitePreferences> SqlitePreferences::Open(const std::string& path) {
    std::unique_ptr<SqlitePreferences> store(new SqlitePreferences(path));
    std::string error;
    OpenResult result = store->TryOpen(error);
    if (result == OpenResult::Ok) return store;

    std::error_code ec;
    bool exists = std::filesystem::exists(path, ec);
    if (result == OpenResult::Damaged && exists) {
        std::string aside = FreeAsideName(path);
        std::filesystem::rename(path, aside, ec);
        if (!ec) {
            for (const char* companion : {"-wal", "-shm"}) {
                std::error_code ignored;
                if (std::filesystem::exists(path + companion, ignored))
                    std::filesystem::rename(path + companion, aside + companion, ignored);
            }
            store->_values.clear();
            std::string retryError;
            if (store->TryOpen(retryError) == OpenResult::Ok) {
                store->_movedAside = aside;
                Log::Error("Save file " + path + " is damaged (" + error + "); kept as " + aside +
                           ", starting a fresh save");
                return store;
            }
            error += "; a fresh file failed too: " + retryError;
        } else {
            error += "; it could not be moved aside: " + ec.message();
        }
    }
    store->_values.clear();
    if (result == OpenResult::Unavailable && exists) {
        // The file is there but cannot be written (read-only folder, companion files that
        // cannot be made): play on with what it holds, and keep the new writes in memory.
        std::string readError;
        if (store->ReadOnly(readError)) {
            Log::Error("Unable to write save file " + path + " (" + error + "); its progress is read and " +
                       "new progress is kept in memory only");
            return store;
        }
        store->_values.clear();
        error += "; reading it failed too: " + readError;
    }
    Log::Error("Unable to use save file " + path + " (" + error + "); progress is kept in memory only");
    return store;
}

bool SqlitePreferences::ReadOnly(std::string& error) {
    // Read-only first; "immutable" reads the main file alone when not even the shared-memory
    // companion can be made. The file is never modified either way.
    for (const std::string& uri : {"file:" + UriPath(_path) + "?mode=ro", "file:" + UriPath(_path) + "?immutable=1"}) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK && ReadValues(db, error)) {
            sqlite3_close(db);
            return true;
        }
        if (rc != SQLITE_OK) error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        _values.clear();
    }
    return false;
}

std::string SqlitePreferences::UriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", static_cast<unsigned char>(c));
            out += buffer;
        } else {
            out += c;
        }
    }
    return out;
}

SqlitePreferences::OpenResult SqlitePreferences::TryOpen(std::string& error) {
    Close();
    int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        error = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
        Close();
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(_db, 2000);
    // In WAL mode NORMAL writes each commit to the log without waiting for the disk: a commit
    // survives the game being killed, only a power cut may take the last ones back (the file
    // stays whole). FULL waited for the disk on every write, milliseconds of the main thread
    // each time the game saved.
    for (const char* sql : {"PRAGMA synchronous=NORMAL", "PRAGMA journal_mode=WAL", kSchema}) {
        rc = sqlite3_exec(_db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    std::string verdict;
    if (sqlite3_step(check) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(check);
    if (verdict != "ok") {
        error = "integrity check: " + verdict;
        Close();
        return OpenResult::Damaged;
    }

    if (!ReadValues(_db, error)) {
        Close();
        return OpenResult::Damaged;
    }

    if ((rc = sqlite3_prepare_v2(_db, kUpsert, -1, &_upsert, nullptr)) != SQLITE_OK) return fail(rc);
    if ((rc = sqlite3_prepare_v2(_db, kDelete, -1, &_delete, nullptr)) != SQLITE_OK) return fail(rc);
    return OpenResult::Ok;
}

bool SqlitePreferences::ReadValues(sqlite3* db, std::string& error) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const unsigned char* keyText = sqlite3_column_text(select, 0);
        if (!keyText) continue;
        std::string key(reinterpret_cast<const char*>(keyText));
        switch (sqlite3_column_type(select, 1)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 v = sqlite3_column_int64(select, 1);
            // Out of the 32-bit range is not a value this game wrote; it reads as absent.
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                _values.insert_or_assign(std::move(key), PrefValue(static_cast<int>(v)));
            break;
        }
        case SQLITE_FLOAT:
            _values.insert_or_assign(std::move(key), PrefValue(static_cast<float>(sqlite3_column_double(select, 1))));
            break;
        case SQLITE_TEXT: {
            const unsigned char* text = sqlite3_column_text(select, 1);
            int size = sqlite3_column_bytes(select, 1);
            _values.insert_or_assign(std::move(key),
                                     PrefValue(std::string(reinterpret_cast<const char*>(text), size)));
            break;
        }
        default:
            break;  // a blob or null was not written by us; the key reads as absent
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

void SqlitePreferences::OnWrite(std::string_view key, const PrefValue& value) {
    if (!_db) return;
    sqlite3_reset(_upsert);
    sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const int* i = std::get_if<int>(&value)) sqlite3_bind_int(_upsert, 2, *i);
    else if (const float* f = std::get_if<float>(&value)) {
        // SQLite stores not-a-number as NULL, which the table refuses; the wrappers refuse it
        // before it gets here.
        if (!std::isfinite(*f)) {
            Log::Error("Unable to write key " + std::string(key) + " to save file " + _path + ": not a finite number");
            return;
        }
        sqlite3_bind_double(_upsert, 2, *f);
    }
    else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(_upsert, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    // Autocommit: the step is a whole transaction, committed (WAL, synchronous NORMAL) on return.
    if (sqlite3_step(_upsert) != SQLITE_DONE)
        Log::Error("Unable to write key " + std::string(key) + " to save file " + _path + ": " + sqlite3_errmsg(_db));
    sqlite3_reset(_upsert);
    sqlite3_clear_bindings(_upsert);
}

// The row goes even when the map lacked the key: a row this game did not write reads as absent.
void SqlitePreferences::OnDelete(std::string_view key, bool) {
    if (!_db) return;
    sqlite3_reset(_delete);
    sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(_delete) != SQLITE_DONE)
        Log::Error("Unable to delete key " + std::string(key) + " from save file " + _path + ": " + sqlite3_errmsg(_db));
    sqlite3_reset(_delete);
    sqlite3_clear_bindings(_delete);
}

void SqlitePreferences::BeginBatch() {
    if (_batchDepth++ > 0 || !_db) return;
    // IMMEDIATE: the write lock is taken now, so no write of the batch can fail for a busy file.
    if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) _inTransaction = true;
    else Log::Error("Unable to start a batch in save file " + _path + ": " + sqlite3_errmsg(_db) + "; its writes commit one by one");
}

void SqlitePreferences::EndBatch() {
    if (_batchDepth == 0 || --_batchDepth > 0 || !_inTransaction) return;
    _inTransaction = false;
    if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error("Unable to commit a batch to save file " + _path + ": " + sqlite3_errmsg(_db));
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

// Each write is already a committed transaction, so there is nothing left to make durable;
// SQLite folds the write-ahead log back into the file by itself.
void SqlitePreferences::Flush() {}

}  // namespace df
