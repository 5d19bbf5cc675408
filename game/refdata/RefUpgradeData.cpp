/*
 * Loads upgrade rows into a map keyed by Id, while GetRef searches by the separate Index column.
 */
#include "game/refdata/RefUpgradeData.h"

#include "engine/core/Reset.h"

namespace game {

void RefUpgradeData::LoadByLine(const RefRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Id = GetInt("Id");
    Index = GetInt("Index");
    UpgradeItem = GetEnum<EnumUpgradeItem>("UpgradeItem");
    MaxLevel = GetInt("MaxLevel");
    BaseCost = GetFloat("BaseCost");
    CostAdd = GetFloat("CostAdd");
    Icon = GetString("Icon");
    Tittle = GetString("Tittle");
    GainPerLevel = GetFloat("GainPerLevel");
    UsePercent = GetBool("UsePercent");
    Content = GetString("Content");
    UpgradeType = GetEnum<EnumUpgradeType>("UpgradeType");
}

RefMap<int, RefUpgradeData>& RefUpgradeData::cacheMap() {
    static RefMap<int, RefUpgradeData> map;
    static engine::ResetHook hook([] { map.Clear(); });
    return map;
}

// Walks the table because the map cannot look up by Index; the cost grows with the row count. If
// two rows share an Index, the one whose Id appeared first wins.
const RefUpgradeData* RefUpgradeData::GetRef(int index) {
    for (const auto& entry : cacheMap())
        if (entry.value->Index == index) return entry.value.get();
    return nullptr;
}

}  // namespace game
