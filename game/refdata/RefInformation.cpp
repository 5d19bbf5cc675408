/*
 * Fills tip records from table rows and picks a tip at random, favouring those that pay a reward.
 * LoadByLine enters each rewarded record into a side list of bare pointers, while the keyed map
 * owns the records themselves. GetRandomInformation draws from that list or, through GetRef, from
 * the whole map, so the table must be loaded before the first draw.
 */
#include "game/refdata/RefInformation.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reset.h"

namespace game {

void RefInformation::LoadByLine(const RefRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    Tittle = GetString("Tittle");
    Icon = GetString("Icon");
    BtnTip = GetString("BtnTip");
    Content = GetString("Content");
    RewardType = GetEnum<game::RewardType>("RewardType");
    RewardCount = GetInt("RewardCount");
    // A record whose RewardType cell names no reward stays out of the list and can be drawn only
    // from the full table.
    if (RewardType != game::RewardType::None) rewardInformations().push_back(this);
}

RefMap<int, RefInformation>& RefInformation::cacheMap() {
    static RefMap<int, RefInformation> map;
    static engine::ResetHook hook([] { map.Clear(); });
    return map;
}

std::vector<const RefInformation*>& RefInformation::rewardInformations() {
    static std::vector<const RefInformation*> list;
    // The list owns nothing, so it has a clearing hook of its own beside the map's; pointers left
    // here after the map is cleared would dangle.
    static engine::ResetHook hook([] { list.clear(); });
    return list;
}

const RefInformation* RefInformation::GetRef(int key) {
    const RefInformation* ref = cacheMap().Find(key);
    if (ref == nullptr) engine::Log::Error("error RefInformation key:" + std::to_string(key));
    return ref;
}

// Reward tips can come up on both paths: with 3 of them among 12 tips, the chance of one is 0.2 +
// 0.8 * 3 / 12 = 0.4.
const RefInformation* RefInformation::GetRandomInformation() {
    std::vector<const RefInformation*>& rewards = rewardInformations();
    // With no reward tip at all the draw falls back on all tips instead of indexing nothing.
    if (engine::Random::value() < 0.2f && !rewards.empty()) {
        // The list itself is reshuffled in place on each reward draw, so its load order lasts only
        // until the first one.
        const int n = static_cast<int>(rewards.size());
        for (int i = 0; i < n; ++i) {
            int j = engine::Random::Range(0, n);
            if (j != i)
                std::swap(rewards[static_cast<std::size_t>(i)],
                          rewards[static_cast<std::size_t>(j)]);
        }
        return rewards[static_cast<std::size_t>(engine::Random::Range(0, n))];
    }
    // Count serves as the bound for a key, which works only while Index runs from 0 without gaps;
    // a missing key is logged and gives nullptr.
    return GetRef(engine::Random::Range(0, cacheMap().Count()));
}

}  // namespace game
