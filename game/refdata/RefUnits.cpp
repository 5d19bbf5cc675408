/*
 * Loads the number suffixes into a map keyed by UnitsID and looks them up there.
 */
#include "game/refdata/RefUnits.h"

#include "engine/core/Log.h"
#include "engine/core/Reset.h"

namespace game {

void RefUnits::LoadByLine(const RefRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    UnitsID = GetInt("UnitsID");
    Part = GetString("Part");
}

RefMap<int, RefUnits>& RefUnits::cacheMap() {
    static RefMap<int, RefUnits> map;
    static engine::ResetHook hook([] { map.Clear(); });
    return map;
}

// Asking past the last suffix logs an error and gives nullptr, so code formatting very large
// numbers must handle a missing row.
const RefUnits* RefUnits::GetRef(int key) {
    const RefUnits* ref = cacheMap().Find(key);
    if (ref == nullptr) engine::Log::Error("error RefUnits key:" + std::to_string(key));
    return ref;
}

}  // namespace game
