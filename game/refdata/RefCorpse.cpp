/*
 * Fills zombie type records from table rows, picks a model name for a type and looks types up by
 * Index in a shared map that a reset hook clears.
 */
#include "game/refdata/RefCorpse.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reset.h"

namespace game {

void RefCorpse::LoadByLine(const RefRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    // SavedStateKey is built from this: two rows with Id 3 but different Index values both give
    // "Id 3", and the loader drops the later one.
    Id = GetInt("Id");
    UnlockLevel = GetInt("UnlockLevel");
    PrefabName = GetList<std::string>("PrefabName");
    CorpseType = GetEnum<EnumCorpseType>("CorpseType");
    MaxLevel = GetInt("MaxLevel");
    BaseCost = GetFloat("BaseCost");
    UnlockCost = GetFloat("UnlockCost");
    CostAdd = GetFloat("CostAdd");
    GainPerLevel = GetFloat("GainPerLevel");
    Icon = GetString("Icon");
    Tittle = GetString("Tittle");
    UsePercent = GetBool("UsePercent");
    Content = GetString("Content");
    Effect = GetString("Effect");
}

std::string RefCorpse::GetRandomPrefabName() const {
    // Without this an empty list would still be indexed below. The pick relies on Range leaving
    // out its upper bound: three names need 0 to 2.
    if (PrefabName.empty()) return std::string();
    return PrefabName[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(PrefabName.size())))];
}

RefMap<int, RefCorpse>& RefCorpse::cacheMap() {
    static RefMap<int, RefCorpse> map;
    static engine::ResetHook hook([] { map.Clear(); });
    return map;
}

const RefCorpse* RefCorpse::GetRef(int key) {
    const RefCorpse* ref = cacheMap().Find(key);
    if (ref == nullptr) engine::Log::Error("error RefCorpse key:" + std::to_string(key));
    return ref;
}

}  // namespace game
