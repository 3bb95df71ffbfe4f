#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace df {

/// A multicast callback list. Handlers run in subscription order. A handler added during a raise
/// waits for the next raise; one removed during a raise (or whose owning scene object was
/// destroyed) is not called again, not even later in the same raise. A handler added twice runs
/// twice, and removing it once leaves one.
template <typename... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    /// Identity of a handler, so that an equal one can be removed again.
    struct Key {
        const void* owner = nullptr;
        uint64_t a = 0;
        uint64_t b = 0;
        bool operator==(const Key&) const = default;
    };

    /// Subscribes a member function of an object; `Remove(obj, method)` removes it again.
    /// An owner that is a scene object is watched: once destroyed, it is never called.
    template <typename T>
    void Add(T* obj, void (T::*method)(Args...)) {
        auto entry = std::make_shared<Entry>(Entry{MakeKey(obj, method), [obj, method](Args... args) { (obj->*method)(args...); }});
        if constexpr (requires { obj->AliveToken(); obj->DestroyRequested(); }) {
            entry->token = obj->AliveToken();
            entry->destroyRequested = [](const void* owner) { return static_cast<const T*>(owner)->DestroyRequested(); };
        }
        _handlers.push_back(std::move(entry));
    }
    template <typename T>
    void Remove(T* obj, void (T::*method)(Args...)) {
        RemoveKey(MakeKey(obj, method));
    }

    /// Subscribes a callable under an explicit key (owner plus a tag of the caller's choosing).
    void Add(const void* owner, uint64_t tag, Function fn) {
        _handlers.push_back(std::make_shared<Entry>(Entry{Key{owner, tag, 0}, std::move(fn)}));
    }
    void Remove(const void* owner, uint64_t tag) { RemoveKey(Key{owner, tag, 0}); }

    /// Subscribes an anonymous callable; the returned key removes it.
    Key Add(Function fn) {
        Key k{this, ++_nextId, ~0ull};
        _handlers.push_back(std::make_shared<Entry>(Entry{k, std::move(fn)}));
        return k;
    }
    void Remove(const Key& key) { RemoveKey(key); }

    /// Removes every handler bound to the owner.
    void RemoveAll(const void* owner) {
        std::erase_if(_handlers, [owner](const std::shared_ptr<Entry>& e) {
            if (e->key.owner != owner) return false;
            e->removed = true;
            return true;
        });
    }
    void Clear() {
        for (auto& e : _handlers) e->removed = true;
        _handlers.clear();
    }

    void Invoke(Args... args) const {
        if (_handlers.empty()) return;
        // A copy, so handlers may change the list while it is being raised; each entry is
        // checked again just before its call, so a handler removed or destroyed by an earlier
        // one in this raise is skipped.
        std::vector<std::shared_ptr<Entry>> snapshot = _handlers;
        for (const auto& e : snapshot) {
            if (e->removed || (e->destroyRequested && (e->token.expired() || e->destroyRequested(e->key.owner)))) continue;
            e->fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    size_t Count() const { return _handlers.size(); }
    bool Empty() const { return _handlers.empty(); }

private:
    struct Entry {
        Key key;
        Function fn;
        // When the owner is a scene object: its alive token (its memory lasts while the token
        // does) and a test of whether its destruction was requested.
        std::weak_ptr<void> token;
        bool (*destroyRequested)(const void* owner) = nullptr;
        bool removed = false;
    };

    template <typename T, typename M>
    static Key MakeKey(T* obj, M method) {
        static_assert(sizeof(M) <= 16, "member function pointer larger than expected");
        uint64_t words[2] = {0, 0};
        std::memcpy(words, &method, sizeof(M));
        return Key{obj, words[0], words[1]};
    }

    void RemoveKey(const Key& key) {
        for (auto it = _handlers.begin(); it != _handlers.end(); ++it)
            if ((*it)->key == key) {
                (*it)->removed = true;
                _handlers.erase(it);
                return;
            }
    }

    std::vector<std::shared_ptr<Entry>> _handlers;
    uint64_t _nextId = 0;
};

}  // namespace df
