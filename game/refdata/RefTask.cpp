/*
 * Reads mission rows into typed records and finds them by key. The map is keyed by Index, not by
 * TaskID, so GetRef needs the row's Index.
 */
#include "game/refdata/RefTask.h"

#include "engine/core/Log.h"
#include "engine/core/Reset.h"

namespace game {

// The row goes to the base first because the getters below are given only a field name.
void RefTask::LoadByLine(const RefRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    TaskID = GetInt("TaskID");
    Level = GetInt("Level");
    TaskTarget = GetEnum<game::TaskTarget>("TaskTarget");
    TargetCount = GetDouble("TargetCount");
    TaskAddWay = GetEnum<game::TaskAddWay>("TaskAddWay");
    Reward = GetInt("Reward");
    Desc = GetString("Desc");
    RewardType = GetEnum<game::RewardType>("RewardType");
}

RefMap<int, RefTask>& RefTask::cacheMap() {
    static RefMap<int, RefTask> map;
    static engine::ResetHook hook([] { map.Clear(); });
    return map;
}

// A failed lookup is logged but not fatal, so callers must check for nullptr.
const RefTask* RefTask::GetRef(int key) {
    const RefTask* ref = cacheMap().Find(key);
    if (ref == nullptr) engine::Log::Error("error RefTask key:" + std::to_string(key));
    return ref;
}

}  // namespace game
