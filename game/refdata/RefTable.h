#pragma once
// A parsed table: rows keyed by their first cell, in file order.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/refdata/RefRow.h"

namespace game {

class RefTable {
public:
    using Entry = std::pair<std::string, RefRow>;  // row key, row

    // False, and nothing stored, when an earlier row has the same key.
    bool Add(std::string key, RefRow row) {
        if (index_.count(key) != 0) return false;
        index_.emplace(key, rows_.size());
        rows_.emplace_back(std::move(key), std::move(row));
        return true;
    }
    const RefRow* Find(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &rows_[it->second].second;
    }
    int Count() const { return static_cast<int>(rows_.size()); }
    bool empty() const { return rows_.empty(); }
    const std::vector<Entry>& rows() const { return rows_; }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

private:
    std::vector<Entry> rows_;
    std::map<std::string, std::size_t, std::less<>> index_;
};

}  // namespace game
