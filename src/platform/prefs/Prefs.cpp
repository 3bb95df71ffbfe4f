/*
 * Keeps one process-wide store in a function-local static that Prefs and ScopedPrefsStore both
 * read and replace; when none is set, Store() installs an in-memory one, after which HasStore() is
 * true.
 */
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPreferences.h"
#include "platform/prefs/PreferencesStore.h"

namespace df {
namespace {
std::shared_ptr<PreferencesStore>& Current() {
    static std::shared_ptr<PreferencesStore> store;
    return store;
}
}  // namespace

PreferencesStore& Prefs::Store() {
    auto& store = Current();
    if (!store) {
        Log::Warning("No save store was opened; progress is kept in memory only");
        store = std::make_shared<MemoryPreferences>();
    }
    return *store;
}

bool Prefs::HasStore() { return Current() != nullptr; }
void Prefs::SetStore(std::shared_ptr<PreferencesStore> store) { Current() = std::move(store); }
void Prefs::Reset() { Current().reset(); }

ScopedPrefsStore::ScopedPrefsStore() : ScopedPrefsStore(std::make_shared<MemoryPreferences>()) {}

ScopedPrefsStore::ScopedPrefsStore(std::shared_ptr<PreferencesStore> store)
    : _store(std::move(store)), _previous(Current()) {
    Current() = _store;
}

// Nested scopes must end in reverse order of creation, since each puts back the store it found.
ScopedPrefsStore::~ScopedPrefsStore() { Current() = std::move(_previous); }

}  // namespace df
