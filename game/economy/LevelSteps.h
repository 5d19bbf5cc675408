#pragma once
// What an upgrade's and a zombie type's levels share: how many levels a video pays for.
#include <algorithm>

namespace game {

// As many levels, from `level` on and below `maxLevel`, as `budget` buys at the prices
// cost(level), cost(level + 1), ...; at least one.
template <class Cost>
int LevelsWithin(double budget, int level, int maxLevel, Cost cost) {
    int i = 0;
    double sum = 0;
    while (level + i < maxLevel) {
        sum += cost(level + i);
        if (sum > budget) break;
        ++i;
    }
    return std::max(i, 1);
}

}  // namespace game
