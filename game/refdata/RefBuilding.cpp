/*
 * Fills building records from table rows and answers lookups over the shared map. The map must be
 * loaded first; the pointers handed out belong to its records, so they must not be kept past a
 * clear.
 */
#include "game/refdata/RefBuilding.h"

#include "engine/core/Log.h"
#include "engine/core/Reset.h"

namespace game {

void RefBuilding::LoadByLine(const RefRow& _value, int _line) {
    // Makes the row current; without it the reads below would find no row and return zeros.
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    Level = GetInt("Level");
    Layer = GetInt("Layer");
    MaxLife = GetFloat("MaxLife");
    UnlockCoin = GetDouble("UnlockCoin");
    BuildOffset = GetFloat("BuildOffset");
}

RefMap<int, RefBuilding>& RefBuilding::cacheMap() {
    static RefMap<int, RefBuilding> map;
    // Static, so the clearing hook is registered once, on the first call.
    static engine::ResetHook hook([] { map.Clear(); });
    return map;
}

const RefBuilding* RefBuilding::GetRef(int key) {
    const RefBuilding* ref = cacheMap().Find(key);
    if (ref == nullptr) engine::Log::Error("error RefBuilding key:" + std::to_string(key));
    return ref;
}

std::vector<const RefBuilding*> RefBuilding::GetBuilding(int level) {
    std::vector<const RefBuilding*> floors;
    for (const auto& entry : cacheMap())
        if (entry.value->Level == level) floors.push_back(entry.value.get());
    return floors;
}

// Scans the map rather than using the key, and unlike GetRef logs nothing when there is no match.
const RefBuilding* RefBuilding::GetBuilding(int level, int layer) {
    for (const auto& entry : cacheMap())
        if (entry.value->Level == level && entry.value->Layer == layer) return entry.value.get();
    return nullptr;
}

}  // namespace game
