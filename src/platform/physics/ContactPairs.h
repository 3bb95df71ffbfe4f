#pragma once

// The contact set of PhysicsWorld: touching collider pairs, found by key in a flat hash table
// and walked in key order. Shared by the physics .cpp files only.

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"

class b2Contact;

namespace df {

class Collider2D;

/// Two colliders by creation order (lower instance id first).
struct PairKey {
    uint64_t a = 0;
    uint64_t b = 0;
    auto operator<=>(const PairKey&) const = default;
};

/// A pair of the contact set: how many of their fixture contacts touch now, and whether an
/// enter was already delivered.
struct PairState {
    PairKey key;
    Handle<Collider2D> a;
    Handle<Collider2D> b;
    int touching = 0;
    bool delivered = false;
    bool trigger = false;
    /// Gone from the table; the next walk frees its slot.
    bool dead = false;
    /// Velocity of a minus velocity of b at the first contact point when the pair began.
    Vec2 enterRelativeVelocity;
    /// The touching fixture contacts, kept from their begin so that points and normals need
    /// no search; complete while storedCount == touching (a ball touches one or two edges).
    std::array<b2Contact*, 4> contacts{};
    int storedCount = 0;

    void AddContact(b2Contact* c) {
        if (storedCount < static_cast<int>(contacts.size())) contacts[static_cast<size_t>(storedCount++)] = c;
    }
    void RemoveContact(b2Contact* c) {
        for (int i = 0; i < storedCount; ++i)
            if (contacts[static_cast<size_t>(i)] == c) {
                contacts[static_cast<size_t>(i)] = contacts[static_cast<size_t>(--storedCount)];
                return;
            }
    }
    bool ContactsComplete() const { return storedCount == touching; }
};

/// Pair states in stable slots, a key-to-slot hash table (open addressing, linear probing,
/// deletion by backward shift) and the slots in key order for delivery.
class ContactPairs {
public:
    static constexpr uint32_t kNone = 0xffffffffu;

    /// The slot of key, or kNone.
    uint32_t Find(const PairKey& key) const {
        if (_table.empty()) return kNone;
        for (size_t i = Hash(key) & _mask;; i = (i + 1) & _mask) {
            const Entry& e = _table[i];
            if (e.slot == kNone) return kNone;
            if (e.key == key) return e.slot;
        }
    }

    /// The slot of key, made (fresh, with its key set) when missing.
    uint32_t FindOrAdd(const PairKey& key, bool& added) {
        added = false;
        if ((_count + 1) * 2 > _table.size()) Grow();
        size_t i = Hash(key) & _mask;
        for (;; i = (i + 1) & _mask) {
            Entry& e = _table[i];
            if (e.slot == kNone) break;
            if (e.key == key) return e.slot;
        }
        uint32_t slot;
        if (!_free.empty()) {
            slot = _free.back();
            _free.pop_back();
            _states[slot] = PairState{};
        } else {
            slot = static_cast<uint32_t>(_states.size());
            _states.emplace_back();
        }
        _states[slot].key = key;
        _table[i] = {key, slot};
        ++_count;
        _fresh.push_back(slot);
        added = true;
        return slot;
    }

    /// Takes the pair out of the table; its slot stays reserved (dead) until the next walk.
    void Kill(uint32_t slot) {
        PairState& p = _states[slot];
        if (p.dead) return;
        p.dead = true;
        EraseKey(p.key);
    }

    PairState& operator[](uint32_t slot) { return _states[slot]; }
    const PairState& operator[](uint32_t slot) const { return _states[slot]; }
    /// Every slot ever made, dead or alive (a slot is alive while its pair is in the table).
    size_t SlotCount() const { return _states.size(); }

    /// Calls fn(slot) for every pair in key order and keeps those for which it returns true;
    /// the others (and dead ones) are taken out and their slots freed.
    template <typename Fn>
    void Walk(Fn&& fn) {
        MergeFresh();
        size_t w = 0;
        for (size_t r = 0; r < _order.size(); ++r) {
            uint32_t slot = _order[r];
            PairState& p = _states[slot];
            if (!p.dead && fn(slot)) {
                _order[w++] = slot;
                continue;
            }
            Kill(slot);
            p.a.Reset();
            p.b.Reset();
            _free.push_back(slot);
        }
        _order.resize(w);
    }

private:
    struct Entry {
        PairKey key;
        uint32_t slot = kNone;
    };

    static size_t Hash(const PairKey& k) {
        uint64_t h = k.a * 0x9e3779b97f4a7c15ull ^ (k.b + 0x632be59bd9b4e019ull + (k.a << 6) + (k.a >> 2));
        h ^= h >> 31;
        h *= 0xbf58476d1ce4e5b9ull;
        h ^= h >> 29;
        return static_cast<size_t>(h);
    }

    void Grow() {
        std::vector<Entry> old = std::move(_table);
        size_t size = std::max<size_t>(64, old.size() * 2);
        _table.assign(size, Entry{});
        _mask = size - 1;
        for (const Entry& e : old)
            if (e.slot != kNone) {
                size_t i = Hash(e.key) & _mask;
                while (_table[i].slot != kNone) i = (i + 1) & _mask;
                _table[i] = e;
            }
    }

    void EraseKey(const PairKey& key) {
        if (_table.empty()) return;
        size_t i = Hash(key) & _mask;
        for (;; i = (i + 1) & _mask) {
            if (_table[i].slot == kNone) return;
            if (_table[i].key == key) break;
        }
        // Backward shift: pull later entries of the probe run into the gap.
        size_t gap = i;
        for (size_t j = (gap + 1) & _mask; _table[j].slot != kNone; j = (j + 1) & _mask) {
            size_t home = Hash(_table[j].key) & _mask;
            bool between = gap <= j ? (gap < home && home <= j) : (gap < home || home <= j);
            if (between) continue;
            _table[gap] = _table[j];
            gap = j;
        }
        _table[gap] = Entry{};
        --_count;
    }

    /// New pairs join the ordered list; the list itself stays sorted, so this is a merge.
    void MergeFresh() {
        if (_fresh.empty()) return;
        auto byKey = [this](uint32_t x, uint32_t y) { return _states[x].key < _states[y].key; };
        std::sort(_fresh.begin(), _fresh.end(), byKey);
        size_t mid = _order.size();
        _order.insert(_order.end(), _fresh.begin(), _fresh.end());
        std::inplace_merge(_order.begin(), _order.begin() + static_cast<long>(mid), _order.end(), byKey);
        _fresh.clear();
    }

    std::vector<PairState> _states;
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _order;
    std::vector<uint32_t> _fresh;
    std::vector<Entry> _table;
    size_t _mask = 0;
    size_t _count = 0;
};

}  // namespace df
