#pragma once
// One parsed table row: its cells by field name, in column order.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class RefRow {
public:
    using Cell = std::pair<std::string, std::string>;  // field name, cell text

    void Add(std::string field, std::string text) {
        cells_.emplace_back(std::move(field), std::move(text));
    }
    // The cell of `field`, or nullptr when the table has no such column.
    const std::string* Find(std::string_view field) const {
        for (const Cell& c : cells_)
            if (c.first == field) return &c.second;
        return nullptr;
    }
    const std::vector<Cell>& cells() const { return cells_; }

private:
    std::vector<Cell> cells_;
};

}  // namespace game
