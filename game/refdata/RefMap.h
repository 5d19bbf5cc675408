#pragma once
// The records of one table by key, enumerated in the order in which each key first appeared.
// Records are owned here and never move, so pointers to them stay valid for the whole run; a
// record replaced by a later row with the same key is kept alive too, because a list built while
// loading (the reward tips) may still point at it.
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace game {

template <class TKey, class TValue>
class RefMap {
public:
    struct Entry {
        TKey key;
        std::unique_ptr<TValue> value;
    };

    // Stores `value` under `key`; a known key keeps its place and takes the new record.
    TValue* Set(const TKey& key, std::unique_ptr<TValue> value) {
        TValue* stored = value.get();
        auto it = index_.find(key);
        if (it == index_.end()) {
            index_.emplace(key, entries_.size());
            entries_.push_back(Entry{key, std::move(value)});
        } else {
            std::unique_ptr<TValue>& slot = entries_[it->second].value;
            retired_.push_back(std::move(slot));
            slot = std::move(value);
        }
        return stored;
    }

    template <class K>
    const TValue* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : entries_[it->second].value.get();
    }
    template <class K>
    bool Contains(const K& key) const {
        return index_.find(key) != index_.end();
    }
    int Count() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.cbegin(); }
    auto end() const { return entries_.cend(); }

    void Clear() {
        entries_.clear();
        index_.clear();
        retired_.clear();
    }

private:
    std::vector<Entry> entries_;
    std::map<TKey, std::size_t, std::less<>> index_;
    std::vector<std::unique_ptr<TValue>> retired_;
};

}  // namespace game
