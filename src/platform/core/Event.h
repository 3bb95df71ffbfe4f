#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace df {

/// A multicast callback list. Handlers run in subscription order; a handler that subscribes or
/// unsubscribes during a raise does not change the raise in progress. A handler added twice runs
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
    template <typename T>
    void Add(T* obj, void (T::*method)(Args...)) {
        _handlers.push_back({MakeKey(obj, method), [obj, method](Args... args) { (obj->*method)(args...); }});
    }
    template <typename T>
    void Remove(T* obj, void (T::*method)(Args...)) {
        RemoveKey(MakeKey(obj, method));
    }

    /// Subscribes a callable under an explicit key (owner plus a tag of the caller's choosing).
    void Add(const void* owner, uint64_t tag, Function fn) { _handlers.push_back({Key{owner, tag, 0}, std::move(fn)}); }
    void Remove(const void* owner, uint64_t tag) { RemoveKey(Key{owner, tag, 0}); }

    /// Subscribes an anonymous callable; the returned key removes it.
    Key Add(Function fn) {
        Key k{this, ++_nextId, ~0ull};
        _handlers.push_back({k, std::move(fn)});
        return k;
    }
    void Remove(const Key& key) { RemoveKey(key); }

    /// Removes every handler bound to the owner.
    void RemoveAll(const void* owner) {
        std::erase_if(_handlers, [owner](const Entry& e) { return e.key.owner == owner; });
    }
    void Clear() { _handlers.clear(); }

    void Invoke(Args... args) const {
        if (_handlers.empty()) return;
        // A copy, so handlers may change the list while it is being raised.
        std::vector<Entry> snapshot = _handlers;
        for (const auto& e : snapshot) e.fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    size_t Count() const { return _handlers.size(); }
    bool Empty() const { return _handlers.empty(); }

private:
    struct Entry {
        Key key;
        Function fn;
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
            if (it->key == key) {
                _handlers.erase(it);
                return;
            }
    }

    std::vector<Entry> _handlers;
    uint64_t _nextId = 0;
};

}  // namespace df
