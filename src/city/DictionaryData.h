#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace df {

/// An id-keyed collection that iterates in the order elements were added (the order of the
/// configuration arrays). It owns its elements; their addresses stay put.
template <typename T>
class DictionaryData {
public:
    virtual ~DictionaryData() = default;

    /// Two elements with one id in one collection are a content error.
    T& Add(std::unique_ptr<T> item) {
        int32_t id = GetItemId(*item);
        if (_items.count(id)) throw std::invalid_argument("Duplicate city id " + std::to_string(id));
        T& added = *item;
        _items.emplace(id, item.get());
        _itemsList.push_back(std::move(item));
        return added;
    }
    /// Only ids the content defines are asked for; any other is a programming error.
    T& Find(int32_t id) const {
        auto it = _items.find(id);
        if (it == _items.end()) throw std::out_of_range("No city element with id " + std::to_string(id));
        return *it->second;
    }
    bool Contains(int32_t id) const { return _items.count(id) != 0; }
    const std::vector<std::unique_ptr<T>>& GetItems() const { return _itemsList; }
    size_t Count() const { return _itemsList.size(); }

protected:
    virtual int32_t GetItemId(const T& item) const = 0;

private:
    std::map<int32_t, T*> _items;
    std::vector<std::unique_ptr<T>> _itemsList;
};

}  // namespace df
